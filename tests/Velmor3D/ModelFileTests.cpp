/*
 * Imports small OBJ, PLY, ASE and 3DS fixtures and compares the scene, the mesh and material
 * managers and the log with two tables of expectations. ModelFile takes a row of g_modelCases,
 * imports its file, checks the result and the logged faults, then either checks that nothing was
 * left behind or walks from the geometry to its mesh, submeshes and single corners.
 * MaterialLibrary takes a row of g_materialCases and checks the colours of one material of an
 * imported file. ImportEngine supplies the scene and the helpers, and the import must come before
 * any look at the log or the managers.
 */
#include "ImportEngine.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/scene/MaterialManager.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

using Velmor3D::MaterialManager;
using Velmor3D::MeshManager;

namespace
{
// Compared with the submesh at the same index of the mesh, so the order of these entries in a row
// matters as much as their values.
struct SubmeshExpectation
{
    // Texture coordinates do not multiply vertices: obj/shared-corners.obj expects 4 for two
    // triangles, although the position (1, 0, 0) comes with (1, 0) in one face and (0.5, 0) in the
    // other.
    unsigned int m_vertices;
    // Counts triangles: the 14 vertices of obj/long-polygon.obj give 14 - 2 = 12. 0 is a valid
    // count, as for ply/point-cloud.ply.
    unsigned int m_faces;
    // A submesh without a face still expects one group, as the 0 faces and 1 group of
    // ply/point-cloud.ply show.
    unsigned int m_smoothGroups;
    // The fallback name differs by format in the rows: OBJ and PLY submeshes take the name of the
    // geometry, such as missing-mtl for obj/missing-mtl.obj, while ASE and 3DS ones take
    // DefaultMaterial.
    const char* m_material;
};

// A corner of a face of a submesh, faces counted in the order of the groups.
struct CornerExpectation
{
    // Must be below the number of submeshes of the same row, because the test uses it as an index
    // without a check of its own.
    unsigned int m_submesh;
    // Runs on from one smoothing group to the next within the submesh. The test stops if it is not
    // below the number of faces.
    unsigned int m_face;
    // 0, 1 or 2, as faces are triangles.
    unsigned int m_corner;
    // Compared axis by axis within a few float steps. That is tight enough for
    // obj/near-positions.obj, where 0.0000002 must not have been merged with 0, and equal
    // infinities match, which obj/not-finite.obj needs.
    float m_position[3];
    // (0, 0) is also what a corner without texture coordinates expects, as in obj/triangle.obj, so
    // such a row cannot tell a missing pair from a stored (0, 0).
    float m_texCoord[2];
};

// One import and what it must leave. It is filled as an aggregate, so the values in a row follow
// the order of the fields, and a row that stops early leaves m_geometry null.
struct ModelCase
{
    // Under the fixtures' folder; the geometry, its node and its mesh are named after it.
    const char* m_file;
    // What Import returns. Faults alone do not make it false: ply/face-faults.ply logs four
    // skipped faces and still imports its one good face. When it is false, the submeshes and
    // corners are not looked at.
    bool m_imported;
    // The complete list, so an extra submesh fails the case. With true and an empty list, as for
    // obj/mtl-keywords.obj, the geometry and its mesh must still exist, without a submesh.
    std::vector<SubmeshExpectation> m_submeshes;
    // A selection: corners that are not listed are not checked, and an empty list leaves positions
    // and texture coordinates to other rows.
    std::vector<CornerExpectation> m_corners;
    std::vector<std::string> m_faults;
    // The geometry, its node and its mesh, when they are not named after the file.
    const char* m_geometry = nullptr;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// ModelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModelCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_file;
}

// Letters and digits of p_text, anything else as '_'.
std::string TestName(std::string p_text)
{
    // p_text was passed by value, so the caller's string keeps its characters while this copy is
    // rewritten.
    for (char& l_char : p_text)
    {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        // GoogleTest accepts only letters, digits and underscores in a parameter name:
        // obj/3dsmax-style.obj becomes obj_3dsmax_style_obj.
        l_char = std::isalnum(static_cast<unsigned char>(l_char)) ? l_char : '_';
    }
    return p_text;
}

// Strips the folder and the extension: 3ds/version-4.3ds gives version-4, the name under which the
// test looks for the geometry, its node and its mesh.
std::string BaseName(const std::string& p_file)
{
    // Cuts at the first slash, so a fixture has to lie directly in the folder of its format.
    // Without a slash, find gives npos, npos + 1 wraps to 0 and the whole text is kept.
    const std::string l_name = p_file.substr(p_file.find('/') + 1);
    // Cuts at the last dot, so earlier dots stay in the name. Without a dot, the length is npos
    // and nothing is cut.
    return l_name.substr(0, l_name.rfind('.'));
}

// Lets a row expect a coordinate that is not finite, as obj/not-finite.obj does with both signs.
constexpr float Infinity = std::numeric_limits<float>::infinity();

const ModelCase g_modelCases[] = {
    {"obj/triangle.obj",
     true,
     {{3, 1, 1, "triangle"}},
     {{0, 0, 0, {1, 0, 0}, {0, 0}}, {0, 0, 1, {0, 0, 0}, {0, 0}}, {0, 0, 2, {0, 1, 0}, {0, 0}}},
     {}},
    {"obj/long-polygon.obj",
     true,
     {{14, 12, 1, "long-polygon"}},
     {{0, 0, 0, {1, 1, 0}, {0, 0}},
      {0, 0, 2, {13, 169, 0}, {0, 0}},
      {0, 11, 0, {12, 144, 0}, {0, 0}},
      {0, 11, 1, {11, 121, 0}, {0, 0}},
      {0, 11, 2, {13, 169, 0}, {0, 0}}},
     {}},
    {"obj/relative-indices.obj",
     true,
     {{6, 2, 1, "relative-indices"}},
     {{0, 0, 0, {1, 0, 0}, {1, 0}},
      {0, 1, 0, {6, 5, 5}, {0.75f, 0.5f}},
      {0, 1, 1, {5, 5, 5}, {0.5f, 0.5f}},
      {0, 1, 2, {5, 6, 5}, {0.5f, 0.75f}}},
     {}},
    {"obj/forward-reference.obj", true, {{3, 1, 1, "forward-reference"}}, {{0, 0, 0, {0, 0, 1}, {0, 0}}}, {}},
    {"obj/index-zero.obj",
     true,
     {{3, 1, 1, "index-zero"}},
     {},
     {"ObjImporter::_import - <file> line 4 - face skipped: vertex index 0 is out of range"}},
    {"obj/index-out-of-range.obj",
     true,
     {{3, 1, 1, "index-out-of-range"}},
     {},
     {"ObjImporter::_import - <file> line 5 - face skipped: vertex index 9 is out of range",
      "ObjImporter::_import - <file> line 6 - face skipped: texture index 7 is out of range",
      "ObjImporter::_import - <file> line 7 - face skipped: vertex index -4 is out of range"}},
    {"obj/shared-corners.obj",
     true,
     {{4, 2, 1, "shared-corners"}},
     {{0, 0, 0, {1, 0, 0}, {1, 0}},
      {0, 1, 0, {1, 1, 0}, {1, 1}},
      {0, 1, 1, {1, 0, 0}, {0.5f, 0}},
      {0, 1, 2, {0, 1, 0}, {0.5f, 1}}},
     {}},
    {"obj/near-positions.obj",
     true,
     {{4, 2, 1, "near-positions"}},
     {{0, 0, 0, {0, 0, 0}, {0, 0}},
      {0, 1, 0, {0, 1, 0}, {0, 0}},
      {0, 1, 1, {0.0000002f, 0, 0}, {0, 0}},
      {0, 1, 2, {1, 1, 1}, {0, 0}}},
     {}},
    {"obj/smoothing-keys-per-group.obj", true, {{3, 1, 1, "Red"}, {3, 1, 1, "Blue"}}, {}, {}},
    {"obj/usemtl-before-faces.obj",
     true,
     {{4, 2, 1, "Green"}},
     {{0, 0, 0, {1, 0, 1}, {0, 0}}, {0, 0, 1, {-1, 0, 1}, {0, 0}}, {0, 0, 2, {-1, 0, -1}, {0, 0}}},
     {}},
    {"obj/material-names-with-spaces.obj", true, {{3, 1, 1, "Dark Red Paint"}}, {}, {}},
    {"obj/missing-mtl.obj",
     true,
     {{3, 1, 1, "missing-mtl"}},
     {},
     {"ObjImporter::_import - <file> - the material library nowhere.mtl cannot be opened"}},
    {"obj/tabs.obj",
     true,
     {{3, 1, 1, "tabs"}},
     {{0, 0, 0, {1, 0, 0}, {0, 0}}, {0, 0, 2, {0, 1, 0}, {0, 0}}},
     {}},
    {"obj/3dsmax-style.obj",
     true,
     {{4, 2, 1, "wire_028089177"}},
     {{0, 0, 0, {1, 0, 1}, {1, 0}}, {0, 0, 1, {-1, 0, 1}, {0, 0}}, {0, 0, 2, {-1, 0, -1}, {0, 1}}},
     {}},
    {"obj/blender-style.obj",
     true,
     {{8, 12, 1, "Material.001"}},
     {{0, 0, 0, {-1, 1, -1}, {0.875f, 0.5f}},
      {0, 0, 1, {1, 1, -1}, {0.625f, 0.5f}},
      {0, 0, 2, {1, 1, 1}, {0.625f, 0.75f}}},
     {}},
    {"obj/normal-without-texture.obj",
     true,
     {{3, 2, 1, "normal-without-texture"}},
     {{0, 0, 0, {1, 0, 0}, {0, 0}}, {0, 1, 0, {1, 0, 0}, {0.5f, 0.5f}}},
     {}},
    {"obj/too-few-corners.obj", true, {{3, 1, 1, "too-few-corners"}}, {}, {"Too few vertices 2"}},
    {"obj/unknown-vertex-kind.obj",
     true,
     {{3, 1, 1, "unknown-vertex-kind"}},
     {},
     {"Unknown vertex info : [p]", "Unknown vertex info : [\\x01]"}},
    {"obj/group-switch.obj", true, {{4, 2, 2, "group-switch"}, {3, 1, 1, "group-switch"}}, {}, {}},
    {"obj/not-finite.obj",
     true,
     {{4, 3, 1, "not-finite"}},
     {{0, 2, 1, {Infinity, -Infinity, 0}, {0, 0}}},
     {}},
    {"obj/mtl-keywords.obj", true, {}, {}, {}},
    {"obj/not-text.obj", false, {}, {}, {"ObjImporter::_import - <file> - not a text file"}},
    {"obj/no-vertex.obj",
     false,
     {},
     {},
     {"ObjImporter::_import - <file> - not an OBJ file: it has no vertex"}},
    {"obj/absent.obj", false, {}, {}, {"ObjImporter::_import - <file> - the file cannot be opened"}},

    {"ply/triangle.ply",
     true,
     {{3, 1, 1, "triangle"}},
     {{0, 0, 0, {1, 0, 0}, {0, 0}}, {0, 0, 1, {0, 0, 0}, {0, 0}}, {0, 0, 2, {0, 1, 0}, {0, 0}}},
     {}},
    {"ply/textured.ply",
     true,
     {{3, 1, 1, "textured"}},
     {{0, 0, 0, {1, 0, 0}, {0.3f, 0.4f}},
      {0, 0, 1, {0, 0, 0}, {0.1f, 0.2f}},
      {0, 0, 2, {0, 1, 0}, {0.5f, 0.6f}}},
     {}},
    {"ply/quad-skipped.ply", true, {{4, 1, 1, "quad-skipped"}}, {}, {}},
    {"ply/header-comments.ply",
     true,
     {{3, 1, 1, "header-comments"}},
     {{0, 0, 1, {0.5f, 0.25f, 0}, {0, 0}}},
     {}},
    {"ply/blanks-and-cr-in-header.ply", true, {{3, 1, 1, "blanks-and-cr-in-header"}}, {}, {}},
    {"ply/point-cloud.ply", true, {{3, 0, 1, "point-cloud"}}, {}, {}},
    {"ply/blender-style.ply",
     true,
     {{4, 2, 1, "blender-style"}},
     {{0, 1, 0, {-1, -1, 0}, {0, 0}}, {0, 1, 1, {1, 1, 0}, {1, 1}}, {0, 1, 2, {1, -1, 0}, {1, 0}}},
     {}},
    {"ply/short-body.ply",
     true,
     {{3, 0, 1, "short-body"}},
     {},
     {"PlyImporter::_import - <file> - the header announces 5 vertices, the file holds 3",
      "PlyImporter::_import - <file> - the header announces 2 faces, the file holds 0"}},
    {"ply/face-faults.ply",
     true,
     {{3, 1, 1, "face-faults"}},
     {},
     {"PlyImporter::_import - <file> line 13 - face skipped: vertex index 7 is out of range",
      "PlyImporter::_import - <file> line 14 - face skipped: vertex index -1 is out of range",
      "PlyImporter::_import - <file> line 15 - face skipped: it has fewer than 3 vertex indices",
      "PlyImporter::_import - <file> line 16 - face skipped: its vertex count is not a number"}},
    {"ply/missing-numbers.ply",
     true,
     {{3, 1, 1, "missing-numbers"}},
     {{0, 0, 0, {1, 2, 0}, {0, 0}}},
     {"PlyImporter::_import - <file> line 11 - the vertex misses numbers, 0 is taken for them"}},
    {"ply/binary.ply", false, {}, {}, {"PlyImporter::_import - <file> - binary PLY is not read"}},
    {"ply/not-ply.ply", false, {}, {}, {"PlyImporter::_import - <file> - not a PLY file"}},
    {"ply/no-end-header.ply",
     false,
     {},
     {},
     {"PlyImporter::_import - <file> - the header does not end: no end_header line"}},
    {"ply/vertex-count-not-a-count.ply",
     false,
     {},
     {},
     {"PlyImporter::_import - <file> - the vertex count of the header is not a count"}},
    {"ply/absent.ply", false, {}, {}, {"PlyImporter::_import - <file> - the file cannot be opened"}},

    {"ase/exported.ase",
     true,
     {{4, 4, 1, "Sand"}},
     {{0, 0, 0, {0, 0, 0}, {0, 0}},
      {0, 0, 1, {0, 2, 0}, {0.5f, 1}},
      {0, 0, 2, {2, 0, 0}, {1, 0}},
      {0, 3, 0, {2, 0, 0}, {1, 0}},
      {0, 3, 2, {0, 0, 2}, {0, 0}}},
     {},
     "Pyramid"},
    {"ase/single-spaces.ase",
     true,
     {{4, 2, 1, "DefaultMaterial"}},
     {{0, 0, 2, {1, 1, 0}, {0, 0}}, {0, 1, 0, {0, 0, 0}, {0, 0}}, {0, 1, 2, {0, 1, 0}, {0, 0}}},
     {},
     "Quad"},
    {"ase/two-vertex-lists.ase",
     true,
     {{3, 1, 1, "DefaultMaterial"}, {4, 2, 1, "DefaultMaterial"}},
     {{1, 1, 1, {6, 1, 0}, {0, 0}}},
     {},
     "Twice"},
    {"ase/submaterials.ase", true, {{3, 1, 1, "Second"}}, {}, {}, "Box"},
    {"ase/truncated.ase",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {},
     {"AseImporter::_import - <file> line 11 - *MESH_FACE skipped: its fields do not all convert",
      "AseImporter::_import - <file> - the file ends inside the block that line 9 opens"},
     "Cut"},
    {"ase/fields-not-converted.ase",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {{0, 0, 2, {0, 1, 0}, {0, 0}}},
     {"AseImporter::_import - <file> line 4 - *TM_POS skipped: its fields do not all convert",
      "AseImporter::_import - <file> line 11 - *MESH_VERTEX skipped: its fields do not all convert",
      "AseImporter::_import - <file> line 12 - *MESH_VERTEX skipped: its fields do not all convert",
      "AseImporter::_import - <file> line 17 - *MESH_FACE skipped: its fields do not all convert",
      "AseImporter::_import - <file> line 18 - *MESH_FACE skipped: its fields do not all convert",
      "AseImporter::_import - <file> line 21 - *MESH_TVERT skipped: its fields do not all convert"},
     "Faulty"},
    {"ase/index-out-of-range.ase",
     true,
     {{3, 1, 1, "Only"}},
     {{0, 0, 0, {0, 0, 0}, {0.25f, 0.75f}}, {0, 0, 2, {0, 1, 0}, {1, 0.5f}}},
     {"AseImporter::_import - <file> line 14 - *MESH_FACE skipped: vertex index 9 is out of range",
      "AseImporter::_import - <file> line 15 - *MESH_FACE skipped: vertex index -1 is out of range",
      "AseImporter::_import - <file> line 23 - *MESH_TFACE skipped: face 1 was not made",
      "AseImporter::_import - <file> line 24 - *MESH_TFACE skipped: face index 5 is out of range",
      "AseImporter::_import - <file> line 25 - *MESH_TFACE skipped: texture vertex index 7 is out of range",
      "AseImporter::_import - <file> line 27 - *MATERIAL_REF skipped: material index 3 is out of range",
      "AseImporter::_import - <file> line 29 - *MATERIAL_REF skipped: material index 4 is out of range"},
     "Ranges"},
    {"ase/no-block.ase",
     true,
     {{3, 0, 1, "DefaultMaterial"}},
     {},
     {"AseImporter::_import - <file> line 9 - *MESH_FACE_LIST skipped: no block follows it"},
     "Open"},
    {"ase/not-ase.ase",
     false,
     {},
     {},
     {"AseImporter::_import - <file> - not an ASE file: it does not begin with a tag"}},
    {"ase/empty.ase",
     false,
     {},
     {},
     {"AseImporter::_import - <file> - not an ASE file: it does not begin with a tag"}},
    {"ase/utf16.ase", false, {}, {}, {"AseImporter::_import - <file> - not a text file"}},
    {"ase/binary.ase", false, {}, {}, {"AseImporter::_import - <file> - not a text file"}},
    {"ase/absent.ase", false, {}, {}, {"AseImporter::_import - <file> - the file cannot be opened"}},

    {"3ds/minimal.3ds",
     true,
     {{3, 1, 1, "red"}},
     {{0, 0, 0, {1, 3, -2}, {0, 0}}, {0, 0, 1, {4, 6, -5}, {0, 0}}, {0, 0, 2, {7, 9, -8}, {0, 0}}},
     {}},
    {"3ds/material-first-in-editor.3ds", true, {{3, 1, 1, "blue"}}, {}, {}},
    {"3ds/object-first-in-editor.3ds", true, {{3, 1, 1, "DefaultMaterial"}}, {}, {}},
    {"3ds/textured.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {{0, 0, 0, {1, 3, -2}, {0, 0}}, {0, 0, 1, {4, 6, -5}, {1, 0}}, {0, 0, 2, {7, 9, -8}, {0.5f, 1}}},
     {}},
    {"3ds/texcoords-after-faces.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {{0, 0, 2, {7, 9, -8}, {0, 0}}},
     {}},
    {"3ds/texcoords-not-carried.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}, {3, 1, 1, "DefaultMaterial"}},
     {{0, 0, 0, {1, 3, -2}, {0.25f, 0.5f}}, {1, 0, 0, {0, 0, 0}, {0, 0}}, {1, 0, 2, {0, 0, -1}, {0, 0}}},
     {}},
    {"3ds/texcoords-short.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {{0, 0, 1, {4, 6, -5}, {1, 0}}, {0, 0, 2, {7, 9, -8}, {0, 0}}},
     {"SMaxImporter::_import - <file> - the 2 texture coordinates of the object do not reach every corner of "
      "chunk 0x4120 at offset 96: (0, 0) is taken for the others"}},
    {"3ds/unknown-chunks.3ds", true, {{3, 1, 1, "DefaultMaterial"}}, {}, {}},
    {"3ds/version-4.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {},
     {"File version is over version 3 and may load incorrectly"}},
    {"3ds/truncated.3ds",
     true,
     {{2, 0, 1, "DefaultMaterial"}},
     {},
     {"SMaxImporter::_import - <file> - the file ends inside chunk 0x4110 at offset 28: what it holds before "
      "is kept"}},
    {"3ds/huge-count.3ds",
     true,
     {{3, 1, 1, "DefaultMaterial"}},
     {},
     {"SMaxImporter::_import - <file> - chunk 0x4110 at offset 28 announces 65535 vertices and holds 3",
      "SMaxImporter::_import - <file> - chunk 0x4120 at offset 72 announces 40000 faces and holds 1"}},
    {"3ds/chunk-longer-than-parent.3ds",
     true,
     {{0, 0, 1, "DefaultMaterial"}, {3, 1, 1, "DefaultMaterial"}},
     {},
     {"SMaxImporter::_import - <file> - chunk 0x4110 at offset 31 (5000 bytes) reaches past chunk 0x4100 at "
      "offset 25 that holds it"}},
    {"3ds/chunk-shorter-than-header.3ds",
     true,
     {{3, 0, 1, "DefaultMaterial"}, {3, 1, 1, "DefaultMaterial"}},
     {},
     {"SMaxImporter::_import - <file> - chunk 0x4120 at offset 74 is shorter than its header (2 bytes)"}},
    {"3ds/name-without-terminator.3ds",
     true,
     {{0, 0, 1, "DefaultMaterial"}, {3, 1, 1, "cut"}},
     {},
     {"SMaxImporter::_import - <file> - the name at offset 18 does not end within chunk 0x4000 at offset 12: "
      "it is cut there",
      "SMaxImporter::_import - <file> - the name at offset 65 does not end within chunk 0xA300 at offset 59: "
      "it is cut there"}},
    {"3ds/face-index-out-of-range.3ds",
     true,
     {{3, 2, 1, "DefaultMaterial"}},
     {},
     {"SMaxImporter::_import - <file> - face 1 of chunk 0x4120 at offset 72 skipped: vertex index 5 is out "
      "of range"}},
    {"3ds/deeply-nested.3ds",
     true,
     {{3, 1, 1, "deep"}},
     {},
     {"SMaxImporter::_import - <file> - chunk 0xA200 at offset 203 is skipped: chunks are nested too deep"}},
    {"3ds/not-3ds.3ds",
     false,
     {},
     {},
     {"SMaxImporter::_import - <file> - not a 3DS file: it does not begin with a main chunk"}},
    {"3ds/empty.3ds",
     false,
     {},
     {},
     {"SMaxImporter::_import - <file> - not a 3DS file: it does not begin with a main chunk"}},
    {"3ds/main-chunk-shorter-than-header.3ds",
     false,
     {},
     {},
     {"SMaxImporter::_import - <file> - not a 3DS file: its main chunk is shorter than its header"}},
    {"3ds/absent.3ds", false, {}, {}, {"SMaxImporter::_import - <file> - the file cannot be opened"}},
};

// WithParamInterface adds GetParam to a fixture that is already a GoogleTest one through
// ImportEngine. TestWithParam would bring in a second Test base.
class ModelFile : public ImportEngine, public ::testing::WithParamInterface<ModelCase>
{
};
} // namespace

