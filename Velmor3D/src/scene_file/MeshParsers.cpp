/*
 * Turns the mesh, submesh and smoothing-group directives of a scene file into meshes, one handler
 * per directive, all working on the shared SceneFileContext. A type or file directive fills
 * m_pMesh; nested blocks can then add submeshes with their vertices, smoothing groups with their
 * faces, and texture coordinates for the face just read. The two handlers that open a block move
 * m_eSection inwards and return true; the end handlers move it back out and release the pointer of
 * their block. Pointers are tested before use, so a directive met without its mesh, submesh or
 * group is dropped.
 */
#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/MeshParsers.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

using Velmor::String;
using Velmor::Math::Point;

namespace Velmor3D
{
namespace
{
// What the primitive lines of one file may ask for together: beyond it the meshes would take gigabytes.
constexpr uint64_t g_maxPrimitiveFaces = uint64_t(1) << 19;

// One row ties the word in the file to a mesh type and its parameter layout. A new primitive also
// needs its own case in PrimitiveFaces, or it is charged as 12 faces.
struct PrimitiveType
{
    const char* m_word;
    Mesh::eTYPE m_eType;
    // Counts are read as unsigned integers and decide the number of faces; sizes are read as
    // floats and do not affect the face limit.
    size_t m_nbCounts;
    size_t m_nbSizes;
};

// The parameters after the type word: the counts first, then the sizes.
constexpr PrimitiveType g_primitiveTypes[] = {
    {"cone", Mesh::eCone, 1, 2},
    {"cylinder", Mesh::eCylinder, 1, 2},
    {"sphere", Mesh::eSphere, 1, 1},
    {"cube", Mesh::eCube, 0, 3},
    {"torus", Mesh::eTorus, 2, 2},
    {"plane", Mesh::ePlane, 2, 2},
    {"icosaedron", Mesh::eIcosaedron, 1, 1},
};

// The faces the primitive would be built with.
uint64_t PrimitiveFaces(Mesh::eTYPE p_eType, const std::vector<unsigned int>& p_counts)
{
    // p_counts is indexed unchecked, so it must already hold the m_nbCounts values of the type's
    // row. Counts are widened before the multiplication because a 32-bit product would wrap: 4 *
    // 2^30 would give 0.
    switch (p_eType)
    {
    case Mesh::eCone:
        return 2 * uint64_t(p_counts[0]);
    case Mesh::eCylinder:
        return 4 * uint64_t(p_counts[0]);
    case Mesh::eSphere:
    {
        // n meridians and m parallels between the poles, two triangles per cell.
        const uint64_t n = p_counts[0];
        // For n = 8 this gives m = 3 and 48 faces, for n = 7 also m = 3 but 42 faces. For n = 0
        // the subtraction wraps, which does no harm since the product with n is still 0.
        const uint64_t m = n % 2 == 0 ? n / 2 - 1 : (n - 1) / 2;
        return 2 * n * m;
    }
    case Mesh::eTorus:
        return 2 * uint64_t(p_counts[0]) * p_counts[1];
    case Mesh::ePlane:
        // Each count is the number of inner divisions, hence the + 1: counts 0 0 make one cell of
        // two triangles, and 3 1 make 4 * 2 cells, 16 triangles.
        return 2 * (uint64_t(p_counts[0]) + 1) * (uint64_t(p_counts[1]) + 1);
    case Mesh::eIcosaedron:
    {
        // Twenty faces, each pass after the first splitting every face in four.
        uint64_t l_faces = 20;
        // Stopping once the limit is passed keeps a huge pass count from looping for long or
        // overflowing. A count of 0 or 1 gives 20, 8 gives 327680, and 9 or more stops at 1310720,
        // which is enough to be refused.
        for (unsigned int l_pass = 1; l_pass < p_counts[0] && l_faces <= g_maxPrimitiveFaces; ++l_pass)
        {
            l_faces *= 4;
        }
        return l_faces;
    }
    default:
        // Of the types in the table, the cube alone comes here: six sides of two triangles.
        return 12;
    }
}

// The counts and sizes of a primitive's line, or false with an error line.
bool ReadPrimitiveParameters(const std::vector<String>& p_pieces, const PrimitiveType& p_type,
                             std::vector<unsigned int>& p_counts, std::vector<float>& p_sizes,
                             const SceneFileContextPtr& p_pContext)
{
    // Too few pieces are refused, while surplus ones are ignored: a torus needs five pieces with
    // its word, and a sixth would not be read.
    if (p_pieces.size() < 1 + p_type.m_nbCounts + p_type.m_nbSizes)
    {
        SceneFileParser::ParseError("Wrong number of args", p_pContext);
        return false;
    }
    for (size_t l_index = 1; l_index <= p_type.m_nbCounts; ++l_index)
    {
        // The value is read in 64 bits so that the range test sees it before the cast; otherwise
        // -1 would become 4294967295. Text that is not a number reads as 0 and passes.
        const long long l_count = std::atoll(p_pieces[l_index].c_str());
        if (l_count < 0 || l_count > std::numeric_limits<unsigned int>::max())
        {
            SceneFileParser::ParseError("Wrong count : " + p_pieces[l_index], p_pContext);
            return false;
        }
        p_counts.push_back(static_cast<unsigned int>(l_count));
    }
    // The sizes start right after the counts: at pieces 3 and 4 for a torus, at 1 to 3 for a cube.
    for (size_t l_index = 1 + p_type.m_nbCounts; l_index <= p_type.m_nbCounts + p_type.m_nbSizes; ++l_index)
    {
        p_sizes.push_back(float(std::atof(p_pieces[l_index].c_str())));
    }
    const uint64_t l_faces = PrimitiveFaces(p_type.m_eType, p_counts);
    // Compared with what is left of the limit rather than by adding first, so a very large l_faces
    // cannot overflow a sum. With 500000 faces already used, 24288 more are accepted and 24289 are
    // not.
    if (l_faces > g_maxPrimitiveFaces - p_pContext->m_ui64PrimitiveFaces)
    {
        SceneFileParser::ParseError("Too many faces asked for a " + String(p_type.m_word) + ", at most " +
                                        std::to_string(g_maxPrimitiveFaces) + " in a file",
                                    p_pContext);
        return false;
    }
    // Charged only once the primitive is accepted, so a refused line uses up nothing of the file's
    // limit.
    p_pContext->m_ui64PrimitiveFaces += l_faces;
    return true;
}

// The material of that name, known to the manager, or an error line.
bool IsMaterial(const String& p_name, const SceneFileContextPtr& p_pContext)
{
    if (!MaterialManager::HasElement(p_name))
    {
        SceneFileParser::ParseError("Material " + p_name + " does not exist", p_pContext);
        return false;
    }
    return true;
}

// The pointer is borrowed from the context, which keeps the ownership. When it is null the error
// line has already been written, so callers just stop.
Submesh* BlockSubmesh(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pSubmesh.null())
    {
        SceneFileParser::ParseError("Submesh not initialised", p_pContext);
    }
    return p_pContext->m_pSubmesh.get();
}

bool HasSmoothingGroup(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pSmoothingGroup.null())
    {
        SceneFileParser::ParseError("Smoothing Group not initialised", p_pContext);
        return false;
    }
    return true;
}

