/*
 * Reads a 3DS file, a tree of chunks nested in one another, into one mesh with a submesh for each
 * object, and creates the materials it describes. The whole file is loaded into m_data and
 * m_position is the single cursor that the methods move through it. _readSubChunks walks the
 * children of a chunk and hands each to a handler, which may read as much of it as it likes before
 * the walk jumps to the chunk's end. Faces are checked against the vertices and texture
 * coordinates read before them, and objects find materials by name, so the order of chunks in the
 * file matters.
 */
#include "TextFields.h"

#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>
#include <Velmor3D/scene/TextureUnit.h>
#include <Velmor3D/scene_file/SMaxImporter.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Path.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// A header is a 2-byte id followed by a 4-byte length, and that length counts these six bytes too.
constexpr size_t HeaderSize = 6;
// Each level of chunks is read by a level of calls: a file of chunks nested deeper than any model needs
// is not followed down to the end of the stack.
constexpr unsigned int MaxNesting = 32;

// The ids the handlers act on. A chunk with another id needs no entry: the switches ignore it and
// _skipRest passes over it.
enum ChunkId : uint16_t
{
    eMain = 0x4D4D,
    eVersion = 0x0002,
    eEditor = 0x3D3D,
    eObject = 0x4000,
    eTriangleMesh = 0x4100,
    eVertexList = 0x4110,
    eFaceList = 0x4120,
    eFaceMaterial = 0x4130,
    eTexCoords = 0x4140,
    eMaterial = 0xAFFF,
    eMaterialName = 0xA000,
    eDiffuse = 0xA020,
    eSpecular = 0xA030,
    eShininess = 0xA040,
    eTwoSided = 0xA081,
    eTextureMap = 0xA200,
    eMapFileName = 0xA300,
};

// Copied byte by byte because a value can start at an odd offset, where reading it through a cast
// pointer would be undefined. The bytes are taken in the machine's own order, and the caller must
// have made sure that sizeof(T) of them are there.
template <typename T>
T ReadValue(const uint8_t* p_bytes)
{
    T l_value;
    std::memcpy(&l_value, p_bytes, sizeof(T));
    return l_value;
}

// For id 0x4110 at 1200 this gives "chunk 0x4110 at offset 1200". The longest text, with a
// 20-digit offset, is 43 characters and fits the buffer.
String Describe(uint16_t p_id, uint64_t p_offset)
{
    char l_text[64];
    std::snprintf(l_text, sizeof(l_text), "chunk 0x%04X at offset %llu", unsigned(p_id),
                  static_cast<unsigned long long>(p_offset));
    return l_text;
}

// The bytes of a regular file: a folder or a device has no length to trust.
bool ReadWhole(const String& p_path, std::vector<uint8_t>& p_data)
{
    if (!File::RegularFileExists(p_path))
    {
        return false;
    }
    File l_file(p_path, File::eRead | File::eBinary);
    // A negative length is raised to 0 first, since turning -1 into size_t would ask for an
    // enormous buffer. An empty file that opens counts as read; _import then refuses it as too
    // short for a header.
    p_data.resize(size_t(std::max<int64_t>(l_file.GetLength(), 0)));
    return l_file.IsOk() &&
           (p_data.empty() || l_file.ReadArray(p_data.data(), p_data.size()) == p_data.size());
}

// The sizes are compared first because std::equal reads as many characters of the second name as
// the first one has. The casts keep characters above 127 from reaching tolower as negative values,
// for which it is undefined.
bool SameIgnoringCase(const String& p_first, const String& p_second)
{
    return p_first.size() == p_second.size() &&
           std::equal(p_first.begin(), p_first.end(), p_second.begin(),
                      [](char p_a, char p_b) {
                          return std::tolower(static_cast<unsigned char>(p_a)) ==
                                 std::tolower(static_cast<unsigned char>(p_b));
                      });
}
} // namespace

