/*
 * Imports ASE text scenes word by word from m_rest, the unread part of the current line, which
 * _seekWord refills from the file. _import checks how the file begins, _readAseFile picks out the
 * top-level tags, and a reader for each kind of block passes a callback to _readBlockWords, which
 * matches the braces and returns at the end of the block. Materials are numbered as they come, so
 * that later references can find them. A line whose fields do not convert or whose index is out of
 * range is logged and skipped, and reading goes on.
 */
#include "TextFields.h"
#include "TextLineReader.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene_file/AseImporter.h>
#include <VelmorUtils/Angle.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>

#include <limits>
#include <string>

using Velmor::String;
using Velmor::Math::Angle;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;
using namespace Velmor3D::TextFields;
using namespace std::string_view_literals;

namespace Velmor3D
{
namespace
{
// Marks a face line that made no face. The largest value is used because 0 is a valid face index.
constexpr uint32_t NoFace = std::numeric_limits<uint32_t>::max();
// Material, object and camera blocks may hold blocks of their own kind; a file nesting them deeper than
// any exporter does is not followed down to the end of the stack.
constexpr unsigned int MaxNesting = 32;
// ASE files give a camera's field of view in radians, the viewport takes degrees.
constexpr float DegreesPerRadian = float(180.0 / 3.14159265358979323846);

// Whether p_rest, which begins with a word, begins with the word "{".
bool OpensBlock(std::string_view p_rest)
{
    // The brace must stand alone: "{" and "{ 1" open a block, "{1" does not. The first character
    // is read without a check, so p_rest must not be empty.
    return p_rest[0] == '{' && (p_rest.size() == 1 || IsBlank(p_rest[1]));
}

// The values of a line as a scanf format reads them: every field and every literal after any blanks.
class LineFields
{
public:
    // Calls are chained and share one state. After the first failure m_ok stays false and later
    // calls convert nothing, so one look at Ok() at the end covers the whole line.
    explicit LineFields(std::string_view p_rest) : m_rest(p_rest) {}