bool HasMesh(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pMesh.null())
    {
        SceneFileParser::ParseError("Mesh not initialised", p_pContext);
        return false;
    }
    return true;
}
} // namespace

// "custom" is handled before the test for an existing mesh, so it replaces the context's mesh,
// whereas a primitive is turned away when there is one. A custom mesh starts without counts or
// sizes and gets its content from the submesh blocks.
VELMOR_PARSER(Parser_MeshType)
{
    if (p_value == "custom")
    {
        p_pContext->m_pMesh = MeshManager::CreateMesh(p_pContext->m_strName, {}, {}, Mesh::eCustom);
        return false;
    }
    if (!p_pContext->m_pMesh.null())
    {
        SceneFileParser::ParseError("Mesh already initialised, ignoring that type directive", p_pContext);
        return false;
    }
    const std::vector<String> l_pieces = p_value.Split(" ", 10);
    const String l_word = l_pieces.empty() ? String() : l_pieces[0];
    for (const PrimitiveType& l_type : g_primitiveTypes)
    {
        if (l_word == l_type.m_word)
        {
            std::vector<unsigned int> l_counts;
            std::vector<float> l_sizes;
            if (ReadPrimitiveParameters(l_pieces, l_type, l_counts, l_sizes, p_pContext))
            {
                p_pContext->m_pMesh =
                    MeshManager::CreateMesh(p_pContext->m_strName, l_counts, l_sizes, l_type.m_eType);
            }
            else
            {
                // The flag is raised for bad parameters or an exceeded limit, not for an unknown
                // type word, which gets just its error line.
                p_pContext->m_bObjectRefused = true;
            }
            return false;
        }
    }
    SceneFileParser::ParseError("Unknown mesh type : " + l_word, p_pContext);
    return false;
}