// Gathers what the sub-chunks of one material say, in whatever order they come, until
// _readMaterial builds the material from it. What the file leaves out stays opaque black, or empty
// for the two strings.
struct SMaxImporter::SMaxMaterial
{
    String m_name;
    String m_texture;
    Colour m_diffuse = Colour(0.0f, 0.0f, 0.0f, 1.0f);
    Colour m_specular = Colour(0.0f, 0.0f, 0.0f, 1.0f);
};

SMaxImporter::SMaxImporter() : ExternalImporter("SMaxImporter") {}

SMaxImporter::~SMaxImporter() = default;

bool SMaxImporter::_import()
{
    if (!_startImport(ReadWhole(m_strFileName, m_data)))
    {
        return false;
    }
    // The size test has to come first: it guarantees the six bytes that this read of the id and
    // the read of the length below rely on.
    if (m_data.size() < HeaderSize || ReadValue<uint16_t>(m_data.data()) != eMain)
    {
        _logFault("not a 3DS file: it does not begin with a main chunk");
        return false;
    }
    const uint32_t l_length = ReadValue<uint32_t>(m_data.data() + 2);
    if (l_length < HeaderSize)
    {
        _logFault("not a 3DS file: its main chunk is shorter than its header");
        return false;
    }
    // The announced end may lie beyond the data. That is not refused here: the reading methods
    // stop at the end of m_data, and what came before it is kept.
    const SMaxChunk l_main{eMain, 0, l_length};
    m_position = HeaderSize;
    const MeshPtr l_pMesh = _takeMesh(_baseName());
    _processNextChunk(*l_pMesh, l_main);
    // _readBytes hands out pointers into m_data, so it is emptied only when the walk is over.
    m_data = {};
    m_texCoords = {};
    _finishMesh(*l_pMesh);
    _addGeometry(l_pMesh);
    return true;
}

// Reads the header at m_position and leaves the cursor right behind it, at the chunk's contents. A
// header at 100 with length 50 gives m_begin 100, m_end 150 and a cursor of 106. m_position must
// not be past the parent's end, or the unsigned subtraction below would wrap round. On false the
// rest of the parent cannot be divided into chunks, and the caller stops there.
bool SMaxImporter::_readChunk(SMaxChunk& p_chunk, const SMaxChunk& p_parent)
{
    const uint64_t l_begin = m_position;
    if (p_parent.m_end - l_begin < HeaderSize)
    {
        _logFault("the last " + std::to_string(p_parent.m_end - l_begin) + " bytes of " +
                  Describe(p_parent.m_id, p_parent.m_begin) + " are too few for a chunk header");
        return false;
    }
    const uint8_t* l_header = _readBytes(p_parent, HeaderSize);
    // The parent was just found to hold six more bytes, so this is the end of the file, which
    // _readBytes has already reported.
    if (l_header == nullptr)
    {
        return false;
    }
    const uint32_t l_length = ReadValue<uint32_t>(l_header + 2);
    p_chunk = SMaxChunk{ReadValue<uint16_t>(l_header), l_begin, l_begin + l_length};
    // A shorter length would put m_end before the cursor, and each later m_end - m_position would
    // wrap to a huge number of bytes.
    if (l_length < HeaderSize)
    {
        _logFault(Describe(p_chunk.m_id, l_begin) + " is shorter than its header (" +
                  std::to_string(l_length) + " bytes)");
        return false;
    }
    // Keeps children within their parent, so that passing over a child cannot carry the cursor
    // into the parent's next sibling.
    if (p_chunk.m_end > p_parent.m_end)
    {
        _logFault(Describe(p_chunk.m_id, l_begin) + " (" + std::to_string(l_length) +
                  " bytes) reaches past " + Describe(p_parent.m_id, p_parent.m_begin) + " that holds it");
        return false;
    }
    return true;
}