    LineFields& Integer(int64_t& p_value)
    {
        m_rest = WithoutLeadingBlanks(m_rest);
        m_ok = m_ok && TakeInteger(m_rest, p_value);
        return *this;
    }
    LineFields& Float(float& p_value)
    {
        m_rest = WithoutLeadingBlanks(m_rest);
        m_ok = m_ok && TakeFloat(m_rest, p_value);
        return *this;
    }
    LineFields& Literal(std::string_view p_literal)
    {
        m_rest = WithoutLeadingBlanks(m_rest);
        // substr stops at the end of the text, so a line shorter than the literal compares as
        // different.
        m_ok = m_ok && m_rest.substr(0, p_literal.size()) == p_literal;
        if (m_ok)
        {
            m_rest.remove_prefix(p_literal.size());
        }
        return *this;
    }
    bool Ok() const { return m_ok; }
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
    bool m_ok = true;
};

String OutOfRange(std::string_view p_tag, const char* p_what, int64_t p_index)
{
    // Reads, for example, "*MESH_FACE skipped: vertex index 12 is out of range".
    return Text(p_tag) + " skipped: " + p_what + " index " + std::to_string(p_index) + " is out of range";
}

bool InRange(int64_t p_index, size_t p_count)
{
    // The sign is tested first so that the cast to unsigned keeps the value. An index equal to the
    // count is already outside.
    return p_index >= 0 && uint64_t(p_index) < p_count;
}

// The first of p_indices out of range, in p_outside; false when there is one.
bool AllInRange(std::initializer_list<int64_t> p_indices, size_t p_count, int64_t& p_outside)
{
    // Stops at the first bad index: with a count of 3, the indices 0, 3, -1 report 3. When all are
    // in range p_outside is not written.
    for (const int64_t l_index : p_indices)
    {
        if (!InRange(l_index, p_count))
        {
            p_outside = l_index;
            return false;
        }
    }
    return true;
}
} // namespace

AseImporter::AseImporter() : ExternalImporter("AseImporter") {}

AseImporter::~AseImporter() = default;

// False means that the import did not start or that the text does not begin like an ASE file. Once
// _readAseFile has run the result is true, and faults met on the way are only logged.
bool AseImporter::_import()
{
    TextLineReader l_file(m_strFileName);
    if (!_startImport(l_file.IsOpen()))
    {
        return false;
    }
    // l_file lives in this call, so the readers may use the pointer only while the call lasts.
    m_pFile = &l_file;
    // Nothing is made before the file is known to be ASE text: UTF-16 and binary files hold NULs in
    // their first block, and an ASE file begins with a tag, after the mark some editors put first.
    bool l_bWord = _seekWord();
    if (l_file.HoldsNul())
    {
        _logFault("not a text file");
        return false;
    }
    if (l_bWord && l_file.GetLineNumber() == 1 && m_rest.substr(0, 3) == "\xEF\xBB\xBF"sv)
    {
        m_rest.remove_prefix(3);
        l_bWord = _seekWord();
    }
    // The first character may be read only when a word was found, hence the order of the two
    // tests.
    if (!l_bWord || m_rest[0] != '*')
    {
        _logFault("not an ASE file: it does not begin with a tag");
        return false;
    }
    _readAseFile();
    m_pFile = nullptr;
    // Meshes are finished after the whole text has been read, because a *MATERIAL_REF may follow
    // the *MESH block of its object and still change the submeshes.
    for (const auto& l_entry : m_mapGeometries)
    {
        _finishMesh(*l_entry.second->GetMesh());
    }
    m_texVertices.clear();
    return true;
}

// Runs until the file ends and does not count braces. A list such as *MATERIAL_LIST is thus not
// entered as a block: its tag and brace are passed over like other words, and the *MATERIAL blocks
// inside it turn up in this loop.
void AseImporter::_readAseFile()
{
    std::string_view l_word;
    while (_nextWord(l_word))
    {
        if (l_word == "*MATERIAL"sv || l_word == "*SUBMATERIAL"sv)
        {
            // Numbered in the order of the file, blocks that make no material included.
            const unsigned int l_index = m_uiNextMaterial++;
            const MaterialPtr l_pMaterial = _readIndexedMaterial(Text(l_word));
            if (!l_pMaterial.null())
            {
                // A block that makes no material leaves a gap in the map. If the second block
                // makes nothing, the third keeps its own number, and a reference to the second is
                // reported instead of landing on its neighbour.
                m_materials[l_index] = l_pMaterial;
            }
        }
        else if (l_word == "*GEOMOBJECT"sv)
        {
            // _openBlock gives the line of the tag, or 0 when no block follows. Lines are numbered
            // from 1, which leaves 0 free for that.
            if (const uint64_t l_line = _openBlock(l_word))
            {
                _readObjectInfos(l_line);
            }
        }
        else if (l_word == "*CAMERAOBJECT"sv)
        {
            if (const uint64_t l_line = _openBlock(l_word))
            {
                _readCameraInfos(l_line);
            }
        }
        else if (l_word == "*SCENE"sv)
        {
            // Passed over as a whole, so that no tag inside it is taken for one of the top level.
            _skipBlock(l_word);
        }
        else if (l_word[0] == '"')
        {
            // Quoted text may contain words that look like tags.
            _skipQuoted(l_word);
        }
        // Every other word is passed over: light objects make nothing, and the words of their blocks
        // and of any other are read here.
    }
}

// The number written after the tag is dropped, since _readAseFile does its own counting. The
// result is null when no block follows or when the block names no material.
AseImporter::MaterialPtr AseImporter::_readIndexedMaterial(const String& p_tag)
{
    _skipIndexWord();
    const uint64_t l_line = _openBlock(p_tag);
    return l_line == 0 ? MaterialPtr() : _readMaterialInfos(l_line);
}

// *MATERIAL_NAME makes the material, and the tags after it fill its first pass. Values that come
// before the name are read but have no pass to go to, so they are dropped.
AseImporter::MaterialPtr AseImporter::_readMaterialInfos(uint64_t p_line)
{
    MaterialPtr l_pMaterial;
    PassPtr l_pPass;
    _readBlockWords(p_line,
                    [&](std::string_view p_tag)
                    {
                        float l_values[3] = {};
                        if (p_tag == "*MATERIAL_NAME"sv)
                        {
                            l_pMaterial = MaterialManager::CreateMaterial(_retrieveString(), 1);
                            l_pPass = _firstPass(l_pMaterial);
                            if (!l_pPass.null())
                            {
                                l_pPass->SetDoubleFace(true);
                            }
                        }
                        else if (p_tag == "*MATERIAL_AMBIENT"sv)
                        {
                            // The numbers are taken first, even without a pass, so that they do
                            // not come back as words of the block. The same order is kept in the
                            // branches below.
                            if (_retrieveNumbers(p_tag, l_values, 3) && !l_pPass.null())
                            {
                                l_pPass->SetAmbient(l_values);
                            }
                        }
                        else if (p_tag == "*MATERIAL_DIFFUSE"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 3) && !l_pPass.null())
                            {
                                l_pPass->SetDiffuse(l_values);
                            }
                        }
                        else if (p_tag == "*MATERIAL_SPECULAR"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 3) && !l_pPass.null())
                            {
                                l_pPass->SetSpecular(l_values);
                            }
                        }
                        else if (p_tag == "*MATERIAL_SHINE"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 1) && !l_pPass.null())
                            {
                                // A shine of 0.25 in the file becomes a shininess of 32.
                                l_pPass->SetShininess(l_values[0] * 128.0f);
                            }
                        }
                        else if (p_tag == "*BITMAP"sv)
                        {
                            // A texture found nowhere is left out.
                            const String l_path = _retrieveString();
                            // The path has been taken off the line by now, with or without a pass
                            // to receive the texture.
                            if (!l_pPass.null())
                            {
                                l_pPass->AddTextureUnit(_findTexture(l_path));
                            }
                        }
                        else if (p_tag == "*MATERIAL"sv || p_tag == "*SUBMATERIAL"sv)
                        {
                            // Made, but not numbered: objects name the materials of the top level.
                            const String l_tag = Text(p_tag);
                            // Reading the nested block replaces the line that p_tag points into,
                            // so the text of the tag is copied for the calls inside.
                            _readNested(l_tag, [this, &l_tag] { _readIndexedMaterial(l_tag); });
                        }
                    });
    return l_pMaterial;
}

