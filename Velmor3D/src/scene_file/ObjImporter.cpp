/*
 * Builds a mesh from an OBJ text file by reading it twice. The first pass stores positions,
 * texture coordinates and library names, so that no mesh is made for a file that proves to be no
 * model; the material libraries are then read, and the second pass builds submeshes, smoothing
 * groups and faces from the stored numbers. _readObjFile serves both passes, m_bSecondPass
 * choosing what a keyword does. In the second pass m_pCurrent, m_iCurrentSmoothGroup and m_uiStamp
 * tell where the next face goes and which cached vertices still hold; _setCurrentSubmesh keeps
 * them in step.
 */
#include "TextFields.h"
#include "TextLineReader.h"
#include "VertexGrid.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/ObjImporter.h>

#include <string>

using Velmor::String;
using Velmor::Math::Point;
using namespace Velmor3D::TextFields;
using namespace std::string_view_literals;

namespace Velmor3D
{
namespace
{
// What a keyword beginning with 'v' gives, by what follows the 'v'.
enum class VertexKind
{
    ePosition,
    eTexCoord,
    eNormal,
    eUnknown,
};

VertexKind KindOf(std::string_view p_afterV)
{
    if (p_afterV.empty())
    {
        return VertexKind::ePosition;
    }
    // One letter decides: "vt" and "vtx" are both texture coordinates, while "vp" is unknown.
    switch (p_afterV[0])
    {
    case 't':
        return VertexKind::eTexCoord;
    case 'n':
        return VertexKind::eNormal;
    default:
        return VertexKind::eUnknown;
    }
}

// The first N numbers of p_values; from the first field that is not a number on, 0, as scanf leaves them.
template <size_t N>
std::array<float, N> ReadNumbers(std::string_view p_values)
{
    std::array<float, N> l_numbers{};
    for (float& l_number : l_numbers)
    {
        // NextWord shortens the local view at each call, so the fields are taken in order: "1 x 3"
        // gives 1, 0, 0.
        if (!ReadFloat(NextWord(p_values), l_number))
        {
            break;
        }
    }
    return l_numbers;
}

// An OBJ number of one of p_total lines (from 1, or from -1 for the last of the p_readSoFar lines before
// the face) as a position from 0; false for a number that names no line.
bool LineOf(int64_t p_number, size_t p_readSoFar, size_t p_total, size_t& p_position)
{
    // With 5 lines read, 3 gives position 2, -1 gives 4, and -6 gives -1, which is refused.
    const int64_t l_position = p_number > 0 ? p_number - 1 : int64_t(p_readSoFar) + p_number;
    // Zero needs its own test: with 5 lines read out of 8 it would come out as position 5, a line
    // that exists. Positive numbers are held against the whole file's total, so a face may name a
    // vertex written after it.
    if (p_number == 0 || l_position < 0 || uint64_t(l_position) >= p_total)
    {
        return false;
    }
    p_position = size_t(l_position);
    return true;
}

String OutOfRange(const char* p_what, int64_t p_number)
{
    return String("face skipped: ") + p_what + " index " + std::to_string(p_number) + " is out of range";
}
} // namespace

// What the second pass keeps for each submesh, so that a group named again later continues with
// its own vertices and smoothing keys.
struct ObjImporter::SubmeshState
{
    explicit SubmeshState(SubmeshPtr p_pSubmesh) : m_pSubmesh(p_pSubmesh), m_grid(*p_pSubmesh) {}

