#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/String.h>

#include <array>
#include <cstdint>
#include <vector>

namespace Velmor3D
{
class BinaryModelFile;

// Reads a binary MD2 keyframed model into one geometry named after the file: the first frame's vertices
// and the triangles over them in one submesh of one smoothing group, with a material of the same name
// whose pass may carry the skin picture given to the constructor. The file's z axis becomes the engine's
// y axis and its y axis the engine's negative z axis.
class VELMOR3D_API Md2Importer : public ExternalImporter
{
public:
    // p_texture: the skin picture's file name, used as it is (not looked for in the model's folder);
    // empty for none.
    explicit Md2Importer(const Velmor::String& p_texture = Velmor::String());
    ~Md2Importer() override;

    // The 68 bytes that start the file: seventeen 32-bit integers.
    struct Md2Header
    {
        int32_t m_identifier;
        int32_t m_version;
        int32_t m_skinWidth;
        int32_t m_skinHeight;
        int32_t m_frameSize;
        int32_t m_nbSkins;
        int32_t m_nbVertices;
        int32_t m_nbTexCoords;
        int32_t m_nbTriangles;
        int32_t m_nbGlCommands;
        int32_t m_nbFrames;
        int32_t m_skinsOffset;
        int32_t m_texCoordsOffset;
        int32_t m_trianglesOffset;
        int32_t m_framesOffset;
        int32_t m_glCommandsOffset;
        int32_t m_endOffset;
    };

private:
    bool _import() override;
    // The header, then every section it names, each checked against the file before it is read. False,
    // with a log line, for a file that is not an MD2 model or whose header does not fit it.
    bool _readMD2Data(BinaryModelFile& p_file);
    // Whether the sections the header names lie inside the file, and the frame holds its vertices.
    bool _checkSections(const BinaryModelFile& p_file) const;
    // The first frame's vertices, decoded into the engine's axes.
    bool _readFirstFrame(BinaryModelFile& p_file);
    // The submesh of what was read, appended to the mesh.
    void _convertDataStructures(Mesh& p_mesh);
    using TexCoord = Velmor::Math::Point<float, 2>;

    // The texture coordinate p_index of the file as the engine's u, v.
    TexCoord _texCoord(int16_t p_index) const;
    // False, with a log line, for a triangle whose indices name no vertex or texture coordinate.
    bool _checkTriangle(size_t p_triangle);
    // The material of the base name, with the skin picture when its file exists.
    MaterialPtr _createMaterial(const Velmor::String& p_name) const;

    Md2Header m_header{};
    // s, t of each texture coordinate, in texels.
    std::vector<int16_t> m_texCoords;
    // a, b, c, then ta, tb, tc of each triangle.
    std::vector<int16_t> m_triangles;
    std::vector<std::array<float, 3>> m_vertices;
    Velmor::String m_texture;
};
} // namespace Velmor3D