// Calls p_onChunk for the children of p_parent in file order, with the cursor behind the child's
// header. It stops at the parent's end, at a faulty header or when the file ends. A faulty header
// costs just the rest of this parent: the walk one level up goes on behind it.
template <typename OnChunk>
void SMaxImporter::_readSubChunks(const SMaxChunk& p_parent, OnChunk p_onChunk)
{
    // Nothing is read here, so the caller's _skipRest passes over the whole chunk. With 32 levels
    // already open, the next one is refused.
    if (m_uiNesting >= MaxNesting)
    {
        _logFault(Describe(p_parent.m_id, p_parent.m_begin) + " is skipped: chunks are nested too deep");
        return;
    }
    ++m_uiNesting;
    SMaxChunk l_chunk;
    // The position is tested before _readChunk, whose subtraction needs it to be within the
    // parent.
    while (!m_bFileEnded && m_position < p_parent.m_end && _readChunk(l_chunk, p_parent))
    {
        p_onChunk(l_chunk);
        // Moves on even when the handler read nothing or gave up half-way, so that the next header
        // is looked for at the right place.
        _skipRest(l_chunk);
    }
    --m_uiNesting;
}

// Handles the children of the main chunk and, by calling itself, those of the editor chunk. One
// switch serves both levels, so an object or a material is accepted in either.
void SMaxImporter::_processNextChunk(Mesh& p_mesh, const SMaxChunk& p_parent)
{
    _readSubChunks(p_parent,
                   [&](const SMaxChunk& p_chunk)
                   {
                       switch (p_chunk.m_id)
                       {
                       case eVersion:
                           // Read just when exactly four bytes remain; a version chunk of another
                           // size is passed over without a message.
                           if (p_chunk.m_end - m_position == sizeof(int32_t))
                           {
                               const uint8_t* l_version = _readBytes(p_chunk, sizeof(int32_t));
                               if (l_version != nullptr && ReadValue<int32_t>(l_version) > 3)
                               {
                                   Log::LogMessage("File version is over version 3 and may load incorrectly");
                               }
                           }
                           break;
                       case eEditor:
                           // Its first sub-chunk, the mesh version, is passed over like any other unknown.
                           _processNextChunk(p_mesh, p_chunk);
                           break;
                       case eObject:
                       {
                           const SubmeshPtr l_pSubmesh = _newSubmesh(p_mesh, 1);
                           // The texture coordinates of an object are its own.
                           m_texCoords.clear();
                           String l_name;
                           // The name is not used, but it has no length of its own and stands
                           // before the sub-chunks. Reading it is what brings the cursor to the
                           // first of them.
                           _getString(l_name, p_chunk);
                           _processNextObjectChunk(*l_pSubmesh, p_chunk);
                           break;
                       }
                       case eMaterial:
                           _readMaterial(p_chunk);
                           break;
                       default:
                           break;
                       }
                   });
}

// Serves three levels: the object, its triangle mesh and what follows the faces in the face list.
// p_submesh goes down through them all, so whatever is found ends up in the same submesh.
void SMaxImporter::_processNextObjectChunk(Submesh& p_submesh, const SMaxChunk& p_parent)
{
    _readSubChunks(p_parent,
                   [&](const SMaxChunk& p_chunk)
                   {
                       switch (p_chunk.m_id)
                       {
                       case eTriangleMesh:
                           _processNextObjectChunk(p_submesh, p_chunk);
                           break;
                       case eVertexList:
                           _readVertices(p_submesh, p_chunk);
                           break;
                       case eFaceList:
                           // Leaves the cursor behind the last face record, which is where the
                           // call below looks for a chunk header.
                           _readVertexIndices(p_submesh, p_chunk);
                           // The face materials and smoothing groups follow the faces inside the chunk.
                           _processNextObjectChunk(p_submesh, p_chunk);
                           break;
                       case eFaceMaterial:
                           _readObjectMaterial(p_submesh, p_chunk);
                           break;
                       case eTexCoords:
                           _readUVCoordinates(p_chunk);
                           break;
                       default:
                           break;
                       }
                   });
}