// Makes a node, a mesh and a geometry from one block, and depends on the order of the tags:
// *NODE_NAME names all three, *NODE_TM must precede *MESH for the geometry to get its node, and
// *MATERIAL_REF reaches only a geometry made earlier in the block.
void AseImporter::_readObjectInfos(uint64_t p_line)
{
    String l_name;
    NodePtr l_pNode;
    GeometryPtr l_pGeometry;
    _readBlockWords(p_line,
                    [&](std::string_view p_tag)
                    {
                        if (p_tag == "*NODE_NAME"sv)
                        {
                            l_name = _retrieveString();
                        }
                        else if (p_tag == "*NODE_TM"sv)
                        {
                            if (const uint64_t l_line = _openBlock(p_tag))
                            {
                                l_pNode = _readNodeInfos(l_name, l_line);
                            }
                        }
                        else if (p_tag == "*MESH"sv)
                        {
                            // A mesh of that name is what an earlier import of the file made: this block is
                            // then read as one of unknown tags.
                            if (MeshManager::HasElement(l_name))
                            {
                                // The brace is still unread at this point, so _readBlockWords
                                // meets it next and counts it until its match.
                                return;
                            }
                            if (const uint64_t l_line = _openBlock(p_tag))
                            {
                                const MeshPtr l_pMesh =
                                    MeshManager::CreateMesh(l_name, {}, {}, Mesh::eCustom);
                                l_pGeometry = _createGeometry(l_pMesh, l_pNode, l_name);
                                Log::LogMessage("CreatePrimitive - Mesh " + l_name + " created");
                                _readMeshInfos(*l_pMesh, l_line);
                                // _import goes through this map at the end to finish the meshes,
                                // so a geometry left out of it would keep an unfinished one.
                                m_mapGeometries[l_name] = l_pGeometry;
                            }
                        }
                        else if (p_tag == "*MATERIAL_REF"sv)
                        {
                            // Called before the geometry is tested, so the number is taken off the
                            // line and an unknown one is reported in either case.
                            const MaterialPtr l_pMaterial = _materialOf(p_tag);
                            if (!l_pMaterial.null() && !l_pGeometry.null())
                            {
                                const MeshPtr l_pMesh = l_pGeometry->GetMesh();
                                // The reference of the object covers the whole mesh, and it
                                // replaces a material that a *MATERIAL_REF inside the *MESH block
                                // gave to a submesh.
                                for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
                                {
                                    l_pMesh->GetSubmesh(l_index)->SetMaterial(l_pMaterial);
                                }
                            }
                        }
                        else if (p_tag == "*GEOMOBJECT"sv)
                        {
                            // The inner object is read by a new call with its own name, node and
                            // geometry, so the outer object's values are intact when its block
                            // goes on.
                            _readNested(Text(p_tag),
                                        [this]
                                        {
                                            if (const uint64_t l_line = _openBlock("*GEOMOBJECT"))
                                            {
                                                _readObjectInfos(l_line);
                                            }
                                        });
                        }
                    });
}

