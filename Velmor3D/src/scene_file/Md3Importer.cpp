/*
 * Imports an MD3 model as a mesh with a submesh for each surface, and gives the submeshes
 * materials from a .skin and a .shader file beside it. _readMD3Data checks the header and walks
 * the surfaces into m_surfaceData, each surface's end offset leading to the next.
 * _convertDataStructures makes the submeshes and enters them by name in m_surfaces. _loadSkin
 * looks submeshes up there and _loadShader goes by their order, so both must run after the
 * conversion. A surface that does not fit in the file ends the import, while a triangle with a bad
 * index is skipped.
 */
#include "BinaryModelFile.h"
#include "SkinMaterial.h"
#include "TextFields.h"
#include "TextLineReader.h"

#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/Md3Importer.h>
#include <VelmorUtils/Point.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

using Velmor::String;
using namespace Velmor3D::TextFields;

namespace Velmor3D
{
namespace
{
// Four characters with no closing zero, hence the comparison with memcmp and not as a string.
constexpr char Md3Identifier[4] = {'I', 'D', 'P', '3'};
constexpr int32_t Md3Version = 15;
// Also the position where the frames are taken to start.
constexpr int64_t HeaderSize = 108;
constexpr int64_t FrameSize = 56;
constexpr int64_t TagSize = 112;
// Also the distance from a surface's start to its shaders.
constexpr int64_t SurfaceHeaderSize = 108;
constexpr int64_t ShaderSize = 68;
// Three 32-bit vertex indices.
constexpr int64_t TriangleSize = 12;
// Two floats.
constexpr int64_t TexCoordSize = 8;
// Four 16-bit values: three coordinates and one that the conversion passes over.
constexpr int64_t VertexSize = 8;
// Vertex coordinates are in 64ths of a unit.
constexpr float VertexScale = 1.0f / 64.0f;

using Header = Md3Importer::Md3Header;
using MeshInfo = Md3Importer::Md3MeshInfo;

// The 32-bit fields after the name, in the file's order.
constexpr int32_t Header::*HeaderFields[] = {
    &Header::m_flags,      &Header::m_nbFrames,       &Header::m_nbTags,
    &Header::m_nbSurfaces, &Header::m_nbSkins,        &Header::m_framesOffset,
    &Header::m_tagsOffset, &Header::m_surfacesOffset, &Header::m_endOffset,
};
// 4 + 4 + 64 + 9 * 4 = 108. The sum shows a missing field, but not fields in the wrong order.
static_assert(sizeof(Header::m_identifier) + sizeof(Header::m_version) + sizeof(Header::m_name) +
                      std::size(HeaderFields) * sizeof(int32_t) ==
                  HeaderSize,
              "the MD3 header is 108 bytes");

// These follow the surface's identifier and name. ReadFields fills them in this order, so it must
// match the file.
constexpr int32_t MeshInfo::*MeshInfoFields[] = {
    &MeshInfo::m_flags,         &MeshInfo::m_nbFrames,        &MeshInfo::m_nbShaders,
    &MeshInfo::m_nbVertices,    &MeshInfo::m_nbTriangles,     &MeshInfo::m_trianglesOffset,
    &MeshInfo::m_shadersOffset, &MeshInfo::m_texCoordsOffset, &MeshInfo::m_verticesOffset,
    &MeshInfo::m_endOffset,
};
static_assert(sizeof(MeshInfo::m_identifier) + sizeof(MeshInfo::m_name) +
                      std::size(MeshInfoFields) * sizeof(int32_t) ==
                  SurfaceHeaderSize,
              "the MD3 surface header is 108 bytes");

// Serves both the file header and the surface header, with the length of the list taken from the
// array type. After a failed read the later fields are left as they were.
template <typename Record, size_t N>
bool ReadFields(BinaryModelFile& p_file, Record& p_record, int32_t Record::*const (&p_fields)[N])
{
    bool l_whole = true;
    for (int32_t Record::*l_field : p_fields)
    {
        l_whole = l_whole && p_file.Read(p_record.*l_field);
    }
    return l_whole;
}

// A name field of the file, which need not end with a zero byte.
template <size_t N>
String NameOf(const char (&p_field)[N])
{
    // strnlen stops at N, so a name that fills the whole field is taken in full without reading
    // past it.
    return String(p_field, strnlen(p_field, N));
}

// A section of a surface: count records from its offset.
struct Section
{
    const char* m_name;
    // 64 bits wide because the vertex count is a product: 100000 frames of 50000 vertices are
    // 5000000000 records, more than 32 bits hold.
    int64_t m_count;
    int64_t m_offset;
    int64_t m_recordSize;
};
} // namespace

Md3Importer::Md3Importer() : ExternalImporter("Md3Importer") {}

Md3Importer::~Md3Importer() = default;

// The import succeeds once the model itself has been read and converted: the results of the two
// side files are not looked at, so either may be absent.
bool Md3Importer::_import()
{
    BinaryModelFile l_file(m_strFileName);
    // All of the file is read before anything is made: a file that fails makes nothing.
    if (!_startImport(l_file.IsOpen()) || !_readMD3Data(l_file))
    {
        return false;
    }
    const MeshPtr l_pMesh = _takeMesh(_baseName());
    for (size_t l_index = 0; l_index < m_surfaceData.size(); ++l_index)
    {
        _convertDataStructures(*l_pMesh, m_surfaceData[l_index], l_index);
    }
    // The submeshes now have their vertices and faces, and nothing below needs the file's data, so
    // its memory is given back.
    m_surfaceData = {};
    _finishMesh(*l_pMesh);
    // The shader file's materials replace the skin file's where both name a submesh.
    // The side files are named after the model, beside it.
    const String l_sideFileBase = m_strFilePath + _baseName();
    _loadSkin(l_sideFileBase + ".skin");
    _loadShader(*l_pMesh, l_sideFileBase + ".shader");
    _addGeometry(l_pMesh);
    return true;
}

// Leaves the surfaces in m_surfaceData in the file's order, which becomes the order of the
// submeshes that _loadShader relies on.
bool Md3Importer::_readMD3Data(BinaryModelFile& p_file)
{
    const bool l_whole = p_file.Read(m_header.m_identifier) && p_file.Read(m_header.m_version) &&
                         p_file.Read(m_header.m_name) && ReadFields(p_file, m_header, HeaderFields);
    // Identifier and version are judged before the length, so a file of another kind is named as
    // such even when it is also too short.
    if (std::memcmp(m_header.m_identifier, Md3Identifier, sizeof(Md3Identifier)) != 0 ||
        m_header.m_version != Md3Version)
    {
        _logFault("not an MD3 file: it does not start with IDP3 and the version 15");
        return false;
    }
    if (!l_whole)
    {
        _logFault("the header is cut short");
        return false;
    }
    // Negative counts must be refused first: the positions below are sums of these counts and
    // would otherwise move backwards.
    if (m_header.m_nbFrames < 0 || m_header.m_nbTags < 0 || m_header.m_nbSurfaces < 0)
    {
        _logFault("the header's frame, tag or surface count is negative");
        return false;
    }
    // The frames and the tags are not used: they are only passed over.
    const int64_t l_tagsOffset = HeaderSize + FrameSize * m_header.m_nbFrames;
    // The tags are stored once for each frame. With 10 frames and 3 tags there are 30 records: the
    // tags start at 108 + 56 * 10 = 668 and the surfaces at 668 + 112 * 30 = 4028.
    const int64_t l_nbTags = int64_t(m_header.m_nbFrames) * m_header.m_nbTags;
    if (!p_file.Holds(HeaderSize, m_header.m_nbFrames, FrameSize))
    {
        _logFault(p_file.FitFault(m_header.m_nbFrames, "frames", std::to_string(HeaderSize)));
        return false;
    }
    if (!p_file.Holds(l_tagsOffset, l_nbTags, TagSize))
    {
        _logFault(p_file.FitFault(l_nbTags, "tags", std::to_string(l_tagsOffset)));
        return false;
    }
    // Every surface ends past its header, so the walk moves forward and a surface count larger than the
    // file can hold ends at its end.
    int64_t l_start = l_tagsOffset + TagSize * l_nbTags;
    for (int32_t l_index = 0; l_index < m_header.m_nbSurfaces; ++l_index)
    {
        Surface l_surface;
        if (!_readSurface(p_file, l_start, size_t(l_index), l_surface))
        {
            return false;
        }
        // The end offset counts from the surface's own start, so adding it gives the start of the
        // next one.
        l_start += l_surface.m_info.m_endOffset;
        m_surfaceData.push_back(std::move(l_surface));
    }
    return true;
}

// p_start is a position in the file, while the offsets in the surface header count from p_start.
// Any fault is logged here, so the caller just passes the failure on.
bool Md3Importer::_readSurface(BinaryModelFile& p_file, int64_t p_start, size_t p_index, Surface& p_surface)
{
    const String l_surface = "surface " + std::to_string(p_index) + ": ";
    MeshInfo& l_info = p_surface.m_info;
    // Asked as 108 records of one byte, so that the message can speak of header bytes.
    if (!p_file.Holds(p_start, SurfaceHeaderSize, 1))
    {
        _logFault(l_surface + p_file.FitFault(SurfaceHeaderSize, "header bytes", std::to_string(p_start)));
        return false;
    }
    if (!p_file.SeekTo(p_start) || !p_file.Read(l_info.m_identifier) || !p_file.Read(l_info.m_name) ||
        !ReadFields(p_file, l_info, MeshInfoFields))
    {
        _logFault("the file cannot be read");
        return false;
    }
    p_surface.m_name = NameOf(l_info.m_name);
    if (l_info.m_nbFrames < 0 || l_info.m_nbShaders < 0 || l_info.m_nbVertices < 0 ||
        l_info.m_nbTriangles < 0)
    {
        _logFault(l_surface + "its frame, shader, vertex or triangle count is negative");
        return false;
    }
    // An end offset below 108 would put the next surface inside this header or, when 0 or
    // negative, stop the walk from moving forward. A count of 0 asks about the position alone.
    if (l_info.m_endOffset < SurfaceHeaderSize || !p_file.Holds(p_start + l_info.m_endOffset, 0, 1))
    {
        _logFault(l_surface + "its end offset " + std::to_string(l_info.m_endOffset) +
                  " does not lie past its header in the file");
        return false;
    }
    // The shaders follow the header, whatever their offset says.
    const Section l_sections[] = {
        {"shaders", l_info.m_nbShaders, SurfaceHeaderSize, ShaderSize},
        {"triangles", l_info.m_nbTriangles, l_info.m_trianglesOffset, TriangleSize},
        {"texture coordinates", l_info.m_nbVertices, l_info.m_texCoordsOffset, TexCoordSize},
        {"vertices", int64_t(l_info.m_nbFrames) * l_info.m_nbVertices, l_info.m_verticesOffset, VertexSize},
    };
    // The texture coordinates are counted once per vertex, but the vertices once per vertex and
    // frame: 10 frames of 50 vertices need 50 and 500 records.
    for (const Section& l_section : l_sections)
    {
        // A negative offset is tested by itself, because the sum could still lie in the file:
        // start 4028 with offset -28 gives 4000, which is before the surface.
        if (l_section.m_count > 0 &&
            (l_section.m_offset < 0 ||
             !p_file.Holds(p_start + l_section.m_offset, l_section.m_count, l_section.m_recordSize)))
        {
            _logFault(l_surface +
                      p_file.FitFault(l_section.m_count, l_section.m_name,
                                      std::to_string(p_start) + " + " + std::to_string(l_section.m_offset)));
            return false;
        }
    }
    // l_sections[3] is the vertices row, so the order of the table matters here. The factors 3, 2
    // and 4 are the values in one record. The shaders were checked but are not read.
    const bool l_read =
        (l_info.m_nbTriangles == 0 ||
         (p_file.SeekTo(p_start + l_info.m_trianglesOffset) &&
          p_file.ReadArray(p_surface.m_triangles, 3 * int64_t(l_info.m_nbTriangles)))) &&
        (l_info.m_nbVertices == 0 ||
         (p_file.SeekTo(p_start + l_info.m_texCoordsOffset) &&
          p_file.ReadArray(p_surface.m_texCoords, 2 * int64_t(l_info.m_nbVertices)))) &&
        (l_sections[3].m_count == 0 || (p_file.SeekTo(p_start + l_info.m_verticesOffset) &&
                                        p_file.ReadArray(p_surface.m_vertices, 4 * l_sections[3].m_count)));
    if (!l_read)
    {
        _logFault("the file cannot be read");
    }
    return l_read;
}

// Adds the vertices of all the surface's frames, one frame after the other. With 100 vertices in a
// frame, vertex 5 of frame 2, counted from 0, has index 205.
void Md3Importer::_convertDataStructures(Mesh& p_mesh, const Surface& p_surface, size_t p_index)
{
    const SubmeshPtr l_pSubmesh = _newSubmesh(p_mesh, 1);
    // _loadSkin finds the submesh again by this name.
    m_surfaces.emplace(p_surface.m_name, l_pSubmesh);
    const std::vector<int16_t>& l_vertices = p_surface.m_vertices;
    for (size_t l_at = 0; l_at < l_vertices.size(); l_at += 4)
    {
        // A stored 64 is 1 unit, and the largest 16-bit value, 32767, is just under 512 units.
        l_pSubmesh->AddVertex(float(l_vertices[l_at]) * VertexScale,
                              float(l_vertices[l_at + 1]) * VertexScale,
                              float(l_vertices[l_at + 2]) * VertexScale);
    }
    // The faces are over the first frame, whose vertices are the only ones with texture coordinates.
    const int64_t l_nbCorners = std::min<int64_t>(p_surface.m_info.m_nbVertices, l_pSubmesh->GetNbVertex());
    const std::vector<float>& l_texCoords = p_surface.m_texCoords;
    for (size_t l_triangle = 0; l_triangle < p_surface.m_triangles.size() / 3; ++l_triangle)
    {
        const int32_t* l_corners = &p_surface.m_triangles[3 * l_triangle];
        // Finds the first corner that is out of range; l_corners + 3 means there is none. A
        // surface with no frames has no vertices, so l_nbCorners is 0 and its triangles are
        // skipped.
        const int32_t* l_bad =
            std::find_if(l_corners, l_corners + 3,
                         [l_nbCorners](int32_t p_corner) { return p_corner < 0 || p_corner >= l_nbCorners; });
        if (l_bad != l_corners + 3)
        {
            // The answer decides whether the fault is logged. The triangle is skipped in either
            // case.
            if (_countLineFault())
            {
                _logFault("surface " + std::to_string(p_index) + " triangle " + std::to_string(l_triangle) +
                          " skipped: vertex index " + std::to_string(*l_bad) + " is out of range");
            }
            continue;
        }
        const Submesh::FacePtr l_pFace =
            l_pSubmesh->AddFace(unsigned(l_corners[0]), unsigned(l_corners[1]), unsigned(l_corners[2]), 0);
        // Changes the sign of the vertical coordinate: (0.25, 0.75) becomes (0.25, -0.75). Where a
        // texture repeats, -0.75 falls on the same place as 1 - 0.75 = 0.25. The corners were
        // checked above, so both values lie inside the array.
        const auto l_uv = [&l_texCoords](int32_t p_corner)
        {
            return Velmor::Math::Point<float, 2>(l_texCoords[2 * size_t(p_corner)],
                                                 -l_texCoords[2 * size_t(p_corner) + 1]);
        };
        l_pFace->SetTexCoordV1(l_uv(l_corners[0]));
        l_pFace->SetTexCoordV2(l_uv(l_corners[1]));
        l_pFace->SetTexCoordV3(l_uv(l_corners[2]));
    }
}

// Reads lines of a surface name, a comma and a picture. False means that the file could not be
// opened; lines that match nothing are passed over and do not make it fail.
bool Md3Importer::_loadSkin(const String& p_path)
{
    TextLineReader l_file(p_path);
    if (!l_file.IsOpen())
    {
        return false;
    }
    std::string_view l_line;
    while (l_file.ReadLine(l_line))
    {
        // The last comma divides the line, so a name may contain commas: "a,b,c.tga" is surface
        // "a,b" with picture "c.tga".
        const size_t l_comma = l_line.rfind(',');
        if (l_comma == std::string_view::npos)
        {
            continue;
        }
        const String l_name = Text(Trimmed(l_line.substr(0, l_comma)));
        const auto l_it = m_surfaces.find(l_name);
        // A name that belongs to no surface of this model makes no material.
        if (l_it == m_surfaces.end())
        {
            continue;
        }
        // The skin names the picture where the model's authors kept it: only its file name is used.
        std::string_view l_texture = Trimmed(l_line.substr(l_comma + 1));
        const size_t l_separator = l_texture.find_last_of(sm_separators);
        if (l_separator != std::string_view::npos)
        {
            l_texture.remove_prefix(l_separator + 1);
        }
        // The material takes the name of the surface, unlike those of _loadShader, which are
        // numbered.
        const MaterialPtr l_pMaterial = _createMaterial(l_name, Text(l_texture), false);
        l_it->second->SetMaterial(l_pMaterial);
        MaterialManager::SetToInitialise(l_pMaterial);
    }
    return true;
}

// Matches lines to submeshes by position, with no names involved. With two lines and four
// submeshes, submeshes 0 and 1 get their pictures, 2 gets a material without one, and 3 keeps what
// _loadSkin gave it.
bool Md3Importer::_loadShader(Mesh& p_mesh, const String& p_path)
{
    TextLineReader l_file(p_path);
    if (!l_file.IsOpen())
    {
        return false;
    }
    const String l_baseName = _baseName();
    std::string_view l_line;
    for (unsigned int l_index = 0; l_index < p_mesh.GetNbSubmeshes(); ++l_index)
    {
        // The read at the end of the file gives one more submesh a material, without picture.
        const bool l_read = l_file.ReadLine(l_line);
        const String l_texture = l_read ? Text(Trimmed(l_line)) : String();
        // The index keeps the names apart: a model named "tree" gets "tree_0", "tree_1" and so on.
        // These materials are double-faced, while those of the skin file do not ask for it.
        const MaterialPtr l_pMaterial =
            _createMaterial(l_baseName + "_" + std::to_string(l_index), l_texture, true);
        p_mesh.GetSubmesh(l_index)->SetMaterial(l_pMaterial);
        MaterialManager::SetToInitialise(l_pMaterial);
        // Tested after the material has been set, so the submesh at which the file ended is still
        // served before the loop stops.
        if (!l_read)
        {
            break;
        }
    }
    return true;
}

// Shared by both side files. The caller assigns the material to a submesh and then passes it to
// SetToInitialise.
Md3Importer::MaterialPtr Md3Importer::_createMaterial(const String& p_name, const String& p_texture,
                                                      bool p_bDoubleFace) const
{
    const MaterialPtr l_pMaterial = MaterialManager::CreateMaterial(p_name, 1);
    const PassPtr l_pPass = _firstPass(l_pMaterial);
    if (!l_pPass.null())
    {
        SkinMaterial::SetColours(*l_pPass);
        // The setter is called just for true; otherwise the pass keeps the setting it was made
        // with.
        if (p_bDoubleFace)
        {
            l_pPass->SetDoubleFace(true);
        }
        l_pPass->AddTextureUnit(_findTexture(p_texture));
    }
    return l_pMaterial;
}
} // namespace Velmor3D