// Checks from the outside in: result, log, geometry, mesh, submeshes, corners. An ASSERT stands
// where a later line would follow a null pointer or pass the end of a vector, and an EXPECT where
// the remaining checks still make sense after a failure.
TEST_P(ModelFile, ImportsWhatItHoldsAndLogsItsFaults)
{
    const ModelCase& l_case = GetParam();
    const std::string l_path = Fixture(l_case.m_file);
    // ase/exported.ase names its geometry Pyramid in its row, while ply/textured.ply is looked up
    // as textured. The null test has to come first, as a std::string cannot be built from a null
    // pointer.
    const std::string l_name = l_case.m_geometry ? l_case.m_geometry : BaseName(l_case.m_file);
    // Runs before the line that reads the faults, because the import is what logs them.
    EXPECT_EQ(Import(l_path), l_case.m_imported);
    // Checked for accepted files as well, so a fault that no row expects fails the case even when
    // the mesh is right.
    EXPECT_EQ(ImportFaults(l_path), l_case.m_faults);
    if (!l_case.m_imported)
    {
        // The managers are reached through static calls and not through the scene, so an empty
        // scene alone would not show that they are empty of this name too.
        EXPECT_FALSE(MeshManager::HasElement(l_name));
        EXPECT_FALSE(MaterialManager::HasElement(l_name));
        EXPECT_TRUE(m_pMainScene->GetNode(l_name).null());
        // Counts geometries under whatever name, which catches one left behind under a name other
        // than l_name.
        EXPECT_EQ(m_pMainScene->GetNbGeometries(), 0u);
        // A rejected file must not make the scene report a change either.
        EXPECT_FALSE(m_pMainScene->HasChanged());
        // The checks below need a geometry, which a rejected import must not have made.
        return;
    }
    const Velmor3D::Scene::GeometryPtr l_pGeometry = m_pMainScene->GetGeometry(l_name);
    ASSERT_FALSE(l_pGeometry.null());
    // The geometry has to hang from the node that bears its name. get() gives the plain pointer to
    // compare with the parent.
    EXPECT_EQ(l_pGeometry->GetParent(), m_pMainScene->GetNode(l_name).get());
    const Velmor3D::Geometry::MeshPtr l_pMesh = l_pGeometry->GetMesh();
    ASSERT_FALSE(l_pMesh.null());
    // The geometry must use the mesh registered under the same name.
    EXPECT_EQ(l_pMesh, MeshManager::GetElementByName(l_name));
    // Has to stop the test on a difference: the loop below runs to the count of the mesh but also
    // indexes the expectations, and would read past their end if the mesh had more submeshes.
    ASSERT_EQ(l_pMesh->GetNbSubmeshes(), l_case.m_submeshes.size());
    for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
    {
        const Velmor3D::Submesh& l_submesh = *l_pMesh->GetSubmesh(l_index);
        const SubmeshExpectation& l_expected = l_case.m_submeshes[l_index];
        // The index goes into each message because the same four lines serve every submesh of the
        // row.
        EXPECT_EQ(l_submesh.GetNbVertex(), l_expected.m_vertices) << "submesh " << l_index;
        EXPECT_EQ(l_submesh.GetNbFaces(), l_expected.m_faces) << "submesh " << l_index;
        EXPECT_EQ(l_submesh.GetNbSmoothGroups(), l_expected.m_smoothGroups) << "submesh " << l_index;
        EXPECT_EQ(l_submesh.GetMaterialName(), l_expected.m_material) << "submesh " << l_index;
    }
    for (const CornerExpectation& l_expected : l_case.m_corners)
    {
        // Puts the faces of the smoothing groups into one vector, which is what m_face counts in.
        // It is built anew for each corner, since successive corners may name different submeshes.
        const std::vector<Velmor3D::Submesh::FacePtr> l_faces =
            FacesOf(*l_pMesh->GetSubmesh(l_expected.m_submesh));
        // Guards the index in the next line. It also fails a row that names a corner of a face the
        // importer skipped.
        ASSERT_LT(l_expected.m_face, l_faces.size());
        // The reference points into a face that l_faces holds, so the vector has to live as long
        // as l_corner is used.
        const Velmor3D::Face::Corner& l_corner = l_faces[l_expected.m_face]->corners[l_expected.m_corner];
        // Shared by the five comparisons below, three axes and two texture coordinates, which
        // would otherwise fail with no hint of the corner.
        const std::string l_where =
            "face " + std::to_string(l_expected.m_face) + " corner " + std::to_string(l_expected.m_corner);
        for (size_t l_axis = 0; l_axis < 3; ++l_axis)
        {
            // The position is reached through a pointer while the texture coordinates sit in the
            // corner itself. This is how faces can share a vertex and still differ in texture
            // coordinates.
            EXPECT_FLOAT_EQ((*l_corner.vertex)[l_axis], l_expected.m_position[l_axis]) << l_where;
        }
        EXPECT_FLOAT_EQ(l_corner.texCoord[0], l_expected.m_texCoord[0]) << l_where;
        EXPECT_FLOAT_EQ(l_corner.texCoord[1], l_expected.m_texCoord[1]) << l_where;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ModelFile, ::testing::ValuesIn(g_modelCases),
                         [](const ::testing::TestParamInfo<ModelCase>& p_info)
                         { return TestName(p_info.param.m_file); });

namespace
{
// The first pass of a material the library describes.
struct MaterialCase
{
    // Several rows may share a file, as those of obj/transparency.obj do. Each row imports it
    // again.
    const char* m_file;
    // The name to ask MaterialManager for, and also the source of the test name, so it may appear
    // in one row only.
    const char* m_material;
    // The fourth number equals that of m_specular in each row, such as 0.5 in both for Half and
    // 0.75 in both for Quarter.
    float m_diffuse[4];
    float m_specular[4];
    float m_shininess;
};

// Prints the material as well as the file, because the file alone does not identify a row.
void PrintTo(const MaterialCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_file << " " << p_case.m_material;
}

// The numbers are compared within a few float steps, so a row needs the exact decimals the
// importer arrives at: 0.1098f would not match 28 / 255, which is about 0.109804.
const MaterialCase g_materialCases[] = {
    {"obj/mtl-keywords.obj", "Glass", {1, 0, 0, 0.5f}, {1, 1, 1, 0.5f}, 10},
    {"obj/3dsmax-style.obj", "wire_028089177", {0.1098f, 0.5333f, 0.6941f, 1}, {0.35f, 0.35f, 0.35f, 1}, 32},
    {"obj/blender-style.obj", "Material.001", {0.8f, 0.8f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 1}, 250},
    {"obj/transparency.obj", "Late", {1, 1, 1, 1}, {1, 1, 1, 1}, 50},
    {"obj/transparency.obj", "Half", {1, 0, 0, 0.5f}, {1, 1, 1, 0.5f}, 50},
    {"obj/transparency.obj", "Quarter", {0, 1, 0, 0.75f}, {1, 1, 1, 0.75f}, 50},
    {"ase/exported.ase", "Stone", {0.5f, 0.4f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}, 32},
    {"ase/exported.ase", "Sand", {0.9f, 0.8f, 0.5f, 1}, {1, 1, 1, 1}, 50},
    {"3ds/minimal.3ds", "red", {1, 0, 0, 1}, {0, 0, 0, 1}, 50},
};

// A fixture of its own because a parameterised one takes a single type of parameter, here
// MaterialCase.
class MaterialLibrary : public ImportEngine, public ::testing::WithParamInterface<MaterialCase>
{
};
} // namespace

// Goes from the file to the material by name and then to its only pass. The material is asked of
// the manager and not of a submesh, so a material that no face uses can be checked too.
TEST_P(MaterialLibrary, GivesTheFirstPassItsColours)
{
    // Without a successful import there would be no material to judge, so the test stops here.
    ASSERT_TRUE(Import(Fixture(GetParam().m_file)));
    const MaterialManager::MaterialPtr l_pMaterial = MaterialManager::GetElementByName(GetParam().m_material);
    ASSERT_FALSE(l_pMaterial.null());
    // Guards GetPass(0) and at the same time requires that the importer made one pass and no more.
    ASSERT_EQ(l_pMaterial->GetNbPasses(), 1u);
    const Velmor3D::Material::PassPtr l_pPass = l_pMaterial->GetPass(0);
    for (size_t l_index = 0; l_index < 4; ++l_index)
    {
        // Diffuse and specular have four numbers each, so one loop compares both, and the message
        // tells which number of which colour is wrong.
        EXPECT_FLOAT_EQ(l_pPass->GetDiffuse()[l_index], GetParam().m_diffuse[l_index])
            << "diffuse " << l_index;
        EXPECT_FLOAT_EQ(l_pPass->GetSpecular()[l_index], GetParam().m_specular[l_index])
            << "specular " << l_index;
    }
    EXPECT_FLOAT_EQ(l_pPass->GetShininess(), GetParam().m_shininess);
}

// The test name comes from the material alone: Material.001 becomes Material_001. Two names that
// differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Libraries, MaterialLibrary, ::testing::ValuesIn(g_materialCases),
                         [](const ::testing::TestParamInfo<MaterialCase>& p_info)
                         { return TestName(p_info.param.m_material); });