// The node is made before its block is read, so an empty block still gives one. Each tag acts as
// it is met, and a tag that is missing or does not convert leaves that part of the node alone.
ExternalImporter::NodePtr AseImporter::_readNodeInfos(const String& p_name, uint64_t p_line)
{
    const NodePtr l_pNode = m_pScene->CreateSceneNode(p_name, NodePtr());
    Point<float, 3> l_axis;
    float l_angle = 0.0f;
    bool l_bAxis = false;
    bool l_bAngle = false;
    // The axis and the angle come in either order; from the second on, each turns the node anew.
    const auto l_orient = [&]
    {
        if (l_bAxis && l_bAngle)
        {
            // The orientation is set, not added to, so a repeated axis or angle replaces the
            // former rotation instead of piling up on it.
            l_pNode->SetOrientation(Quaternion(l_axis, Angle(l_angle)));
        }
    };
    _readBlockWords(p_line,
                    [&](std::string_view p_tag)
                    {
                        float l_values[3] = {};
                        if (p_tag == "*TM_POS"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 3))
                            {
                                l_pNode->SetPosition(l_values[0], l_values[1], l_values[2]);
                            }
                        }
                        else if (p_tag == "*TM_SCALE"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 3))
                            {
                                l_pNode->SetScale(l_values[0], l_values[1], l_values[2]);
                            }
                        }
                        else if (p_tag == "*TM_ROTAXIS"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 3))
                            {
                                l_axis = Point<float, 3>(l_values[0], l_values[1], l_values[2]);
                                l_bAxis = true;
                                l_orient();
                            }
                        }
                        else if (p_tag == "*TM_ROTANGLE"sv)
                        {
                            if (_retrieveNumbers(p_tag, l_values, 1))
                            {
                                l_angle = l_values[0];
                                l_bAngle = true;
                                l_orient();
                            }
                        }
                    });
    return l_pNode;
}

// The lists build on each other: the vertex list makes the submesh, the face list refers to its
// vertices, and the texture face list joins the faces, found through m_faceLines, with the
// coordinates kept in m_texVertices. Face lists met before a vertex list are skipped.
void AseImporter::_readMeshInfos(Mesh& p_mesh, uint64_t p_line)
{
    SubmeshPtr l_pSubmesh;
    // A texture vertex list serves the faces of its own mesh only.
    m_texVertices.clear();
    _readBlockWords(
        p_line,
        [&](std::string_view p_tag)
        {
            if (p_tag == "*MESH_VERTEX_LIST"sv)
            {
                if (const uint64_t l_line = _openBlock(p_tag))
                {
                    l_pSubmesh = _newSubmesh(p_mesh, 1);
                    // Each vertex list starts a submesh whose face lines are numbered afresh, so
                    // the entries of the former one must go.
                    m_faceLines.clear();
                    _readVertexList(*l_pSubmesh, l_line);
                }
            }
            else if (p_tag == "*MESH_FACE_LIST"sv)
            {
                if (const uint64_t l_line = _openBlock(p_tag))
                {
                    // Even without a submesh the block has to be read to its end: its opening
                    // brace is already taken, so its closing one would be mistaken for the end of
                    // the mesh.
                    l_pSubmesh.null() ? _skipBlockWords(l_line) : _readFaceList(*l_pSubmesh, l_line);
                }
            }
            else if (p_tag == "*MESH_TVERTLIST"sv)
            {
                if (const uint64_t l_line = _openBlock(p_tag))
                {
                    _readTexCoordsList(l_line);
                }
            }
            else if (p_tag == "*MESH_TFACELIST"sv)
            {
                if (const uint64_t l_line = _openBlock(p_tag))
                {
                    l_pSubmesh.null() ? _skipBlockWords(l_line) : _readTexFaceList(*l_pSubmesh, l_line);
                    // The coordinates are used up by this list. A further texture face list
                    // without coordinates of its own then has its lines reported as out of range
                    // instead of reusing these.
                    m_texVertices.clear();
                }
            }
            else if (p_tag == "*MESH_MAPPINGCHANNEL"sv)
            {
                // The further texture channels are not read.
                _skipIndexWord();
                // The channel number had to go first, because _openBlock expects the brace as the
                // next word. Left unskipped, the texture lists inside the channel would be handled
                // as those of the mesh.
                _skipBlock(p_tag);
            }
            else if (p_tag == "*MESH_NORMALS"sv)
            {
                // The mesh computes its normals.
                _skipBlock(p_tag);
            }
            else if (p_tag == "*MATERIAL_REF"sv)
            {
                const MaterialPtr l_pMaterial = _materialOf(p_tag);
                if (!l_pMaterial.null() && !l_pSubmesh.null())
                {
                    // Reaches the newest submesh only, unlike the reference in the object's block.
                    l_pSubmesh->SetMaterial(l_pMaterial);
                }
            }
        });
}

