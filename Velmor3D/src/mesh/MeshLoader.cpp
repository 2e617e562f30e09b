/*
 * Saves a mesh to a binary .vmsh file and loads it back. The layout is the name length and name,
 * the mesh type, the submesh count, then the submeshes, which read and write themselves; both
 * directions have to keep this order. Failures are reported by a log entry and a false or null
 * result, so callers must test what they get. LoadFromExtFile picks a loader by the extension of
 * the path.
 */
#include "../scene/BinaryReading.h"

#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/render_system/Log.h>
#include <VelmorUtils/AtomicFile.h>
#include <VelmorUtils/File.h>

#include <cstdint>

using Velmor::String;
using Velmor::Utils::AtomicFile;
using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
namespace
{
// The material name length, the vertex count and the group count of an empty submesh.
constexpr uint32_t MinSubmeshRecordSize = 3 * sizeof(uint32_t);

// Returning the null mesh from here lets each failing step log its cause and leave in one
// statement.
MeshLoader::MeshPtr LoadFailure(const String& p_path, const char* p_cause)
{
    Log::LogMessage("MeshLoader :: LoadFromFile - " + p_path + " - " + p_cause);
    return MeshLoader::MeshPtr();
}
} // namespace

bool MeshLoader::SaveToFile(const String& p_folder, MeshPtr p_pMesh)
{
    if (p_pMesh.null())
    {
        return false;
    }
    const String l_name = p_pMesh->GetName();
    // The name comes from scene and mesh files: it must not lead the file out of the folder.
    if (l_name.find_first_of("/\\") != String::npos)
    {
        Log::LogMessage("MeshLoader :: SaveToFile - the mesh name " + l_name + " is not a file name");
        return false;
    }
    const String l_path = p_folder + "/" + l_name + ".vmsh";
    AtomicFile l_file(l_path, File::eWrite | File::eBinary);
    if (!l_file.IsOk())
    {
        Log::LogMessage("MeshLoader :: SaveToFile - can't create the mesh file " + l_path);
        return false;
    }
    const uint32_t l_nameLength = static_cast<uint32_t>(l_name.size());
    const int32_t l_type = p_pMesh->GetMeshType();
    const uint32_t l_submeshCount = p_pMesh->GetNbSubmeshes();
    // Each write is compared with the size it should have, and the chain stops at the first that
    // falls short. An empty name is stored as its length alone.
    bool l_ok = l_file.Write(l_nameLength) == sizeof(l_nameLength) &&
                (l_nameLength == 0 || l_file.WriteArray(l_name.data(), l_nameLength) == l_nameLength) &&
                l_file.Write(l_type) == sizeof(l_type) &&
                l_file.Write(l_submeshCount) == sizeof(l_submeshCount);
    // The test of l_ok in the condition stops at the first submesh that can't be written.
    for (uint32_t l_index = 0; l_ok && l_index < l_submeshCount; ++l_index)
    {
        l_ok = p_pMesh->GetSubmesh(l_index)->Write(l_file);
    }
    // Commit is reached only if every write before it succeeded.
    l_ok = l_ok && l_file.Commit();
    if (!l_ok)
    {
        Log::LogMessage("MeshLoader :: SaveToFile - can't write the mesh file " + l_path);
    }
    return l_ok;
}

MeshLoader::MeshPtr MeshLoader::LoadFromFile(const String& p_path)
{
    File l_file(p_path, File::eRead | File::eBinary);
    if (!l_file.IsOk())
    {
        return LoadFailure(p_path, "can't open the mesh file");
    }
    String l_name;
    if (!ReadText(l_file, l_name))
    {
        return LoadFailure(p_path, "the mesh name is cut short or longer than the file");
    }
    // The stored name ends at its first zero byte, if any.
    l_name = String(l_name.c_str());
    Log::LogMessage("Reading mesh " + l_name);
    Mesh::eTYPE l_eType = Mesh::eCustom;
    // eProjection is passed as the upper limit of the known types, so a type added after it has to
    // move this limit.
    if (!ReadEnumeration(l_file, l_eType, Mesh::eProjection))
    {
        return LoadFailure(p_path, "the mesh type is missing or unknown");
    }
    uint32_t l_submeshCount = 0;
    // Checks the count against the file before anything is created from it. A submesh takes at
    // least 12 bytes, so a count of 10 needs 120 bytes or more.
    if (l_file.Read(l_submeshCount) != sizeof(l_submeshCount) ||
        !FileCanHold(l_file, l_submeshCount, MinSubmeshRecordSize))
    {
        return LoadFailure(p_path, "the submesh count is missing or more than the file holds");
    }
    // Always a plain Mesh, whatever type was stored: the geometry comes from the submeshes, and
    // parameters such as a radius are not in the file.
    MeshPtr l_pMesh(new Mesh(l_name));
    l_pMesh->SetMeshType(l_eType);
    for (uint32_t l_index = 0; l_index < l_submeshCount; ++l_index)
    {
        if (!l_pMesh->CreateSubmesh(0)->Read(l_file))
        {
            // The submeshes already read go away with the local mesh, so a caller never sees a
            // partial one.
            return LoadFailure(p_path, "a submesh is not whole");
        }
    }
    return l_pMesh;
}

MeshLoader::MeshPtr MeshLoader::LoadFromExtFile(const String& p_path)
{
    const std::vector<String> l_pieces = p_path.Split(".", 10);
    // At least one dot is needed for an extension. Without one the result is null and nothing is
    // logged; the same holds for an extension not listed below.
    if (l_pieces.size() < 2)
    {
        return MeshPtr();
    }
    // The last piece counts, so in "rock.old.vmsh" the extension is "vmsh".
    const String& l_extension = l_pieces.back();
    if (l_extension == "vmsh")
    {
        return LoadFromFile(p_path);
    }
    if (l_extension == "3ds")
    {
        return _loadFrom3DS(p_path);
    }
    if (l_extension == "ase")
    {
        return _loadFromAse(p_path);
    }
    if (l_extension == "obj")
    {
        return _loadFromObj(p_path);
    }
    if (l_extension == "ply")
    {
        return _loadFromPly(p_path);
    }
    if (l_extension == "md2")
    {
        return _loadFromMd2(p_path);
    }
    if (l_extension == "md3")
    {
        return _loadFromMd3(p_path);
    }
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFrom3DS(const String&)
{
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFromAse(const String&)
{
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFromObj(const String&)
{
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFromPly(const String&)
{
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFromMd2(const String&)
{
    return MeshPtr();
}

MeshLoader::MeshPtr MeshLoader::_loadFromMd3(const String&)
{
    return MeshPtr();
}
} // namespace Velmor3D
