/*
 * Creates meshes from a type and two lists of numbers, registers them with the manager, and saves
 * or loads whole folders of them. CreateMesh checks the lists before it takes values from them by
 * position, so the order of the numbers is part of the interface. Write and Read go through
 * MeshLoader and use only the folder of the path they are given. Both stop at the first mesh that
 * fails.
 */
#include <Velmor3D/mesh/ConicMesh.h>
#include <Velmor3D/mesh/CubicMesh.h>
#include <Velmor3D/mesh/CylindricMesh.h>
#include <Velmor3D/mesh/IcosaedricMesh.h>
#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/PlaneMesh.h>
#include <Velmor3D/mesh/ProjectionMesh.h>
#include <Velmor3D/mesh/SphericMesh.h>
#include <Velmor3D/mesh/TorusMesh.h>
#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Path.h>

using Velmor::Path;
using Velmor::String;
using Velmor::Math::Vertex;
using Velmor::Templates::MakeShared;
using Velmor::Templates::SharedPtr;
using Point3 = Velmor::Math::Point<float, 3>;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// The numbers a type reads, by position.
bool HasParameters(const String& p_name, const std::vector<unsigned int>& p_counts, size_t p_nbCounts,
                   const std::vector<float>& p_sizes, size_t p_nbSizes)
{
    // Guards the unchecked indexing in CreateMesh. Surplus numbers are ignored: a cone needs one
    // count and two sizes, so one count and three sizes pass, while one size is logged and
    // refused.
    if (p_counts.size() >= p_nbCounts && p_sizes.size() >= p_nbSizes)
    {
        return true;
    }
    Log::LogMessage("Can't create mesh %s - %d counts and %d sizes needed, %d and %d given", p_name.c_str(),
                    int(p_nbCounts), int(p_nbSizes), int(p_counts.size()), int(p_sizes.size()));
    return false;
}

// The profile every projection mesh sweeps.
SharedPtr<Pattern> ProjectionPattern()
{
    // Built anew on each call, so projection meshes don't share a pattern.
    const SharedPtr<Pattern> l_pPattern(new Pattern);
    for (const Point3& l_point :
         {Point3(0, 0, 0), Point3(0, 1, 0), Point3(1, 1, 0), Point3(0, 2, 0), Point3(2, 4, 0)})
    {
        // The current number of vertices is passed as the position, which puts each point after
        // the previous ones and keeps the order of the list.
        l_pPattern->AddVertex(MakeShared<Vertex>(l_point), l_pPattern->GetNumVertex());
    }
    return l_pPattern;
}

// The folder of a path: up to its last '/', or the path itself.
String FolderOf(const String& p_path)
{
    const Path l_path(p_path);
    return l_path.find('/') == String::npos ? String(l_path) : l_path.GetPath();
}
} // namespace

// Returns null, and registers nothing, if the type is unknown or numbers are missing; the cause is
// logged.
MeshManager::MeshPtr MeshManager::CreateMesh(const String& p_name, const std::vector<unsigned int>& p_counts,
                                             const std::vector<float>& p_sizes, Mesh::eTYPE p_eType)
{
    const std::vector<unsigned int>& c = p_counts;
    const std::vector<float>& s = p_sizes;
    MeshPtr l_pMesh;
    switch (p_eType)
    {
    case Mesh::eCustom:
        l_pMesh.reset(new Mesh(p_name));
        break;
    case Mesh::eCone:
        if (HasParameters(p_name, c, 1, s, 2))
        {
            l_pMesh.reset(new ConicMesh(s[0], s[1], c[0], p_name));
        }
        break;
    case Mesh::eCylinder:
        if (HasParameters(p_name, c, 1, s, 2))
        {
            l_pMesh.reset(new CylindricMesh(s[0], s[1], c[0], p_name));
        }
        break;
    case Mesh::eCube:
        if (HasParameters(p_name, c, 0, s, 3))
        {
            // A cube takes three sizes and no count, so the list of counts may be empty.
            l_pMesh.reset(new CubicMesh(s[0], s[1], s[2], p_name));
        }
        break;
    case Mesh::ePlane:
        if (HasParameters(p_name, c, 2, s, 2))
        {
            // The two counts go in reverse order here, unlike for the torus: counts {4, 8} are
            // passed as 8, then 4.
            l_pMesh.reset(new PlaneMesh(s[0], s[1], c[1], c[0], p_name));
        }
        break;
    case Mesh::eSphere:
        if (HasParameters(p_name, c, 1, s, 1))
        {
            l_pMesh.reset(new SphericMesh(s[0], c[0], p_name));
        }
        break;
    case Mesh::eTorus:
        if (HasParameters(p_name, c, 2, s, 2))
        {
            l_pMesh.reset(new TorusMesh(s[0], s[1], c[0], c[1], p_name));
        }
        break;
    case Mesh::eIcosaedron:
        if (HasParameters(p_name, c, 1, s, 1))
        {
            l_pMesh.reset(new IcosaedricMesh(s[0], c[0], p_name));
        }
        break;
    case Mesh::eProjection:
        if (HasParameters(p_name, c, 1, s, 1))
        {
            // Only the size and the count come from the caller; pattern, vector and flag are the
            // same for every projection mesh created here.
            l_pMesh.reset(
                new ProjectionMesh(ProjectionPattern(), Point3(0.0f, 0.0f, 1.0f), true, s[0], c[0], p_name));
        }
        break;
    default:
        Log::LogMessage("Can't create mesh %s - Undefined mesh type", p_name.c_str());
        break;
    }
    if (!l_pMesh.null())
    {
        // Only a mesh that was really made is registered, so a refused request leaves the manager
        // unchanged.
        AddElement(l_pMesh);
    }
    return l_pMesh;
}

bool MeshManager::Write(const String& p_path)
{
    // The file part of the path is dropped, because SaveToFile names each file after its mesh.
    const String l_folder = FolderOf(p_path);
    MeshLoader l_loader;
    for (const auto& l_entry : GetSingleton().m_elements)
    {
        if (!l_loader.SaveToFile(l_folder, l_entry.second))
        {
            // Files saved before the failure stay on disk, so false can mean that a part was
            // written.
            return false;
        }
    }
    return true;
}

// Adds to the meshes already held; nothing is removed first.
bool MeshManager::Read(const String& p_path)
{
    std::vector<String> l_files;
    if (!File::ListDirectoryFiles(FolderOf(p_path), l_files, false))
    {
        return false;
    }
    MeshLoader l_loader;
    for (const String& l_file : l_files)
    {
        // A folder's name may hold ".vmsh" as well; only the file's own name counts.
        if (Path(l_file).GetFileName().find(".vmsh") == String::npos || File::DirectoryExists(l_file))
        {
            continue;
        }
        const MeshPtr l_pMesh = l_loader.LoadFromFile(l_file);
        if (l_pMesh.null())
        {
            // One unreadable mesh file ends the whole read. Those loaded before it remain
            // registered.
            return false;
        }
        AddElement(l_pMesh);
    }
    return true;
}
} // namespace Velmor3D