// The result is stored even when loading fails, so an earlier mesh is not kept and the directives
// that need one report its absence.
VELMOR_PARSER(Parser_MeshFile)
{
    MeshLoader l_loader;
    p_pContext->m_pMesh = l_loader.LoadFromExtFile(p_pContext->InFileFolder(p_value));
    if (p_pContext->m_pMesh.null())
    {
        SceneFileParser::ParseError("Can't load mesh file " + p_value, p_pContext);
    }
    return false;
}

// Reaches the submeshes that exist at this moment; one created by a later block has to name its
// own material.
VELMOR_PARSER(Parser_MeshMaterial)
{
    if (HasMesh(p_pContext) && IsMaterial(p_value, p_pContext))
    {
        const Mesh& l_mesh = *p_pContext->m_pMesh;
        for (unsigned int l_index = 0; l_index < l_mesh.GetNbSubmeshes(); ++l_index)
        {
            l_mesh.GetSubmesh(l_index)->SetMaterial(p_value);
        }
    }
    return false;
}

// Without a mesh the section is left unchanged and false is returned, so the submesh block is not
// entered.
VELMOR_PARSER(Parser_MeshSubmesh)
{
    if (!HasMesh(p_pContext))
    {
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_SUBMESH;
    p_pContext->m_pSubmesh = p_pContext->m_pMesh->CreateSubmesh(0);
    return true;
}

VELMOR_PARSER(Parser_MeshEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_OBJECT;
    if (!p_pContext->m_pMesh.null())
    {
        // The normals are set before the geometry receives the mesh.
        p_pContext->m_pMesh->SetNormals(false);
        if (!p_pContext->m_pGeometry.null())
        {
            p_pContext->m_pGeometry->SetMesh(p_pContext->m_pMesh);
        }
    }
    p_pContext->m_pMesh.reset();
    return false;
}

VELMOR_PARSER(Parser_SubmeshMaterial)
{
    if (Submesh* l_pSubmesh = BlockSubmesh(p_pContext))
    {
        if (IsMaterial(p_value, p_pContext))
        {
            l_pSubmesh->SetMaterial(p_value);
        }
    }
    return false;
}

// BlockSubmesh runs first, so a vertex outside a submesh gives that one error and its numbers are
// not parsed.
VELMOR_PARSER(Parser_SubmeshVertex)
{
    Submesh* l_pSubmesh = BlockSubmesh(p_pContext);
    Point<float, 3> l_position;
    if (l_pSubmesh && ParseVector(p_value, l_position, p_pContext))
    {
        l_pSubmesh->AddVertex(l_position[0], l_position[1], l_position[2]);
    }
    return false;
}

VELMOR_PARSER(Parser_SubmeshSmoothingGroup)
{
    Submesh* l_pSubmesh = BlockSubmesh(p_pContext);
    if (!l_pSubmesh)
    {
        return false;
    }
    p_pContext->m_eSection = SceneFileContext::eSECTION_SMOOTHING_GROUP;
    p_pContext->m_pSmoothingGroup = l_pSubmesh->AddSmoothingGroup();
    return true;
}

VELMOR_PARSER(Parser_SubmeshEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_MESH;
    if (!p_pContext->m_pSubmesh.null())
    {
        // Comes at the end of the block, when its vertices and faces have been added, and before
        // the context lets go of the submesh.
        p_pContext->m_pSubmesh->GenerateBuffers();
    }
    p_pContext->m_pSubmesh.reset();
    return false;
}

VELMOR_PARSER(Parser_SmoothingGroupFace)
{
    // Forgotten before anything can fail, so that a texture line after a rejected face does not
    // change the face before it.
    p_pContext->m_pFace1.reset();
    p_pContext->m_pFace2.reset();
    if (!HasSmoothingGroup(p_pContext) || p_pContext->m_pSubmesh.null())
    {
        return false;
    }
    Submesh& l_submesh = *p_pContext->m_pSubmesh;
    // Group numbers start at 1 while AddFace takes a position from 0: group 1 is passed as 0.
    const unsigned int l_group = p_pContext->m_pSmoothingGroup->number - 1;
    // Up to three pieces are parsed as a triangle, four or more as a quad.
    if (p_value.Split(" ", 10).size() < 4)
    {
        Point<int, 3> l_indices;
        if (ParseVector(p_value, l_indices, p_pContext))
        {
            p_pContext->m_pFace1 = l_submesh.AddFace(unsigned(l_indices[0]), unsigned(l_indices[1]),
                                                     unsigned(l_indices[2]), l_group);
        }
        return false;
    }
    Point<int, 4> l_indices;
    if (ParseVector(p_value, l_indices, p_pContext))
    {
        // The quad a b c d is cut along its diagonal b-c.
        p_pContext->m_pFace1 = l_submesh.AddFace(unsigned(l_indices[0]), unsigned(l_indices[1]),
                                                 unsigned(l_indices[2]), l_group);
        // For "0 1 2 3" the faces are 0 1 2 and 1 3 2. The shared edge runs 1 to 2 in the first
        // and 2 to 1 in the second, so both face the same way.
        p_pContext->m_pFace2 = l_submesh.AddFace(unsigned(l_indices[1]), unsigned(l_indices[3]),
                                                 unsigned(l_indices[2]), l_group);
    }
    return false;
}

// Applies to the faces kept by the last face directive, so it must follow the face it describes.
VELMOR_PARSER(Parser_SmoothingGroupFaceUV)
{
    if (!HasSmoothingGroup(p_pContext))
    {
        return false;
    }
    const std::vector<String> l_pieces = p_value.Split(" ", 10);
    // Three corners need six values; a shorter line is ignored without an error.
    if (l_pieces.size() < 6)
    {
        return false;
    }
    float l_uv[8] = {};
    for (size_t l_index = 0; l_index < 8 && l_index < l_pieces.size(); ++l_index)
    {
        l_uv[l_index] = float(std::atof(l_pieces[l_index].c_str()));
    }
    if (!p_pContext->m_pFace1.null())
    {
        p_pContext->m_pFace1->SetTexCoordV1(l_uv[0], l_uv[1]);
        p_pContext->m_pFace1->SetTexCoordV2(l_uv[2], l_uv[3]);
        p_pContext->m_pFace1->SetTexCoordV3(l_uv[4], l_uv[5]);
    }
    // The pairs follow the corner order of the second triangle, b d c, hence values 2-3, 6-7 and
    // 4-5. With six or seven values only the first triangle gets coordinates.
    if (l_pieces.size() >= 8 && !p_pContext->m_pFace2.null())
    {
        p_pContext->m_pFace2->SetTexCoordV1(l_uv[2], l_uv[3]);
        p_pContext->m_pFace2->SetTexCoordV2(l_uv[6], l_uv[7]);
        p_pContext->m_pFace2->SetTexCoordV3(l_uv[4], l_uv[5]);
    }
    return false;
}

VELMOR_PARSER(Parser_SmoothingGroupEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_SUBMESH;
    p_pContext->m_pSmoothingGroup.reset();
    return false;
}
} // namespace Velmor3D