// Adds one vertex per line such as "*MESH_VERTEX 0 1.5 0.0 2.0", here at (1.5, 0, 2). Words other
// than that tag are ignored, and a line with a field that does not convert adds nothing.
void AseImporter::_readVertexList(Submesh& p_submesh, uint64_t p_line)
{
    _readBlockWords(
        p_line,
        [&](std::string_view p_tag)
        {
            if (p_tag != "*MESH_VERTEX"sv)
            {
                return;
            }
            // The number the line gives the vertex is not used: vertices are numbered in order.
            int64_t l_number = 0;
            float l_xyz[3] = {};
            if (_retrieveFields(
                    p_tag, true,
                    [&](auto& p_fields)
                    { p_fields.Integer(l_number).Float(l_xyz[0]).Float(l_xyz[1]).Float(l_xyz[2]); }))
            {
                p_submesh.AddVertex(l_xyz[0], l_xyz[1], l_xyz[2]);
            }
        });
}

// Keeps one entry in m_faceLines for each *MESH_FACE line, whether it made a face or not, because
// *MESH_TFACE refers to faces by the place of their line. Three lines of which the second is
// refused leave 0, NoFace, 1.
void AseImporter::_readFaceList(Submesh& p_submesh, uint64_t p_line)
{
    const SmoothingGroup& l_group = *p_submesh.GetSmoothGroup(0);
    _readBlockWords(
        p_line,
        [&](std::string_view p_tag)
        {
            if (p_tag != "*MESH_FACE"sv)
            {
                return;
            }
            // Entered before the checks, so that both early returns below leave the mark in place
            // and later lines keep their numbers.
            m_faceLines.push_back(NoFace);
            int64_t l_number = 0;
            int64_t l_a = 0;
            int64_t l_b = 0;
            int64_t l_c = 0;
            // "0:  A: 0 B: 1 C: 2", with any blanks or none; the edge flags, smoothing groups and material
            // numbers after it are not used.
            if (!_retrieveFields(p_tag, true,
                                 [&](auto& p_fields)
                                 {
                                     p_fields.Integer(l_number).Literal(":").Literal("A:").Integer(l_a);
                                     p_fields.Literal("B:").Integer(l_b).Literal("C:").Integer(l_c);
                                 }))
            {
                return;
            }
            int64_t l_outside = 0;
            // The test also covers the casts below, which are exact only for indices from 0 up to
            // the vertex count. Faces listed before their vertices would fail it.
            if (!AllInRange({l_a, l_b, l_c}, p_submesh.GetNbVertex(), l_outside))
            {
                _lineFault(m_pFile->GetLineNumber(), OutOfRange(p_tag, "vertex", l_outside));
                return;
            }
            p_submesh.AddFace(unsigned(l_a), unsigned(l_b), unsigned(l_c), 0);
            // The last argument of AddFace selects smoothing group 0, so the new face is the last
            // one of l_group.
            m_faceLines.back() = uint32_t(l_group.faces.size() - 1);
        });
}

// A list replaces the one before it. The third coordinate must be present for the line to convert,
// but only the first two are kept.
void AseImporter::_readTexCoordsList(uint64_t p_line)
{
    m_texVertices.clear();
    _readBlockWords(
        p_line,
        [&](std::string_view p_tag)
        {
            if (p_tag != "*MESH_TVERT"sv)
            {
                return;
            }
            int64_t l_number = 0;
            float l_uvw[3] = {};
            if (_retrieveFields(
                    p_tag, true,
                    [&](auto& p_fields)
                    { p_fields.Integer(l_number).Float(l_uvw[0]).Float(l_uvw[1]).Float(l_uvw[2]); }))
            {
                m_texVertices.push_back({l_uvw[0], l_uvw[1]});
            }
        });
}