void SMaxImporter::_readMaterial(const SMaxChunk& p_chunk)
{
    SMaxMaterial l_read;
    _processNextMaterialChunk(l_read, p_chunk);
    // Objects look materials up by name, so one without a name could not be reached by them.
    if (l_read.m_name.empty())
    {
        return;
    }
    const MaterialPtr l_pMaterial = MaterialManager::CreateMaterial(l_read.m_name, 1);
    const PassPtr l_pPass = _firstPass(l_pMaterial);
    if (l_pPass.null())
    {
        return;
    }
    l_pPass->SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
    l_pPass->SetDiffuse(l_read.m_diffuse);
    l_pPass->SetSpecular(l_read.m_specular);
    // Set for each material, whether or not the file has a two-sided chunk: that chunk is searched
    // for sub-chunks but its presence is not recorded.
    l_pPass->SetDoubleFace(true);
    if (!l_read.m_texture.empty())
    {
        const Pass::TextureUnitPtr l_pUnit(new TextureUnit);
        l_pUnit->SetTexture2D(_texturePath(l_read.m_texture));
        l_pPass->AddTextureUnit(l_pUnit);
        l_pUnit->SetPrimaryColour(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Queued last, when the pass and its texture unit have been given their values.
    MaterialManager::SetToInitialise(l_pMaterial);
}

void SMaxImporter::_processNextMaterialChunk(SMaxMaterial& p_material, const SMaxChunk& p_parent)
{
    _readSubChunks(p_parent,
                   [&](const SMaxChunk& p_chunk)
                   {
                       switch (p_chunk.m_id)
                       {
                       case eMaterialName:
                           _getString(p_material.m_name, p_chunk);
                           break;
                       case eDiffuse:
                           _readColorChunk(p_material.m_diffuse, p_chunk);
                           break;
                       case eSpecular:
                           _readColorChunk(p_material.m_specular, p_chunk);
                           break;
                       // Both are searched with the same switch, so a name, colour or map nested
                       // in them would count for the material.
                       case eShininess:
                       case eTwoSided:
                           _processNextMaterialChunk(p_material, p_chunk);
                           break;
                       case eTextureMap:
                           _processMaterialMapChunk(p_material.m_texture, p_chunk);
                           break;
                       // A file name found directly at this level is taken like one inside a map
                       // chunk. Each name replaces the one before, so the last in the file wins.
                       case eMapFileName:
                           _getString(p_material.m_texture, p_chunk);
                           break;
                       default:
                           break;
                       }
                   });
}

// Looks for the file name alone; other settings of the map are passed over. A map nested in a map
// is followed, and the last name found is kept.
void SMaxImporter::_processMaterialMapChunk(String& p_texture, const SMaxChunk& p_parent)
{
    _readSubChunks(p_parent,
                   [&](const SMaxChunk& p_chunk)
                   {
                       switch (p_chunk.m_id)
                       {
                       case eMapFileName:
                           _getString(p_texture, p_chunk);
                           break;
                       case eTextureMap:
                           _processMaterialMapChunk(p_texture, p_chunk);
                           break;
                       default:
                           break;
                       }
                   });
}

// Bytes 255, 128, 0 give about 1.0, 0.502, 0.0, with alpha at 1. If nothing can be read, p_colour
// keeps the value it came with. Further sub-chunks are left to the _skipRest of the caller's walk.
void SMaxImporter::_readColorChunk(Colour& p_colour, const SMaxChunk& p_parent)
{
    // The first sub-chunk holds the colour, whatever its kind, as red, green and blue bytes.
    SMaxChunk l_chunk;
    if (m_position >= p_parent.m_end || !_readChunk(l_chunk, p_parent))
    {
        return;
    }
    // _readBytes returns null without a message when the chunk is too short, so that case is told
    // apart and reported here.
    if (l_chunk.m_end - m_position < 3)
    {
        _logFault(Describe(l_chunk.m_id, l_chunk.m_begin) + " holds fewer than the 3 bytes of a colour");
    }
    else if (const uint8_t* l_rgb = _readBytes(l_chunk, 3))
    {
        p_colour = Colour(float(l_rgb[0]) / 255.0f, float(l_rgb[1]) / 255.0f, float(l_rgb[2]) / 255.0f, 1.0f);
    }
    _skipRest(l_chunk);
}

void SMaxImporter::_readVertices(Submesh& p_submesh, const SMaxChunk& p_chunk)
{
    const uint8_t* l_count = _readBytes(p_chunk, sizeof(uint16_t));
    if (l_count == nullptr)
    {
        return;
    }
    constexpr size_t RecordSize = 3 * sizeof(float);
    // A count that is too high is cut to the whole records present, so a damaged file still gives
    // the vertices it holds.
    const size_t l_held = _recordsHeld(p_chunk, ReadValue<uint16_t>(l_count), RecordSize, "vertices");
    // l_held fits both the chunk and the file, so this read cannot fail and the pointer needs no
    // test.
    const uint8_t* l_record = _readBytes(p_chunk, l_held * RecordSize);
    for (size_t l_index = 0; l_index < l_held; ++l_index, l_record += RecordSize)
    {
        // The file's z axis points up, the engine's y axis does.
        const float l_x = ReadValue<float>(l_record);
        const float l_y = ReadValue<float>(l_record + sizeof(float));
        const float l_z = ReadValue<float>(l_record + 2 * sizeof(float));
        // The point (1, 2, 3) becomes (1, 3, -2). The minus sign makes this a rotation; swapping y
        // and z alone would mirror the model and turn its faces round.
        p_submesh.AddVertex(l_x, l_z, -l_y);
    }
}

// Adds the faces and copies the texture coordinates of their corners from m_texCoords. The
// vertices and the coordinates must have been read by then: indices are checked against the
// vertices present, and a face made while the table is empty gets no coordinates.
void SMaxImporter::_readVertexIndices(Submesh& p_submesh, const SMaxChunk& p_chunk)
{
    const uint8_t* l_count = _readBytes(p_chunk, sizeof(uint16_t));
    if (l_count == nullptr)
    {
        return;
    }
    // Three corner indices and the flags, 8 bytes in all.
    constexpr size_t RecordSize = 4 * sizeof(uint16_t);
    const size_t l_held = _recordsHeld(p_chunk, ReadValue<uint16_t>(l_count), RecordSize, "faces");
    const uint8_t* l_record = _readBytes(p_chunk, l_held * RecordSize);
    const uint32_t l_vertices = p_submesh.GetNbVertex();
    const size_t l_texCoords = m_texCoords.size();
    bool l_bBeyondTexCoords = false;
    for (size_t l_index = 0; l_index < l_held; ++l_index, l_record += RecordSize)
    {
        // The fourth value holds the edge flags, which are not used.
        const std::array<uint16_t, 3> l_corners = {ReadValue<uint16_t>(l_record),
                                                   ReadValue<uint16_t>(l_record + sizeof(uint16_t)),
                                                   ReadValue<uint16_t>(l_record + 2 * sizeof(uint16_t))};
        const auto l_outside =
            std::find_if(l_corners.begin(), l_corners.end(),
                         [l_vertices](uint16_t p_corner) { return p_corner >= l_vertices; });
        if (l_outside != l_corners.end())
        {
            // Limits the messages, not the skipping: the face is left out whatever _countLineFault
            // answers.
            if (_countLineFault())
            {
                _logFault("face " + std::to_string(l_index) + " of " +
                          Describe(p_chunk.m_id, p_chunk.m_begin) + " skipped: vertex index " +
                          std::to_string(*l_outside) + " is out of range");
            }
            continue;
        }
        const Submesh::FacePtr l_pFace = p_submesh.AddFace(l_corners[0], l_corners[1], l_corners[2], 0);
        if (l_texCoords == 0)
        {
            continue;
        }
        // A corner the table does not reach keeps (0, 0).
        std::array<std::array<float, 2>, 3> l_uv = {};
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            // With a table of 4 entries, a face with corners 3, 4, 5 takes coordinates for corner
            // 3 and (0, 0) for the other two.
            if (l_corners[l_corner] < l_texCoords)
            {
                l_uv[l_corner] = m_texCoords[l_corners[l_corner]];
            }
            else
            {
                l_bBeyondTexCoords = true;
            }
        }
        l_pFace->SetTexCoordV1(l_uv[0][0], l_uv[0][1]);
        l_pFace->SetTexCoordV2(l_uv[1][0], l_uv[1][1]);
        l_pFace->SetTexCoordV3(l_uv[2][0], l_uv[2][1]);
    }
    // Said once for the whole chunk, after the loop, as a short table can affect a great many
    // faces.
    if (l_bBeyondTexCoords)
    {
        _logFault("the " + std::to_string(l_texCoords) +
                  " texture coordinates of the object do not reach every " + "corner of " +
                  Describe(p_chunk.m_id, p_chunk.m_begin) + ": (0, 0) is taken for the others");
    }
}

// The material has to exist already, so its chunk must come before the object's in the file. With
// an unknown name the submesh keeps the material it has; with several known ones, the last is set
// over the others.
void SMaxImporter::_readObjectMaterial(Submesh& p_submesh, const SMaxChunk& p_chunk)
{
    // The face numbers after the name are not read: the whole object takes the material.
    String l_name;
    _getString(l_name, p_chunk);
    const MaterialPtr l_pMaterial = MaterialManager::GetElementByName(l_name);
    if (!l_pMaterial.null())
    {
        p_submesh.SetMaterial(l_pMaterial);
    }
}

void SMaxImporter::_readUVCoordinates(const SMaxChunk& p_chunk)
{
    const uint8_t* l_count = _readBytes(p_chunk, sizeof(uint16_t));
    if (l_count == nullptr)
    {
        return;
    }
    constexpr size_t RecordSize = 2 * sizeof(float);
    const size_t l_held =
        _recordsHeld(p_chunk, ReadValue<uint16_t>(l_count), RecordSize, "texture coordinates");
    const uint8_t* l_record = _readBytes(p_chunk, l_held * RecordSize);
    // Replaces an earlier table of the same object, and makes the loop below run exactly once for
    // each record held.
    m_texCoords.resize(l_held);
    for (std::array<float, 2>& l_uv : m_texCoords)
    {
        l_uv = {ReadValue<float>(l_record), ReadValue<float>(l_record + sizeof(float))};
        l_record += RecordSize;
    }
}

// Reads text up to a zero byte, bounded by the chunk and the file, and leaves the cursor behind
// the zero. "Box" at offset 20 has length 3 and moves the cursor to 24. Without a zero the text
// runs to the bound and the cursor stops there.
void SMaxImporter::_getString(String& p_string, const SMaxChunk& p_chunk)
{
    const uint64_t l_begin = m_position;
    const uint64_t l_end = std::min<uint64_t>(p_chunk.m_end, m_data.size());
    const auto* l_text = reinterpret_cast<const char*>(m_data.data() + l_begin);
    const size_t l_available = size_t(l_end - l_begin);
    const void* l_zero = std::memchr(l_text, '\0', l_available);
    const size_t l_length = l_zero ? size_t(static_cast<const char*>(l_zero) - l_text) : l_available;
    p_string.assign(l_text, l_length);
    m_position += l_zero ? l_length + 1 : l_length;
    // With no zero found, this tells whether the file or the chunk cut the name short, as the
    // first also ends the whole walk.
    if (l_zero == nullptr && p_chunk.m_end > m_data.size())
    {
        _fileEnds(p_chunk);
    }
    else if (l_zero == nullptr)
    {
        _logFault("the name at offset " + std::to_string(l_begin) + " does not end within " +
                  Describe(p_chunk.m_id, p_chunk.m_begin) + ": it is cut there");
    }
}

// Returns a pointer into m_data, not a copy, and moves the cursor behind the bytes. On null the
// cursor has not moved. A chunk that is too short gives null without a message, for the caller to
// judge, while the end of the file is reported here. Both tests subtract from the end rather than
// add to the cursor, so a large p_size cannot overflow them.
const uint8_t* SMaxImporter::_readBytes(const SMaxChunk& p_chunk, size_t p_size)
{
    if (p_chunk.m_end - m_position < p_size)
    {
        return nullptr;
    }
    if (m_data.size() - m_position < p_size)
    {
        _fileEnds(p_chunk);
        return nullptr;
    }
    const uint8_t* l_bytes = m_data.data() + m_position;
    m_position += p_size;
    return l_bytes;
}

void SMaxImporter::_fileEnds(const SMaxChunk& p_chunk)
{
    // The flag keeps the message to one, although several levels may run into the same end. It
    // also stops the loops of _readSubChunks.
    if (!m_bFileEnded)
    {
        m_bFileEnded = true;
        _logFault("the file ends inside " + Describe(p_chunk.m_id, p_chunk.m_begin) +
                  ": what it holds before is kept");
    }
}

// Cuts an announced count to the whole records that are really there; the division drops a partial
// one. For 100 records of 12 bytes with 600 bytes left in the chunk the result is 50, and with 130
// bytes left in the file it is 10.
size_t SMaxImporter::_recordsHeld(const SMaxChunk& p_chunk, uint64_t p_count, size_t p_recordSize,
                                  const char* p_what)
{
    const uint64_t l_inChunk = (p_chunk.m_end - m_position) / p_recordSize;
    const uint64_t l_inFile = (std::min<uint64_t>(p_chunk.m_end, m_data.size()) - m_position) / p_recordSize;
    uint64_t l_held = p_count;
    if (l_held > l_inChunk)
    {
        _logFault(Describe(p_chunk.m_id, p_chunk.m_begin) + " announces " + std::to_string(p_count) + " " +
                  p_what + " and holds " + std::to_string(l_inChunk));
        l_held = l_inChunk;
    }
    if (l_held > l_inFile)
    {
        _fileEnds(p_chunk);
        l_held = l_inFile;
    }
    return size_t(l_held);
}

void SMaxImporter::_skipRest(const SMaxChunk& p_chunk)
{
    // The maximum keeps the cursor from going back. The minimum keeps it within m_data, which the
    // subtractions in _readBytes depend on.
    m_position = std::max(m_position, std::min<uint64_t>(p_chunk.m_end, m_data.size()));
}

// Tries the name as written, then searches its folder for one that differs only in case:
// "WOOD.BMP" finds "wood.bmp". If neither exists, the path as written is returned.
String SMaxImporter::_texturePath(const String& p_name) const
{
    const Velmor::Path l_named(m_strFilePath + p_name);
    if (File::FileExists(l_named))
    {
        return l_named;
    }
    // Texture names are upper-case DOS names, which the file of the texture rarely keeps.
    const String l_folder = l_named.GetPath();
    const String l_fileName = l_named.GetFileName();
    std::vector<String> l_entries;
    File::ListDirectoryFiles(l_named.find('/') == String::npos ? String(".") : l_folder, l_entries, false);
    // Sorted so that, when several names differ only in case, the choice does not depend on the
    // order in which the folder is listed.
    std::sort(l_entries.begin(), l_entries.end());
    for (const String& l_entry : l_entries)
    {
        if (SameIgnoringCase(Velmor::Path(l_entry).GetFileName(), l_fileName))
        {
            return l_entry;
        }
    }
    return l_named;
}
} // namespace Velmor3D
