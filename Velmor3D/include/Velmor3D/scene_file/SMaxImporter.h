#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/String.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velmor3D
{
// Reads a binary 3DS model into one geometry named after the file: a mesh whose submeshes are the file's
// objects, with their vertices (the file's z axis up, as the engine's y), faces, texture coordinates and
// face materials, and the materials the file describes. The file is a tree of chunks, each a 16-bit
// identifier and a 32-bit length that counts its 6-byte header; chunks the importer does not read are
// passed over whole.
class VELMOR3D_API SMaxImporter : public ExternalImporter
{
public:
    SMaxImporter();
    ~SMaxImporter() override;

private:
    // A chunk of the file: its identifier, where its header begins and where it says it ends (which may
    // be past the end of a file cut short).
    struct SMaxChunk
    {
        uint16_t m_id = 0;
        uint64_t m_begin = 0;
        uint64_t m_end = 0;
    };
    // What a material chunk describes.
    struct SMaxMaterial;

    bool _import() override;
    // The header of the next sub-chunk of p_parent. False, with a log line, when it does not fit in the
    // parent or its length is shorter than its header or reaches past the parent: the parent's level
    // ends there.
    bool _readChunk(SMaxChunk& p_chunk, const SMaxChunk& p_parent);
    // p_onChunk handles each sub-chunk of p_parent in turn; whatever it does not read is passed over.
    template <typename OnChunk>
    void _readSubChunks(const SMaxChunk& p_parent, OnChunk p_onChunk);
    void _processNextChunk(Mesh& p_mesh, const SMaxChunk& p_parent);
    void _processNextObjectChunk(Submesh& p_submesh, const SMaxChunk& p_parent);
    void _processNextMaterialChunk(SMaxMaterial& p_material, const SMaxChunk& p_parent);
    void _processMaterialMapChunk(Velmor::String& p_texture, const SMaxChunk& p_parent);
    void _readMaterial(const SMaxChunk& p_chunk);
    void _readColorChunk(Velmor::Math::Colour& p_colour, const SMaxChunk& p_parent);
    void _readVertices(Submesh& p_submesh, const SMaxChunk& p_chunk);
    void _readVertexIndices(Submesh& p_submesh, const SMaxChunk& p_chunk);
    void _readObjectMaterial(Submesh& p_submesh, const SMaxChunk& p_chunk);
    void _readUVCoordinates(const SMaxChunk& p_chunk);
    // The zero-terminated string at the read position, within p_chunk; one the chunk does not end is
    // taken up to the chunk's end, with a log line.
    void _getString(Velmor::String& p_string, const SMaxChunk& p_chunk);
    // p_size bytes of p_chunk at the read position, or null when the chunk or the file (logged) ends
    // first.
    const uint8_t* _readBytes(const SMaxChunk& p_chunk, size_t p_size);
    // How many records of p_recordSize bytes the list of p_chunk that announces p_count of them holds;
    // fewer than announced are logged.
    size_t _recordsHeld(const SMaxChunk& p_chunk, uint64_t p_count, size_t p_recordSize, const char* p_what);
    // Logs, once, that the file ends inside p_chunk; nothing is read from then on.
    void _fileEnds(const SMaxChunk& p_chunk);
    // The read position moves to the end of the chunk, or of the file when it ends first.
    void _skipRest(const SMaxChunk& p_chunk);
    // The texture file p_name of a material, in the folder of the model.
    Velmor::String _texturePath(const Velmor::String& p_name) const;

    std::vector<uint8_t> m_data;
    uint64_t m_position = 0;
    bool m_bFileEnded = false;
    unsigned int m_uiNesting = 0;
    // The (u, v) pairs of the current object's last texture-coordinate chunk.
    std::vector<std::array<float, 2>> m_texCoords;
};
} // namespace Velmor3D
