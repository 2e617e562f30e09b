#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// MD2 and MD3 model files written from what they hold, for the importers' tests, fuzz seeds and benchmark:
// every count, size and offset of their headers follows from their contents, and a test may then
// overwrite any field of the bytes.
namespace KeyframeModels
{
template <typename T>
void Append(std::string& p_bytes, const T& p_value)
{
    p_bytes.append(reinterpret_cast<const char*>(&p_value), sizeof(T));
}

// p_name in a field of p_size bytes, cut or padded with zeros.
inline void AppendName(std::string& p_bytes, const std::string& p_name, size_t p_size)
{
    std::string l_field = p_name.substr(0, p_size);
    l_field.resize(p_size, '\0');
    p_bytes += l_field;
}

// The 32-bit field at p_offset overwritten.
inline void Patch(std::string& p_bytes, size_t p_offset, int32_t p_value)
{
    std::memcpy(&p_bytes[p_offset], &p_value, sizeof(p_value));
}

struct Md2Frame
{
    std::array<float, 3> m_scale{1.0f, 1.0f, 1.0f};
    std::array<float, 3> m_translation{};
    std::string m_name;
    // x, y, z of each vertex; the normal index is written 0.
    std::vector<std::array<uint8_t, 3>> m_vertices;
};

// Laid out as tools write it: the header, the skins, the texture coordinates, the triangles, the frames.
struct Md2Model
{
    // The offsets of the header's fields.
    enum Field : size_t
    {
        eIdentifier = 0,
        eVersion = 4,
        eSkinWidth = 8,
        eSkinHeight = 12,
        eFrameSize = 16,
        eNbSkins = 20,
        eNbVertices = 24,
        eNbTexCoords = 28,
        eNbTriangles = 32,
        eNbGlCommands = 36,
        eNbFrames = 40,
        eSkinsOffset = 44,
        eTexCoordsOffset = 48,
        eTrianglesOffset = 52,
        eFramesOffset = 56,
        eGlCommandsOffset = 60,
        eEndOffset = 64,
    };
    static constexpr int32_t HeaderSize = 68;

    int32_t m_skinWidth = 256;
    int32_t m_skinHeight = 128;
    std::vector<std::string> m_skins;
    // s, t in texels.
    std::vector<std::array<int16_t, 2>> m_texCoords;
    // Vertex indices a, b, c, then texture-coordinate indices ta, tb, tc.
    std::vector<std::array<int16_t, 6>> m_triangles;
    // Each with the vertex count of the first one.
    std::vector<Md2Frame> m_frames;

    int32_t FrameSize() const
    {
        return 40 + 4 * int32_t(m_frames.empty() ? 0 : m_frames.front().m_vertices.size());
    }

    std::string Bytes() const
    {
        const int32_t l_skins = HeaderSize;
        const int32_t l_texCoords = l_skins + 64 * int32_t(m_skins.size());
        const int32_t l_triangles = l_texCoords + 4 * int32_t(m_texCoords.size());
        const int32_t l_frames = l_triangles + 12 * int32_t(m_triangles.size());
        const int32_t l_end = l_frames + FrameSize() * int32_t(m_frames.size());
        std::string l_bytes = "IDP2";
        for (const int32_t l_field :
             {8, m_skinWidth, m_skinHeight, FrameSize(), int32_t(m_skins.size()),
              int32_t(m_frames.empty() ? 0 : m_frames.front().m_vertices.size()), int32_t(m_texCoords.size()),
              int32_t(m_triangles.size()), 0, int32_t(m_frames.size()), l_skins, l_texCoords, l_triangles,
              l_frames, l_end, l_end})
        {
            Append(l_bytes, l_field);
        }
        for (const std::string& l_skin : m_skins)
        {
            AppendName(l_bytes, l_skin, 64);
        }
        for (const std::array<int16_t, 2>& l_texCoord : m_texCoords)
        {
            Append(l_bytes, l_texCoord);
        }
        for (const std::array<int16_t, 6>& l_triangle : m_triangles)
        {
            Append(l_bytes, l_triangle);
        }
        for (const Md2Frame& l_frame : m_frames)
        {
            Append(l_bytes, l_frame.m_scale);
            Append(l_bytes, l_frame.m_translation);
            AppendName(l_bytes, l_frame.m_name, 16);
            for (const std::array<uint8_t, 3>& l_vertex : l_frame.m_vertices)
            {
                Append(l_bytes, l_vertex);
                Append(l_bytes, uint8_t(0));
            }
        }
        return l_bytes;
    }
};

struct Md3Surface
{
    std::string m_name;
    int32_t m_nbFrames = 1;
    std::vector<std::string> m_shaders;
    std::vector<std::array<int32_t, 3>> m_triangles;
    // s, t of each vertex of a frame.
    std::vector<std::array<float, 2>> m_texCoords;
    // x, y, z in 64ths of each vertex, frame after frame; the normal is written 0.
    std::vector<std::array<int16_t, 3>> m_vertices;
};

// Laid out as tools write it: the header, the frames, the tags, then each surface as its header, shaders,
// triangles, texture coordinates and vertices.
struct Md3Model
{
    // The offsets of the header's fields.
    enum Field : size_t
    {
        eIdentifier = 0,
        eVersion = 4,
        eName = 8,
        eFlags = 72,
        eNbFrames = 76,
        eNbTags = 80,
        eNbSurfaces = 84,
        eNbSkins = 88,
        eFramesOffset = 92,
        eTagsOffset = 96,
        eSurfacesOffset = 100,
        eEndOffset = 104,
    };
    // The offsets of a surface header's fields, from the surface's start.
    enum SurfaceField : size_t
    {
        eSurfaceIdentifier = 0,
        eSurfaceName = 4,
        eSurfaceFlags = 68,
        eSurfaceNbFrames = 72,
        eSurfaceNbShaders = 76,
        eSurfaceNbVertices = 80,
        eSurfaceNbTriangles = 84,
        eSurfaceTrianglesOffset = 88,
        eSurfaceShadersOffset = 92,
        eSurfaceTexCoordsOffset = 96,
        eSurfaceVerticesOffset = 100,
        eSurfaceEndOffset = 104,
    };
    static constexpr int32_t HeaderSize = 108;

