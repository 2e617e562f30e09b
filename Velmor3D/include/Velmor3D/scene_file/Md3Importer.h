#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene_file/ExternalImporter.h>
#include <VelmorUtils/String.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Velmor3D
{
class BinaryModelFile;

// Reads a binary MD3 keyframed model into one geometry named after the file: one submesh per surface of
// the file, holding the vertices of all its frames and the triangles over the first frame's. The
// materials come from two text files beside the model, named like it with the extensions ".skin" (a
// surface name and a picture per line) and ".shader" (a picture per line, for the submeshes in order).
class VELMOR3D_API Md3Importer : public ExternalImporter
{
public:
    Md3Importer();
    ~Md3Importer() override;

    // The 108 bytes that start the file.
    struct Md3Header
    {
        char m_identifier[4];
        int32_t m_version;
        char m_name[64];
        int32_t m_flags;
        int32_t m_nbFrames;
        int32_t m_nbTags;
        int32_t m_nbSurfaces;
        int32_t m_nbSkins;
        int32_t m_framesOffset;
        int32_t m_tagsOffset;
        int32_t m_surfacesOffset;
        int32_t m_endOffset;
    };

    // The 108 bytes that start a surface; its offsets count from the surface's start.
    struct Md3MeshInfo
    {
        char m_identifier[4];
        char m_name[64];
        int32_t m_flags;
        int32_t m_nbFrames;
        int32_t m_nbShaders;
        int32_t m_nbVertices;
        int32_t m_nbTriangles;
        int32_t m_trianglesOffset;
        int32_t m_shadersOffset;
        int32_t m_texCoordsOffset;
        int32_t m_verticesOffset;
        int32_t m_endOffset;
    };

private:
    // One surface as the file holds it.
    struct Surface
    {
        Md3MeshInfo m_info;
        Velmor::String m_name;
        // a, b, c of each triangle.
        std::vector<int32_t> m_triangles;
        // s, t of each vertex.
        std::vector<float> m_texCoords;
        // x, y, z in 64ths and a normal of each vertex, frame after frame.
        std::vector<int16_t> m_vertices;
    };

    bool _import() override;
    // The header and every surface, each checked against the file before it is read. False, with a log
    // line, for a file that is not an MD3 model or does not hold what its headers say.
    bool _readMD3Data(BinaryModelFile& p_file);
    // The surface p_index, starting at p_start.
    bool _readSurface(BinaryModelFile& p_file, int64_t p_start, size_t p_index, Surface& p_surface);
    // The submesh of one surface, appended to the mesh.
    void _convertDataStructures(Mesh& p_mesh, const Surface& p_surface, size_t p_index);
    // Both false when the side file does not exist.
    bool _loadSkin(const Velmor::String& p_path);
    bool _loadShader(Mesh& p_mesh, const Velmor::String& p_path);
    // A material of that name with the skins' colours, showing the picture p_texture when it is found.
    MaterialPtr _createMaterial(const Velmor::String& p_name, const Velmor::String& p_texture,
                                bool p_bDoubleFace) const;

    Md3Header m_header{};
    std::vector<Surface> m_surfaceData;
    // The submesh of each surface name, the first one of a name, against which the skin file is read.
    std::map<Velmor::String, SubmeshPtr> m_surfaces;
};
} // namespace Velmor3D
