/*
 * Imports the first frame of an MD2 model as a mesh, with one new submesh for its geometry and one
 * material for its skin. _readMD2Data reads the header, has _checkSections compare its counts and
 * offsets with the file, and then fills the texture coordinate, triangle and vertex members.
 * _convertDataStructures turns those members into vertices and faces, so it must run after a
 * successful read. A section that does not fit ends the import, while a triangle with a bad index
 * is skipped by itself.
 */
#include "BinaryModelFile.h"
#include "SkinMaterial.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/Md2Importer.h>

#include <algorithm>
#include <string>

using Velmor::String;

namespace Velmor3D
{
namespace
{
constexpr int32_t Md2Version = 8;
// Record sizes are in bytes as stored in the file. They are 64 bits wide so that a product with a
// 32-bit count is worked out in 64 bits.
constexpr int64_t SkinSize = 64;
// Two 16-bit values, the texel's column and row.
constexpr int64_t TexCoordSize = 4;
// Six 16-bit indices: three of vertices, then three of texture coordinates.
constexpr int64_t TriangleSize = 12;
// The scale and the translation, three floats each, then the 16-byte name.
constexpr int64_t FrameHeaderSize = 40;
// One byte for each of the three axes and a fourth byte that the import does not use.
constexpr int64_t FrameVertexSize = 4;
// The frame buffer of the format's first reader: no frame is larger.
constexpr int64_t MaxFrameSize = 8320;

using Header = Md2Importer::Md2Header;
// The header is read by walking this list, so the order here must be the order in the file.
constexpr int32_t Header::*HeaderFields[] = {
    &Header::m_identifier,       &Header::m_version,         &Header::m_skinWidth,
    &Header::m_skinHeight,       &Header::m_frameSize,       &Header::m_nbSkins,
    &Header::m_nbVertices,       &Header::m_nbTexCoords,     &Header::m_nbTriangles,
    &Header::m_nbGlCommands,     &Header::m_nbFrames,        &Header::m_skinsOffset,
    &Header::m_texCoordsOffset,  &Header::m_trianglesOffset, &Header::m_framesOffset,
    &Header::m_glCommandsOffset, &Header::m_endOffset,
};
// 17 fields of 4 bytes make 68. This catches a field that is missing or added, but not two that
// are swapped.
static_assert(std::size(HeaderFields) * sizeof(int32_t) == 68, "the MD2 header is 68 bytes");

// A section of the file that the header places: count records from its offset.
struct Section
{
    const char* m_name;
    int32_t m_count;
    int32_t m_offset;
    int64_t m_recordSize;
};
} // namespace

Md2Importer::Md2Importer(const String& p_texture) : ExternalImporter("Md2Importer"), m_texture(p_texture) {}

Md2Importer::~Md2Importer() = default;

// The conditions run from left to right: the file is read only after _startImport has accepted its
// open state. The mesh and its material share the base name.
bool Md2Importer::_import()
{
    BinaryModelFile l_file(m_strFileName);
    // All of the file is read before anything is made: a file that fails makes nothing, and leaves a mesh
    // of its name made before alone.
    if (!_startImport(l_file.IsOpen()) || !_readMD2Data(l_file))
    {
        return false;
    }
    const String l_baseName = _baseName();
    const MeshPtr l_pMesh = _takeMesh(l_baseName);
    _convertDataStructures(*l_pMesh);
    const MaterialPtr l_pMaterial = _createMaterial(l_baseName);
    for (unsigned int l_index = 0; l_index < l_pMesh->GetNbSubmeshes(); ++l_index)
    {
        l_pMesh->GetSubmesh(l_index)->SetMaterial(l_pMaterial);
    }
    MaterialManager::SetToInitialise(l_pMaterial);
    _finishMesh(*l_pMesh);
    _addGeometry(l_pMesh);
    return true;
}

// Fills the members that the conversion uses. After the first failed read the remaining header
// fields are not read, and l_whole stays false.
bool Md2Importer::_readMD2Data(BinaryModelFile& p_file)
{
    bool l_whole = true;
    for (int32_t Header::*l_field : HeaderFields)
    {
        l_whole = l_whole && p_file.Read(m_header.*l_field);
    }
    // The version is judged before the length, so a file with another version gets this message
    // even when its header is also cut short.
    if (m_header.m_version != Md2Version)
    {
        Log::LogMessage("Invalid file format (Version not 8): " + m_strFileName);
        return false;
    }
    if (!l_whole)
    {
        _logFault("the header is cut short");
        return false;
    }
    // This has to pass before the reads below, which size their arrays by the header's counts and
    // seek to its offsets.
    if (!_checkSections(p_file))
    {
        return false;
    }
    // A section with a count of 0 or less is passed over, so its offset is never used. ReadArray
    // counts single values, not records: 10 triangles are 60 indices and 10 texture coordinates
    // are 20 values.
    const bool l_read = (m_header.m_nbTexCoords <= 0 ||
                         (p_file.SeekTo(m_header.m_texCoordsOffset) &&
                          p_file.ReadArray(m_texCoords, 2 * int64_t(m_header.m_nbTexCoords)))) &&
                        (m_header.m_nbTriangles <= 0 ||
                         (p_file.SeekTo(m_header.m_trianglesOffset) &&
                          p_file.ReadArray(m_triangles, 6 * int64_t(m_header.m_nbTriangles)))) &&
                        (m_header.m_nbFrames <= 0 || _readFirstFrame(p_file));
    if (!l_read)
    {
        _logFault("the file cannot be read");
    }
    return l_read;
}

bool Md2Importer::_checkSections(const BinaryModelFile& p_file) const
{
    if (m_header.m_nbFrames > 0)
    {
        const int64_t l_vertices = std::max(m_header.m_nbVertices, 0);
        // A frame must hold its header and its vertices: 100 vertices need at least 40 + 4 * 100 =
        // 440 bytes. A negative vertex count is taken as 0.
        if (m_header.m_frameSize < FrameHeaderSize + FrameVertexSize * l_vertices)
        {
            _logFault("the frame size " + std::to_string(m_header.m_frameSize) + " is too small for " +
                      std::to_string(l_vertices) + " vertices");
            return false;
        }
        // Together with the test above this limits a model with frames to (8320 - 40) / 4 = 2070
        // vertices.
        if (m_header.m_frameSize > MaxFrameSize)
        {
            _logFault("the frame size " + std::to_string(m_header.m_frameSize) + " is larger than the " +
                      std::to_string(MaxFrameSize) + " bytes of a frame");
            return false;
        }
    }
    // The skins are checked though they are not read, and so is the whole run of frames though
    // just the first is used. A file cut off in a later frame is therefore refused.
    const Section l_sections[] = {
        {"skins", m_header.m_nbSkins, m_header.m_skinsOffset, SkinSize},
        {"texture coordinates", m_header.m_nbTexCoords, m_header.m_texCoordsOffset, TexCoordSize},
        {"triangles", m_header.m_nbTriangles, m_header.m_trianglesOffset, TriangleSize},
        {"frames", m_header.m_nbFrames, m_header.m_framesOffset, m_header.m_frameSize},
    };
    for (const Section& l_section : l_sections)
    {
        // A count of 0 or less has no section.
        if (l_section.m_count > 0 &&
            !p_file.Holds(l_section.m_offset, l_section.m_count, l_section.m_recordSize))
        {
            _logFault(
                p_file.FitFault(l_section.m_count, l_section.m_name, std::to_string(l_section.m_offset)));
            return false;
        }
    }
    return true;
}

// Works on local values until the last read has succeeded, so a failed read adds nothing to
// m_vertices.
bool Md2Importer::_readFirstFrame(BinaryModelFile& p_file)
{
    float l_scale[3] = {};
    float l_translation[3] = {};
    std::vector<uint8_t> l_vertices;
    bool l_read = p_file.SeekTo(m_header.m_framesOffset);
    for (float& l_value : l_scale)
    {
        l_read = l_read && p_file.Read(l_value);
    }
    for (float& l_value : l_translation)
    {
        l_read = l_read && p_file.Read(l_value);
    }
    // The six floats take 24 bytes and the vertices start at byte 40, so this seek jumps over the
    // 16-byte name.
    l_read = l_read && p_file.SeekTo(int64_t(m_header.m_framesOffset) + FrameHeaderSize) &&
             p_file.ReadArray(l_vertices, FrameVertexSize * std::max(m_header.m_nbVertices, 0));
    if (!l_read)
    {
        return false;
    }
    m_vertices.reserve(l_vertices.size() / FrameVertexSize);
    // Coordinates (1, 2, 3) in the file are stored as (1, 3, -2). This is a quarter turn about x
    // and not a mirroring, so the triangles keep their winding.
    for (size_t l_at = 0; l_at < l_vertices.size(); l_at += FrameVertexSize)
    {
        float l_xyz[3];
        for (size_t l_axis = 0; l_axis < 3; ++l_axis)
        {
            // Each byte is a step on the frame's own scale: with scale 0.5 and translation -64,
            // byte 128 gives 0 and byte 255 gives 63.5.
            l_xyz[l_axis] = float(l_vertices[l_at + l_axis]) * l_scale[l_axis] + l_translation[l_axis];
        }
        // The file's z is the engine's up axis.
        m_vertices.push_back({l_xyz[0], l_xyz[2], -l_xyz[1]});
    }
    return true;
}

// The vertices are added before the faces, which refer to them by index.
void Md2Importer::_convertDataStructures(Mesh& p_mesh)
{
    const SubmeshPtr l_pSubmesh = _newSubmesh(p_mesh, 1);
    for (const std::array<float, 3>& l_xyz : m_vertices)
    {
        l_pSubmesh->AddVertex(l_xyz[0], l_xyz[1], l_xyz[2]);
    }
    // Reported here, once for the model, because _texCoord runs for each corner and would repeat
    // the message.
    if (!m_texCoords.empty() && (m_header.m_skinWidth == 0 || m_header.m_skinHeight == 0))
    {
        _logFault("the skin is " + std::to_string(m_header.m_skinWidth) + " x " +
                  std::to_string(m_header.m_skinHeight) + " texels: the texture coordinates are (0, 0)");
    }
    for (size_t l_triangle = 0; l_triangle < m_triangles.size() / 6; ++l_triangle)
    {
        if (!_checkTriangle(l_triangle))
        {
            continue;
        }
        // Indices 0 to 2 are the corners' vertices, and 3 to 5 their texture coordinates in the
        // same order. _checkTriangle has ruled out negative ones, which the unsigned casts below
        // would turn into huge indices.
        const int16_t* l_indices = &m_triangles[6 * l_triangle];
        const Submesh::FacePtr l_pFace =
            l_pSubmesh->AddFace(unsigned(l_indices[0]), unsigned(l_indices[1]), unsigned(l_indices[2]), 0);
        l_pFace->SetTexCoordV1(_texCoord(l_indices[3]));
        l_pFace->SetTexCoordV2(_texCoord(l_indices[4]));
        l_pFace->SetTexCoordV3(_texCoord(l_indices[5]));
    }
}

// Turns texels into fractions of the skin and flips the vertical axis: on a skin of 256 x 128,
// texel (64, 32) becomes (0.25, 0.75). The index must have passed _checkTriangle, since it is not
// tested again here.
Md2Importer::TexCoord Md2Importer::_texCoord(int16_t p_index) const
{
    // A skin of no texels has no coordinates to divide by.
    if (m_header.m_skinWidth == 0 || m_header.m_skinHeight == 0)
    {
        return TexCoord(0.0f, 0.0f);
    }
    const size_t l_at = 2 * size_t(p_index);
    return TexCoord(float(m_texCoords[l_at]) / float(m_header.m_skinWidth),
                    1.0f - float(m_texCoords[l_at + 1]) / float(m_header.m_skinHeight));
}

// Tests the six indices up to the first bad one and returns true when none is bad. In a model
// without texture coordinates l_count is 0 for the last three, so its triangles are skipped.
bool Md2Importer::_checkTriangle(size_t p_triangle)
{
    const int16_t* l_indices = &m_triangles[6 * p_triangle];
    String l_fault;
    for (size_t l_corner = 0; l_corner < 6 && l_fault.empty(); ++l_corner)
    {
        const bool l_vertex = l_corner < 3;
        const size_t l_count = l_vertex ? m_vertices.size() : m_texCoords.size() / 2;
        if (l_indices[l_corner] < 0 || size_t(l_indices[l_corner]) >= l_count)
        {
            l_fault = String(l_vertex ? "vertex" : "texture coordinate") + " index " +
                      std::to_string(l_indices[l_corner]) + " is out of range";
        }
    }
    // _countLineFault is asked for bad triangles alone, and its answer decides about the message,
    // not about the skipping.
    if (!l_fault.empty() && _countLineFault())
    {
        _logFault("triangle " + std::to_string(p_triangle) + " skipped: " + l_fault);
    }
    return l_fault.empty();
}

Md2Importer::MaterialPtr Md2Importer::_createMaterial(const String& p_name) const
{
    const MaterialPtr l_pMaterial = MaterialManager::CreateMaterial(p_name, 1);
    const PassPtr l_pPass = _firstPass(l_pMaterial);
    // A material without a first pass is returned as it is, with no colours and no texture unit
    // set here.
    if (!l_pPass.null())
    {
        SkinMaterial::SetColours(*l_pPass);
        l_pPass->SetShininess(64.0f);
        // The picture's name is used as it is given, not looked for beside the model.
        l_pPass->AddTextureUnit(SkinMaterial::FindTexture({m_texture}));
    }
    return l_pMaterial;
}
} // namespace Velmor3D