// A line such as "*MESH_TFACE 5 0 1 2" gives the corners of face 5 the texture vertices 0, 1 and
// 2. A refused line is logged and leaves the coordinates of its face as they were.
void AseImporter::_readTexFaceList(Submesh& p_submesh, uint64_t p_line)
{
    const SmoothingGroup& l_group = *p_submesh.GetSmoothGroup(0);
    _readBlockWords(
        p_line,
        [&](std::string_view p_tag)
        {
            if (p_tag != "*MESH_TFACE"sv)
            {
                return;
            }
            int64_t l_face = 0;
            int64_t l_a = 0;
            int64_t l_b = 0;
            int64_t l_c = 0;
            if (!_retrieveFields(p_tag, true,
                                 [&](auto& p_fields)
                                 { p_fields.Integer(l_face).Integer(l_a).Integer(l_b).Integer(l_c); }))
            {
                return;
            }
            // Kept once for the three reports below, which all concern this line.
            const uint64_t l_line = m_pFile->GetLineNumber();
            int64_t l_outside = 0;
            // The order matters: the face number must be valid before m_faceLines is read with it,
            // and the entry must not be NoFace before it is used as an index into the group.
            if (!InRange(l_face, m_faceLines.size()))
            {
                _lineFault(l_line, OutOfRange(p_tag, "face", l_face));
            }
            else if (m_faceLines[size_t(l_face)] == NoFace)
            {
                _lineFault(l_line,
                           Text(p_tag) + " skipped: face " + std::to_string(l_face) + " was not made");
            }
            else if (!AllInRange({l_a, l_b, l_c}, m_texVertices.size(), l_outside))
            {
                _lineFault(l_line, OutOfRange(p_tag, "texture vertex", l_outside));
            }
            else
            {
                // The number in the file leads to the face through m_faceLines: with the entries
                // 0, NoFace, 1, face 2 of the file is face 1 of the group.
                Face& l_target = *l_group.faces[m_faceLines[size_t(l_face)]];
                const std::array<float, 2>& l_uvA = m_texVertices[size_t(l_a)];
                const std::array<float, 2>& l_uvB = m_texVertices[size_t(l_b)];
                const std::array<float, 2>& l_uvC = m_texVertices[size_t(l_c)];
                l_target.SetTexCoordV1(l_uvA[0], l_uvA[1]);
                l_target.SetTexCoordV2(l_uvB[0], l_uvB[1]);
                l_target.SetTexCoordV3(l_uvC[0], l_uvC[1]);
            }
        });
}

// The camera is made at the first *NODE_NAME, so a transform or settings that come earlier are
// skipped. The first transform goes through _readNodeInfos, which also makes a scene node with the
// camera's name, and the camera is then turned and moved by that node's values.
void AseImporter::_readCameraInfos(uint64_t p_line)
{
    Camera* l_pCamera = nullptr;
    String l_name;
    bool l_bNamed = false;
    bool l_bPlaced = false;
    _readBlockWords(p_line,
                    [&](std::string_view p_tag)
                    {
                        if (p_tag == "*NODE_NAME"sv)
                        {
                            const String l_read = _retrieveString();
                            // The block's first name is the camera's: its animation block names it again.
                            if (!l_bNamed)
                            {
                                // Set as soon as a name is read, even an empty one, so that a
                                // later name cannot make a second camera.
                                l_bNamed = true;
                                l_name = l_read;
                                l_pCamera = m_pScene->CreateCamera(l_name, 800, 600, Viewport::e3DView);
                            }
                        }
                        else if (p_tag == "*NODE_TM"sv)
                        {
                            const uint64_t l_line = _openBlock(p_tag);
                            // A tag without a block does not count as the first transform, so the
                            // next *NODE_TM can still place the camera.
                            if (l_line == 0)
                            {
                                return;
                            }
                            // The first transform is the camera's own; the one after it places the camera's
                            // target, which must not move the camera again.
                            if (l_bPlaced || l_pCamera == nullptr)
                            {
                                l_bPlaced = true;
                                _skipBlockWords(l_line);
                                return;
                            }
                            l_bPlaced = true;
                            const NodePtr l_pNode = _readNodeInfos(l_name, l_line);
                            l_pCamera->Rotate(l_pNode->GetOrientation());
                            l_pCamera->Translate(l_pNode->GetDerivedPosition());
                        }
                        else if (p_tag == "*CAMERA_SETTINGS"sv)
                        {
                            if (const uint64_t l_line = _openBlock(p_tag))
                            {
                                // Without a camera the settings are read and dropped, which keeps
                                // the braces in step.
                                l_pCamera == nullptr ? _skipBlockWords(l_line)
                                                     : _readCameraSettings(*l_pCamera, l_line);
                            }
                        }
                        else if (p_tag == "*CAMERAOBJECT"sv)
                        {
                            _readNested(Text(p_tag),
                                        [this]
                                        {
                                            if (const uint64_t l_line = _openBlock("*CAMERAOBJECT"))
                                            {
                                                _readCameraInfos(l_line);
                                            }
                                        });
                        }
                    });
}