    int32_t m_nbFrames = 1;
    int32_t m_nbTags = 0;
    std::vector<Md3Surface> m_surfaces;

    size_t SurfaceStart(size_t p_index) const
    {
        size_t l_start = size_t(HeaderSize + 56 * m_nbFrames + 112 * m_nbFrames * m_nbTags);
        for (size_t l_index = 0; l_index < p_index; ++l_index)
        {
            l_start += SurfaceSize(m_surfaces[l_index]);
        }
        return l_start;
    }

    std::string Bytes() const
    {
        const int32_t l_surfaces = int32_t(SurfaceStart(0));
        const int32_t l_end = int32_t(SurfaceStart(m_surfaces.size()));
        std::string l_bytes = "IDP3";
        Append(l_bytes, int32_t(15));
        AppendName(l_bytes, "model", 64);
        for (const int32_t l_field : {0, m_nbFrames, m_nbTags, int32_t(m_surfaces.size()), 0, HeaderSize,
                                      HeaderSize + 56 * m_nbFrames, l_surfaces, l_end})
        {
            Append(l_bytes, l_field);
        }
        for (int32_t l_frame = 0; l_frame < m_nbFrames; ++l_frame)
        {
            l_bytes.append(40, '\0');
            AppendName(l_bytes, "frame " + std::to_string(l_frame), 16);
        }
        for (int32_t l_tag = 0; l_tag < m_nbFrames * m_nbTags; ++l_tag)
        {
            AppendName(l_bytes, "tag", 64);
            l_bytes.append(48, '\0');
        }
        for (const Md3Surface& l_surface : m_surfaces)
        {
            _appendSurface(l_bytes, l_surface);
        }
        return l_bytes;
    }

private:
    static size_t SurfaceSize(const Md3Surface& p_surface)
    {
        return size_t(HeaderSize) + 68 * p_surface.m_shaders.size() + 12 * p_surface.m_triangles.size() +
               8 * p_surface.m_texCoords.size() + 8 * p_surface.m_vertices.size();
    }

    static void _appendSurface(std::string& p_bytes, const Md3Surface& p_surface)
    {
        const int32_t l_triangles = HeaderSize + 68 * int32_t(p_surface.m_shaders.size());
        const int32_t l_texCoords = l_triangles + 12 * int32_t(p_surface.m_triangles.size());
        const int32_t l_vertices = l_texCoords + 8 * int32_t(p_surface.m_texCoords.size());
        p_bytes += "IDP3";
        AppendName(p_bytes, p_surface.m_name, 64);
        for (const int32_t l_field :
             {0, p_surface.m_nbFrames, int32_t(p_surface.m_shaders.size()),
              int32_t(p_surface.m_texCoords.size()), int32_t(p_surface.m_triangles.size()), l_triangles,
              HeaderSize, l_texCoords, l_vertices, int32_t(SurfaceSize(p_surface))})
        {
            Append(p_bytes, l_field);
        }
        for (size_t l_shader = 0; l_shader < p_surface.m_shaders.size(); ++l_shader)
        {
            AppendName(p_bytes, p_surface.m_shaders[l_shader], 64);
            Append(p_bytes, int32_t(l_shader));
        }
        for (const std::array<int32_t, 3>& l_triangle : p_surface.m_triangles)
        {
            Append(p_bytes, l_triangle);
        }
        for (const std::array<float, 2>& l_texCoord : p_surface.m_texCoords)
        {
            Append(p_bytes, l_texCoord);
        }
        for (const std::array<int16_t, 3>& l_vertex : p_surface.m_vertices)
        {
            Append(p_bytes, l_vertex);
            Append(p_bytes, int16_t(0));
        }
    }
};
} // namespace KeyframeModels