    SubmeshPtr m_pSubmesh;
    // The smoothing-group keys of the "s" lines of this submesh's group, with the group of each.
    std::map<String, unsigned int> m_smoothGroups;
    // Set up on the submesh itself and declared after m_pSubmesh, so it is destroyed before that
    // pointer is released.
    VertexGrid m_grid;
};

ObjImporter::ObjImporter() : ExternalImporter("ObjImporter") {}

// Defined here because destroying the unique_ptr elements of m_submeshStates needs the complete
// SubmeshState.
ObjImporter::~ObjImporter() = default;

bool ObjImporter::_import()
{
    TextLineReader l_file(m_strFileName);
    if (!_startImport(l_file.IsOpen()))
    {
        return false;
    }
    // Nothing is made before the file is known to be a model.
    _readObjFile(l_file);
    // Known only after the reading, which is why it is tested here and not when the file is
    // opened.
    if (l_file.HoldsNul())
    {
        _logFault("not a text file");
        return false;
    }
    if (m_positions.empty())
    {
        _logFault("not an OBJ file: it has no vertex");
        return false;
    }
    const String l_baseName = _baseName();
    m_pMesh = _takeMesh(l_baseName);
    // The libraries come before the second pass because usemtl looks its material up by name at
    // once.
    for (const String& l_library : m_libraries)
    {
        _readMatFile(l_library);
    }
    // One entry per position of the file. Stamp 0 means "not cached", since _setCurrentSubmesh
    // never leaves m_uiStamp at 0.
    m_cornerStamps.assign(m_positions.size(), 0);
    m_cornerVertices.assign(m_positions.size(), 0);
    m_bSecondPass = true;
    l_file.Rewind();
    // The same lines again, now with the totals known and the materials in place.
    _readObjFile(l_file);
    // What the reading needed goes before the buffers are made.
    m_submeshesByName.clear();
    // The states go after the name map and before m_pCurrent is cleared; both hold plain pointers
    // to them, and neither is followed in between.
    m_submeshStates.clear();
    m_pCurrent = nullptr;
    m_positions = {};
    m_texCoords = {};
    m_cornerStamps = {};
    m_cornerVertices = {};
    // Still null when no library gave a material: the whole mesh then shares one named after the
    // file.
    if (m_pCurrentMaterial.null())
    {
        m_pCurrentMaterial = MaterialManager::CreateMaterial(l_baseName, 1);
        for (unsigned int l_index = 0; l_index < m_pMesh->GetNbSubmeshes(); ++l_index)
        {
            m_pMesh->GetSubmesh(l_index)->SetMaterial(m_pCurrentMaterial);
        }
    }
    _finishMesh(*m_pMesh);
    _addGeometry(m_pMesh);
    return true;
}

void ObjImporter::_readObjFile(TextLineReader& p_file)
{
    std::string_view l_line;
    while (p_file.ReadLine(l_line))
    {
        std::string_view l_rest = l_line;
        const std::string_view l_keyword = NextWord(l_rest);
        l_rest = Trimmed(l_rest);
        if (l_keyword.empty())
        {
            continue;
        }
        // Whole words are tested before first letters; otherwise "group" would be taken for a 'g'
        // line and could create a submesh.
        if (l_keyword == "mtllib"sv)
        {
            if (!m_bSecondPass)
            {
                // The rest of the line is one name, so a file name with spaces stays whole.
                m_libraries.push_back(Text(l_rest));
            }
        }
        else if (l_keyword == "usemtl"sv)
        {
            if (m_bSecondPass)
            {
                _applyMaterial(l_rest);
            }
        }
        else if (l_keyword == "group"sv)
        {
            if (m_bSecondPass)
            {
                _selectSubmesh(l_rest);
            }
        }
        else if (m_bSecondPass)
        {
            // The first letter alone decides here, so longer keywords beginning with f, g, s or v
            // are handled like the short ones.
            switch (l_keyword[0])
            {
            case 'f':
                _readFaceInfo(l_rest, p_file.GetLineNumber());
                break;
            case 'g':
                _readSubmeshInfo(l_rest);
                break;
            case 's':
                _readGroupInfo(l_rest);
                break;
            case 'v':
                // Counted again, for the negative numbers of the faces that follow.
                switch (KindOf(l_keyword.substr(1)))
                {
                case VertexKind::ePosition:
                    // Must advance on exactly the lines for which the first pass stored a
                    // position, or negative face numbers would point at the wrong one. Normals and
                    // unknown kinds are not counted, as they were not stored.
                    ++m_positionsRead;
                    break;
                case VertexKind::eTexCoord:
                    ++m_texCoordsRead;
                    break;
                default:
                    break;
                }
                break;
            default:
                break;
            }
        }
        else if (l_keyword[0] == 'v')
        {
            _readVertexInfo(l_keyword.substr(1), l_rest);
        }
    }
}

void ObjImporter::_readVertexInfo(std::string_view p_kind, std::string_view p_values)
{
    switch (KindOf(p_kind))
    {
    case VertexKind::ePosition:
        // One entry is stored for each line, even with unreadable numbers, because faces refer to
        // vertices by their place in the file.
        m_positions.push_back(ReadNumbers<3>(p_values));
        break;
    case VertexKind::eTexCoord:
        m_texCoords.push_back(ReadNumbers<2>(p_values));
        m_bHasTexCoords = true;
        break;
    case VertexKind::eNormal:
        // The mesh computes its normals.
        break;
    case VertexKind::eUnknown:
        if (_countLineFault())
        {
            Log::LogMessage("Unknown vertex info : [" + Text(p_kind.substr(0, 1)) + "]");
        }
        break;
    }
}

// Adds one face line to the current submesh as triangles, or nothing if one of its corners is out
// of range. The smoothing group, the corners and the vertices are settled in that order before the
// first triangle is made.
void ObjImporter::_readFaceInfo(std::string_view p_corners, uint64_t p_line)
{
    // A value of 0 or more also means that m_pCurrent is set, since every change of submesh puts
    // it back to -1. A face without an "s" line since then gets a new smoothing group here, and a
    // submesh too if there is none.
    if (m_iCurrentSmoothGroup < 0)
    {
        if (!m_pCurrent)
        {
            _createSubmesh();
        }
        Submesh& l_submesh = *m_pCurrent->m_pSubmesh;
        l_submesh.AddSmoothingGroup();
        m_iCurrentSmoothGroup = int64_t(l_submesh.GetNbSmoothGroups()) - 1;
        // emplace keeps an entry already under this key, so after a return to the submesh "-1"
        // still names its first such group.
        m_pCurrent->m_smoothGroups.emplace("-1", unsigned(m_iCurrentSmoothGroup));
    }
    m_cornerTexts.clear();
    for (std::string_view l_corner = NextWord(p_corners); !l_corner.empty(); l_corner = NextWord(p_corners))
    {
        m_cornerTexts.push_back(l_corner);
    }
    const size_t l_count = m_cornerTexts.size();
    if (l_count == 0)
    {
        return;
    }
    if (l_count < 3)
    {
        if (_countLineFault())
        {
            Log::LogMessage("Too few vertices %d", int(l_count));
        }
        return;
    }
    m_corners.resize(l_count);
    // All corners are checked before any vertex is added, so a skipped face leaves no unused
    // vertices in the submesh.
    for (size_t l_index = 0; l_index < l_count; ++l_index)
    {
        if (!_readCorner(m_cornerTexts[l_index], p_line, m_corners[l_index]))
        {
            return;
        }
    }
    for (Corner& l_corner : m_corners)
    {
        // The position in the file becomes an index into the current submesh, which numbers its
        // own vertices.
        l_corner.m_vertex = _cornerVertex(l_corner.m_position);
    }
    const auto l_texCoord = [this](size_t p_corner)
    {
        const int64_t l_index = m_corners[p_corner].m_texCoord;
        // A corner without a texture number gets 0, 0, so corners with and without one can be
        // mixed in a face.
        return l_index < 0 ? std::array<float, 2>{} : m_texCoords[size_t(l_index)];
    };
    // A fan about the last corner, each triangle turned the other way round than the file's.
    Submesh& l_submesh = *m_pCurrent->m_pSubmesh;
    const Submesh::VertexPtrArray& l_vertices = l_submesh.GetVertices();
    const size_t l_last = l_count - 1;
    // A face of n corners gives n - 2 triangles. For corners 0 1 2 3 they are 1 0 3 and 2 1 3,
    // where the file's order would be 0 1 3 and 1 2 3.
    for (size_t l_first = 0; l_first + 2 < l_count; ++l_first)
    {
        const Submesh::FacePtr l_pFace = l_submesh.AddFace(
            l_vertices[m_corners[l_first + 1].m_vertex], l_vertices[m_corners[l_first].m_vertex],
            l_vertices[m_corners[l_last].m_vertex], unsigned(m_iCurrentSmoothGroup));
        if (l_pFace.null())
        {
            Log::LogMessage("NULL Face !!!");
        }
        else if (m_bHasTexCoords)
        {
            // The same corner order as in AddFace: next, first, last. Changing one without the
            // other would put coordinates on the wrong corners.
            const std::array<float, 2> l_uv1 = l_texCoord(l_first + 1);
            const std::array<float, 2> l_uv2 = l_texCoord(l_first);
            const std::array<float, 2> l_uv3 = l_texCoord(l_last);
            l_pFace->SetTexCoordV1(l_uv1[0], l_uv1[1]);
            l_pFace->SetTexCoordV2(l_uv2[0], l_uv2[1]);
            l_pFace->SetTexCoordV3(l_uv3[0], l_uv3[1]);
        }
    }
}

// Splits a corner such as "7/2/5" into vertex 7 and texture 2, stored as positions 6 and 1; what
// follows the second slash is not read. Returning false makes the caller drop the whole face.
bool ObjImporter::_readCorner(std::string_view p_text, uint64_t p_line, Corner& p_corner)
{
    // A field that is not a number counts as 0, which names no line.
    const size_t l_slash = p_text.find('/');
    int64_t l_number = 0;
    // Without a slash, find gives npos and substr takes the whole text.
    ReadInteger(p_text.substr(0, l_slash), l_number);
    if (!LineOf(l_number, m_positionsRead, m_positions.size(), p_corner.m_position))
    {
        _lineFault(p_line, OutOfRange("vertex", l_number));
        return false;
    }
    p_corner.m_texCoord = -1;
    // If the file has no texture coordinates, a texture number is ignored rather than reported as
    // out of range.
    if (!m_bHasTexCoords || l_slash == std::string_view::npos)
    {
        return true;
    }
    // "v//vn" has no texture coordinate: the number after the two slashes is a normal's.
    std::string_view l_texture = p_text.substr(l_slash + 1);
    l_texture = l_texture.substr(0, l_texture.find('/'));
    if (l_texture.empty())
    {
        return true;
    }
    l_number = 0;
    ReadInteger(l_texture, l_number);
    size_t l_position = 0;
    if (!LineOf(l_number, m_texCoordsRead, m_texCoords.size(), l_position))
    {
        _lineFault(p_line, OutOfRange("texture", l_number));
        return false;
    }
    p_corner.m_texCoord = int64_t(l_position);
    return true;
}

// Gives the vertex of the current submesh for a position of the file, adding it on first use. The
// stamp cache answers repeated uses of the same line; the grid finds a vertex that another line
// has already put there. m_pCurrent must be set.
uint32_t ObjImporter::_cornerVertex(size_t p_position)
{
    if (m_cornerStamps[p_position] == m_uiStamp)
    {
        return m_cornerVertices[p_position];
    }
    const std::array<float, 3>& l_xyz = m_positions[p_position];
    int64_t l_vertex = m_pCurrent->m_grid.Find(Point<float, 3>(l_xyz[0], l_xyz[1], l_xyz[2]));
    if (l_vertex < 0)
    {
        l_vertex = m_pCurrent->m_pSubmesh->AddVertex(l_xyz[0], l_xyz[1], l_xyz[2])->index;
        // The vertex is entered in the grid after it has been added, because its index comes from
        // the submesh.
        m_pCurrent->m_grid.Insert(uint32_t(l_vertex));
    }
    m_cornerStamps[p_position] = m_uiStamp;
    m_cornerVertices[p_position] = uint32_t(l_vertex);
    return uint32_t(l_vertex);
}

// A known name returns to its submesh, so "g a", "g b", "g a" makes two submeshes and not three. A
// line without a name leaves the current one in place.
void ObjImporter::_readSubmeshInfo(std::string_view p_names)
{
    // Further names on the line are not kept.
    const std::string_view l_name = NextWord(p_names);
    if (l_name.empty())
    {
        return;
    }
    const auto l_it = m_submeshesByName.find(Text(l_name));
    if (l_it == m_submeshesByName.end())
    {
        _createSubmesh();
        // _createSubmesh has just made the new state current. Submeshes made by a face or an "s"
        // line are not entered here, so no name leads back to them.
        m_submeshesByName.emplace(Text(l_name), m_pCurrent);
    }
    else
    {
        _setCurrentSubmesh(l_it->second);
    }
}

void ObjImporter::_readGroupInfo(std::string_view p_key)
{
    const std::string_view l_key = NextWord(p_key);
    if (l_key.empty())
    {
        return;
    }
    // Must come before the smoothing group is chosen, because creating a submesh resets it to -1.
    if (!m_pCurrent)
    {
        _createSubmesh();
    }
    // A key is this submesh's: another group's same key is another smoothing group.
    const auto l_it = m_pCurrent->m_smoothGroups.find(Text(l_key));
    // "s 1", "s 2", "s 1" comes back to the first group. The key is compared as text, so a word
    // serves as well as a number.
    if (l_it != m_pCurrent->m_smoothGroups.end())
    {
        m_iCurrentSmoothGroup = l_it->second;
        return;
    }
    Submesh& l_submesh = *m_pCurrent->m_pSubmesh;
    l_submesh.AddSmoothingGroup();
    m_iCurrentSmoothGroup = int64_t(l_submesh.GetNbSmoothGroups()) - 1;
    m_pCurrent->m_smoothGroups.emplace(Text(l_key), unsigned(m_iCurrentSmoothGroup));
}

// Selects among the names that 'g' lines have given and creates nothing; an unknown name leaves
// the current submesh.
void ObjImporter::_selectSubmesh(std::string_view p_name)
{
    const auto l_it = m_submeshesByName.find(Text(p_name));
    if (l_it != m_submeshesByName.end())
    {
        _setCurrentSubmesh(l_it->second);
    }
}

void ObjImporter::_applyMaterial(std::string_view p_name)
{
    const MaterialPtr l_pMaterial = MaterialManager::GetElementByName(Text(p_name));
    if (!m_pCurrent)
    {
        // Kept for the next submesh to be created. An unknown name stores null here, which drops a
        // material that was waiting.
        m_pPendingMaterial = l_pMaterial;
    }
    else if (!l_pMaterial.null())
    {
        // The material belongs to the whole submesh, so a second usemtl in it replaces the first,
        // also for faces already read.
        m_pCurrent->m_pSubmesh->SetMaterial(l_pMaterial);
    }
}

void ObjImporter::_createSubmesh()
{
    // Each state has its own allocation, so m_pCurrent and the pointers in m_submeshesByName stay
    // valid when the vector grows.
    m_submeshStates.push_back(std::make_unique<SubmeshState>(_newSubmesh(*m_pMesh, 0)));
    _setCurrentSubmesh(m_submeshStates.back().get());
    if (!m_pPendingMaterial.null())
    {
        m_pCurrent->m_pSubmesh->SetMaterial(m_pPendingMaterial);
        // Used once: later submeshes do not inherit it.
        m_pPendingMaterial.reset();
    }
}

void ObjImporter::_setCurrentSubmesh(SubmeshState* p_pState)
{
    if (m_pCurrent != p_pState)
    {
        m_pCurrent = p_pState;
        // A new stamp makes every cached vertex index out of date at once, without clearing the
        // array at each change of group. When the counter wraps to 0, old stamps could match
        // again, so they are cleared and counting restarts at 1.
        if (++m_uiStamp == 0)
        {
            std::fill(m_cornerStamps.begin(), m_cornerStamps.end(), 0);
            m_uiStamp = 1;
        }
    }
    // Done even if the submesh stays the same: a smoothing group does not carry over a group line.
    m_iCurrentSmoothGroup = -1;
}

// A library that cannot be opened is logged and the import goes on without it.
void ObjImporter::_readMatFile(const String& p_name)
{
    TextLineReader l_file(m_strFilePath + p_name);
    if (!l_file.IsOpen())
    {
        _logFault("the material library " + p_name + " cannot be opened");
        return;
    }
    std::string_view l_line;
    while (l_file.ReadLine(l_line))
    {
        std::string_view l_rest = l_line;
        const std::string_view l_keyword = NextWord(l_rest);
        l_rest = Trimmed(l_rest);
        if (l_keyword == "newmtl" && !l_rest.empty())
        {
            const String l_name = Text(l_rest);
            // A material already known by that name is reused, and the lines that follow then
            // change its first pass.
            m_pCurrentMaterial = MaterialManager::GetElementByName(l_name);
            if (m_pCurrentMaterial.null())
            {
                m_pCurrentMaterial = MaterialManager::CreateMaterial(l_name, 1);
            }
            m_pCurrentPass = _firstPass(m_pCurrentMaterial);
            // Each material starts opaque, so the alpha of the one before does not leak into its
            // colours.
            m_fCurrentAlpha = 1.0f;
        }
        else if (l_keyword == "Ka" || l_keyword == "Kd" || l_keyword == "Ks")
        {
            _readMatLightComponent(l_keyword[1], l_rest);
        }
        else if (l_keyword == "d" || l_keyword == "Tr")
        {
            _readMatTransparency(l_rest, l_keyword == "Tr");
        }
        else if (l_keyword == "Ns")
        {
            _readMatLightRefDifExp(l_rest);
        }
    }
}

// The colours are changed only if the line has three fields; with fewer, the pass keeps what it
// had.
void ObjImporter::_readMatLightComponent(char p_component, std::string_view p_values)
{
    std::array<float, 3> l_rgb{};
    for (float& l_value : l_rgb)
    {
        const std::string_view l_word = NextWord(p_values);
        if (l_word.empty())
        {
            return;
        }
        // Read even when there is no pass yet; the values are dropped by the test below.
        ReadFloat(l_word, l_value);
    }
    if (m_pCurrentPass.null())
    {
        return;
    }
    switch (p_component)
    {
    case 'a':
        m_pCurrentPass->SetAmbient(l_rgb[0], l_rgb[1], l_rgb[2], m_fCurrentAlpha);
        break;
    case 'd':
        m_pCurrentPass->SetDiffuse(l_rgb[0], l_rgb[1], l_rgb[2], m_fCurrentAlpha);
        break;
    default:
        m_pCurrentPass->SetSpecular(l_rgb[0], l_rgb[1], l_rgb[2], m_fCurrentAlpha);
        break;
    }
}

void ObjImporter::_readMatTransparency(std::string_view p_value, bool p_bTransparency)
{
    if (m_pCurrentPass.null())
    {
        return;
    }
    float l_value = 0.0f;
    ReadFloat(NextWord(p_value), l_value);
    // "d" is the opacity, "Tr" the transparency: the "Tr 0" that tools write beside "d 1" is opaque.
    const float l_alpha = p_bTransparency ? 1.0f - l_value : l_value;
    // SetAlpha acts on the pass now, while m_fCurrentAlpha carries the value to the colours set by
    // later lines, so "d" may stand before or after "Kd".
    m_fCurrentAlpha = l_alpha;
    m_pCurrentPass->SetAlpha(l_alpha);
}

// Like the other material readers, does nothing until a newmtl line has given a pass.
void ObjImporter::_readMatLightRefDifExp(std::string_view p_value)
{
    if (m_pCurrentPass.null())
    {
        return;
    }
    float l_shininess = 0.0f;
    ReadFloat(NextWord(p_value), l_shininess);
    m_pCurrentPass->SetShininess(l_shininess);
}
} // namespace Velmor3D