// The viewport is dereferenced at once, so the camera passed in must have one.
void AseImporter::_readCameraSettings(Camera& p_camera, uint64_t p_line)
{
    Viewport& l_viewport = *p_camera.GetViewport();
    _readBlockWords(p_line,
                    [&](std::string_view p_tag)
                    {
                        float l_value = 0.0f;
                        if (p_tag == "*CAMERA_NEAR"sv)
                        {
                            if (_retrieveNumbers(p_tag, &l_value, 1))
                            {
                                l_viewport.SetNearView(l_value);
                            }
                        }
                        else if (p_tag == "*CAMERA_FAR"sv)
                        {
                            if (_retrieveNumbers(p_tag, &l_value, 1))
                            {
                                l_viewport.SetFarView(l_value);
                            }
                        }
                        else if (p_tag == "*CAMERA_FOV"sv)
                        {
                            if (_retrieveNumbers(p_tag, &l_value, 1))
                            {
                                // A value of 0.785398 radians becomes about 45 degrees.
                                l_viewport.SetFOVY(l_value * DegreesPerRadian);
                            }
                        }
                    });
}

// Limits recursion, since each nested block adds several calls to the stack. m_uiNesting counts
// materials, objects and cameras together; once it stands at 32, p_read is not called and the
// brace stays unread, so the _readBlockWords of the caller counts it and finds its match.
template <typename Read>
void AseImporter::_readNested(const String& p_tag, Read p_read)
{
    if (m_uiNesting >= MaxNesting)
    {
        _lineFault(m_pFile->GetLineNumber(),
                   p_tag + " read as a block of unknown tags: blocks are nested too deep");
        return;
    }
    ++m_uiNesting;
    p_read();
    --m_uiNesting;
}

// Brings m_rest to the next word, passing over blank lines. After true m_rest is not empty, so its
// first character may be read; after false the file has no more words. A call that moves to
// another line ends the life of views into the former one.
bool AseImporter::_seekWord()
{
    for (;;)
    {
        m_rest = WithoutLeadingBlanks(m_rest);
        if (!m_rest.empty())
        {
            return true;
        }
        if (!m_pFile->ReadLine(m_rest))
        {
            return false;
        }
    }
}

// The word is a view into the current line. Copy it with Text before reading on if it is needed
// later.
bool AseImporter::_nextWord(std::string_view& p_word)
{
    if (!_seekWord())
    {
        return false;
    }
    p_word = NextWord(m_rest);
    return true;
}

// Takes the brace that must follow a tag, on the same line or a later one, and returns the line of
// the tag so that an unclosed block can be reported by its start. When another word follows, that
// word stays unread and is handled by the caller's loop.
uint64_t AseImporter::_openBlock(std::string_view p_tag)
{
    // Taken before _seekWord, which may move on to a later line.
    const uint64_t l_line = m_pFile->GetLineNumber();
    // The next word may be on a later line, which the tag's view does not outlive.
    const String l_tag = Text(p_tag);
    if (!_seekWord())
    {
        _fileEnds(l_line);
        return 0;
    }
    if (!OpensBlock(m_rest))
    {
        _lineFault(l_line, l_tag + " skipped: no block follows it");
        return 0;
    }
    m_rest.remove_prefix(1);
    return l_line;
}

// Expects the opening brace to be taken already and returns after the brace that closes the block.
// p_onTag may read further, even a whole sub-block with both its braces. What it leaves is counted
// here: for "{ *TAG 1 } }" the depth goes to 1, back to 0, and the last brace ends the block.
template <typename OnTag>
void AseImporter::_readBlockWords(uint64_t p_line, OnTag p_onTag)
{
    // The depth of the sub-blocks that p_onTag did not read, whose braces must match.
    uint64_t l_depth = 0;
    std::string_view l_word;
    while (_nextWord(l_word))
    {
        if (l_word == "}"sv)
        {
            if (l_depth == 0)
            {
                return;
            }
            --l_depth;
        }
        else if (l_word == "{"sv)
        {
            ++l_depth;
        }
        else if (l_word[0] == '"')
        {
            _skipQuoted(l_word);
        }
        else
        {
            // Values left on a line and the words of unread sub-blocks arrive here as well, at
            // whatever depth, so p_onTag has to ignore words it does not know.
            p_onTag(l_word);
        }
    }
    // Reached only when the words ran out before the closing brace.
    _fileEnds(p_line);
}

void AseImporter::_skipBlockWords(uint64_t p_line)
{
    // The empty callback opens nothing, so the sub-blocks are all left to the brace count.
    _readBlockWords(p_line, [](std::string_view) {});
}

// For a tag whose brace is still to come; once _openBlock has taken the brace, _skipBlockWords is
// the one to call.
void AseImporter::_skipBlock(std::string_view p_tag)
{
    if (const uint64_t l_line = _openBlock(p_tag))
    {
        _skipBlockWords(l_line);
    }
}

void AseImporter::_skipIndexWord()
{
    // "*MATERIAL 0 {": a word before the brace, on the tag's line.
    m_rest = WithoutLeadingBlanks(m_rest);
    // With "*MATERIAL {" the brace is already next and nothing is taken. An empty rest means that
    // the brace may be on the next line, where _openBlock looks for it.
    if (!m_rest.empty() && !OpensBlock(m_rest))
    {
        NextWord(m_rest);
    }
}

// p_word is already taken and begins with a quote. A word like "wall" with both quotes needs
// nothing more. For "old wall" the word is only "old, and the rest is dropped up to and including
// the closing quote, or to the end of the line when there is none.
void AseImporter::_skipQuoted(std::string_view p_word)
{
    // A brace within quotes is text, not a block.
    if (p_word.size() > 1 && p_word.find('"', 1) != std::string_view::npos)
    {
        return;
    }
    const size_t l_end = m_rest.find('"');
    m_rest = l_end == std::string_view::npos ? std::string_view() : m_rest.substr(l_end + 1);
}

// Blocks that are open inside each other all reach the end of the file, the innermost first. The
// flag lets that one report and keeps the outer ones silent.
void AseImporter::_fileEnds(uint64_t p_line)
{
    if (!m_bEnded)
    {
        m_bEnded = true;
        _logFault("the file ends inside the block that line " + std::to_string(p_line) + " opens");
    }
}

// Uses up the line and returns the text between its first and last quote, so quotes inside the
// text are kept. Without quotes the rest of the line is returned, and a single quote gives an
// empty string.
String AseImporter::_retrieveString()
{
    const std::string_view l_rest = m_rest;
    m_rest = std::string_view();
    const size_t l_first = l_rest.find('"');
    if (l_first == std::string_view::npos)
    {
        return Text(l_rest);
    }
    const size_t l_last = l_rest.rfind('"');
    return l_last == l_first ? String() : Text(l_rest.substr(l_first + 1, l_last - l_first - 1));
}

// Runs p_read on a copy of m_rest and moves on only when all fields converted. p_bWholeLine drops
// whatever follows them; otherwise it stays for the next word, as when a brace comes after a
// number. After false some outputs may already be written, so callers use them only after true.
template <typename Read>
bool AseImporter::_retrieveFields(std::string_view p_tag, bool p_bWholeLine, Read p_read)
{
    LineFields l_fields(m_rest);
    p_read(l_fields);
    if (!l_fields.Ok())
    {
        // Drops the rest of the line, whose fields would otherwise come back as words of the
        // block.
        m_rest = std::string_view();
        _lineFault(m_pFile->GetLineNumber(), Text(p_tag) + " skipped: its fields do not all convert");
        return false;
    }
    m_rest = p_bWholeLine ? std::string_view() : l_fields.Rest();
    return true;
}

// p_values must have room for p_count floats. Further text on the line is left unread.
bool AseImporter::_retrieveNumbers(std::string_view p_tag, float* p_values, size_t p_count)
{
    return _retrieveFields(p_tag, false,
                           [&](auto& p_fields)
                           {
                               for (size_t l_index = 0; l_index < p_count; ++l_index)
                               {
                                   p_fields.Float(p_values[l_index]);
                               }
                           });
}

// Looks up the number that _readAseFile gave the material, so the material has to come earlier in
// the file than the reference. A number that does not convert or is not in the map is logged and
// gives null.
AseImporter::MaterialPtr AseImporter::_materialOf(std::string_view p_tag)
{
    int64_t l_index = 0;
    if (!_retrieveFields(p_tag, false, [&](auto& p_fields) { p_fields.Integer(l_index); }))
    {
        return MaterialPtr();
    }
    // Checked before the cast, which would wrap: with 32-bit unsigned, 4294967296 would turn into
    // 0 and find another material.
    const auto l_it = InRange(l_index, std::numeric_limits<unsigned int>::max())
                          ? m_materials.find(static_cast<unsigned int>(l_index))
                          : m_materials.end();
    if (l_it == m_materials.end())
    {
        _lineFault(m_pFile->GetLineNumber(), OutOfRange(p_tag, "material", l_index));
        return MaterialPtr();
    }
    return l_it->second;
}
} // namespace Velmor3D
