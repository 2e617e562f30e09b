/*
 * Writes one computed grid into scratch files of six model formats, then measures how long the
 * engine takes to import each of them and how high the process's memory climbs. The first call of
 * Files() starts the render system and writes every file; later calls only return the same folder.
 * BM_Import times ImportFile on a new scene, checks the face count against the grid the file was
 * written from, then calls ReleaseEverything. BM_EngineBuildOnly times BuildGridMesh, which makes
 * the same kind of mesh with no file to parse. Scenes, meshes and materials live in global
 * managers, so each iteration has to end with ReleaseEverything, or the next would start with the
 * previous one's memory still held.
 */
#include "PeakMemory.h"

#include <CallRecorder.h>
#include <KeyframeModels.h>
#include <RecordingRenderSystem.h>

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneManager.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// A wavy grid of columns x rows cells, two triangles each, with a texture coordinate per vertex: the
// "large" one has 1 001 112 triangles, the "small" one a tenth of that.
struct Grid
{
    // Both counts are of cells, so a row has one vertex more than m_columns. They must be above
    // zero, since Position divides by them.
    unsigned int m_columns;
    unsigned int m_rows;

    // The large grid has 709 * 708 = 501 972 vertices, the small one 225 * 224 = 50 400.
    unsigned int Vertices() const { return (m_columns + 1) * (m_rows + 1); }
    unsigned int Triangles() const { return 2 * m_columns * m_rows; }
    // Vertices are numbered row by row from 0. The writers emit them in this same order, so a
    // corner's number is also its place in the vertex list. In the large grid, column 1 of row 1
    // is 1 * 709 + 1 = 710.
    unsigned int Corner(unsigned int p_column, unsigned int p_row) const
    {
        return p_row * (m_columns + 1) + p_column;
    }
    // Fills the caller's array. x and y run from 0 to 100 whatever the number of cells, and z
    // takes one of eleven heights from 0 to 1.25: column 2, row 1 gives (14 + 3) % 11 = 6, so
    // 0.75. The result depends on the indices alone, so a vertex written twice, as on the edge of
    // two 3DS bands, gets identical coordinates.
    void Position(unsigned int p_column, unsigned int p_row, float (&p_xyz)[3]) const
    {
        p_xyz[0] = 100.0f * float(p_column) / float(m_columns);
        p_xyz[1] = 100.0f * float(p_row) / float(m_rows);
        p_xyz[2] = float((p_column * 7 + p_row * 3) % 11) * 0.125f;
    }
};

const Grid LargeGrid{708, 707};
// 2 * 224 * 223 = 99 904 triangles.
const Grid SmallGrid{224, 223};

// Each cell as the triangles (a, b, d) and (b, c, d) over its corners a, b, c, d, numbered from
// p_first: the OBJ's 1 or the PLY's 0.
template <typename Write>
void ForEachTriangle(const Grid& p_grid, unsigned int p_first, Write p_write)
{
    for (unsigned int l_row = 0; l_row < p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column < p_grid.m_columns; ++l_column)
        {
            // The first cell of the large grid, numbered from 0, has a = 0, b = 1, c = 710 and d =
            // 709, which gives (0, 1, 709) and (1, 710, 709). Both triangles turn the same way,
            // counter-clockwise seen from above (+z).
            const unsigned int l_a = p_grid.Corner(l_column, l_row) + p_first;
            const unsigned int l_b = p_grid.Corner(l_column + 1, l_row) + p_first;
            const unsigned int l_c = p_grid.Corner(l_column + 1, l_row + 1) + p_first;
            const unsigned int l_d = p_grid.Corner(l_column, l_row + 1) + p_first;
            p_write(l_a, l_b, l_d);
            p_write(l_b, l_c, l_d);
        }
    }
}

// Text OBJ: all positions, then all texture coordinates, then the faces, which refer back to both
// by number.
void WriteObj(const Grid& p_grid, const std::string& p_path)
{
    std::FILE* l_file = std::fopen(p_path.c_str(), "w");
    std::fprintf(l_file, "# a grid of %u triangles\no Grid\n", p_grid.Triangles());
    float l_xyz[3];
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            p_grid.Position(l_column, l_row, l_xyz);
            std::fprintf(l_file, "v %.6f %.6f %.6f\n", l_xyz[0], l_xyz[1], l_xyz[2]);
        }
    }
    // The same walk as for the positions, so that texture coordinate n belongs to vertex n and a
    // face can give one number for both.
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            std::fprintf(l_file, "vt %.6f %.6f\n", double(l_column) / p_grid.m_columns,
                         double(l_row) / p_grid.m_rows);
        }
    }
    std::fprintf(l_file, "s 1\n");
    // OBJ indices start at 1, so the large grid's first face comes out as 1/1 2/2 710/710.
    ForEachTriangle(p_grid, 1,
                    [l_file](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    { std::fprintf(l_file, "f %u/%u %u/%u %u/%u\n", p_a, p_a, p_b, p_b, p_c, p_c); });
    std::fclose(l_file);
}

// Text PLY with positions and faces only: it carries no texture coordinates, so its import has
// less to read per vertex than the OBJ's.
void WritePly(const Grid& p_grid, const std::string& p_path)
{
    std::FILE* l_file = std::fopen(p_path.c_str(), "w");
    // The header states how many lines of each element follow. The loops below must write exactly
    // Vertices() and then Triangles() lines, in that order.
    std::fprintf(
        l_file,
        "ply\nformat ascii 1.0\ncomment a grid\nelement vertex %u\nproperty float x\nproperty float y\n"
        "property float z\nelement face %u\nproperty list uchar int vertex_indices\nend_header\n",
        p_grid.Vertices(), p_grid.Triangles());
    float l_xyz[3];
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            p_grid.Position(l_column, l_row, l_xyz);
            std::fprintf(l_file, "%.6f %.6f %.6f\n", l_xyz[0], l_xyz[1], l_xyz[2]);
        }
    }
    // The leading 3 is the length of the index list, which the header declares as a list property.
    ForEachTriangle(p_grid, 0,
                    [l_file](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    { std::fprintf(l_file, "3 %u %u %u\n", p_a, p_b, p_c); });
    std::fclose(l_file);
}

// Text ASE, with four lists in one mesh block: vertices, faces, texture vertices and texture
// faces. Each list is preceded by its count, and each entry carries its own index.
void WriteAse(const Grid& p_grid, const std::string& p_path)
{
    std::FILE* l_file = std::fopen(p_path.c_str(), "w");
    // The object is named after the file, as the geometry of the other formats is.
    std::fprintf(l_file, "*3DSMAX_ASCIIEXPORT\t200\n*GEOMOBJECT {\n\t*NODE_NAME \"%s\"\n\t*MESH {\n",
                 std::filesystem::path(p_path).stem().c_str());
    std::fprintf(l_file, "\t\t*MESH_NUMVERTEX %u\n\t\t*MESH_NUMFACES %u\n\t\t*MESH_VERTEX_LIST {\n",
                 p_grid.Vertices(), p_grid.Triangles());
    float l_xyz[3];
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            p_grid.Position(l_column, l_row, l_xyz);
            std::fprintf(l_file, "\t\t\t*MESH_VERTEX %5u\t%.4f\t%.4f\t%.4f\n", p_grid.Corner(l_column, l_row),
                         l_xyz[0], l_xyz[1], l_xyz[2]);
        }
    }
    std::fprintf(l_file, "\t\t}\n\t\t*MESH_FACE_LIST {\n");
    unsigned int l_face = 0;
    // The face number is captured by reference because it has to go on counting from one call to
    // the next.
    ForEachTriangle(p_grid, 0,
                    [l_file, &l_face](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    {
                        std::fprintf(
                            l_file,
                            "\t\t\t*MESH_FACE %5u:    A: %5u B: %5u C: %5u AB:    1 BC:    1 CA:    0"
                            "\t *MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                            l_face++, p_a, p_b, p_c);
                    });
    // One texture vertex per grid vertex, numbered by the same Corner, so that the texture faces
    // below can reuse the corner numbers of the mesh faces.
    std::fprintf(l_file, "\t\t}\n\t\t*MESH_NUMTVERTEX %u\n\t\t*MESH_TVERTLIST {\n", p_grid.Vertices());
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            std::fprintf(l_file, "\t\t\t*MESH_TVERT %u\t%.4f\t%.4f\t0.0000\n", p_grid.Corner(l_column, l_row),
                         double(l_column) / p_grid.m_columns, double(l_row) / p_grid.m_rows);
        }
    }
    std::fprintf(l_file, "\t\t}\n\t\t*MESH_NUMTVFACES %u\n\t\t*MESH_TFACELIST {\n", p_grid.Triangles());
    // Counting restarts so that texture face n describes the same triangle as mesh face n; both
    // lists come from the same ForEachTriangle walk.
    l_face = 0;
    ForEachTriangle(p_grid, 0,
                    [l_file, &l_face](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    { std::fprintf(l_file, "\t\t\t*MESH_TFACE %u\t%u\t%u\t%u\n", l_face++, p_a, p_b, p_c); });
    std::fprintf(l_file, "\t\t}\n\t}\n}\n");
    std::fclose(l_file);
}

// A chunk of a 3DS file: its identifier, then its length once its contents are written.
class ChunkWriter
{
public:
    // Writes the identifier, then four zero bytes to hold the place of the length, and remembers
    // where they are. Chunks nest: one begun before the last is ended becomes its child, and each
    // Begin needs its own End.
    void Begin(uint16_t p_id)
    {
        Value(p_id);
        m_open.push_back(m_bytes.size());
        Value(uint32_t(0));
    }
    // Closes the innermost open chunk. The length counts the six bytes of identifier and length as
    // well as the contents and any child chunks: a chunk holding one int32_t gets 2 + 4 + 4 = 10.
    // Calling it with no chunk open is not allowed, as m_open would be empty.
    void End()
    {
        const size_t l_begin = m_open.back() - sizeof(uint16_t);
        const uint32_t l_length = uint32_t(m_bytes.size() - l_begin);
        std::memcpy(m_bytes.data() + m_open.back(), &l_length, sizeof(l_length));
        m_open.pop_back();
    }
    // Appends the value's bytes as they lie in memory, so the width in the file is that of T,
    // which is why callers cast to the exact type. 3DS numbers are little-endian, so the host must
    // be too.
    template <typename T>
    void Value(T p_value)
    {
        const auto* l_bytes = reinterpret_cast<const uint8_t*>(&p_value);
        m_bytes.insert(m_bytes.end(), l_bytes, l_bytes + sizeof(T));
    }
    // The extra byte is the terminating zero, which marks where the name ends.
    void Name(const std::string& p_name)
    {
        m_bytes.insert(m_bytes.end(), p_name.c_str(), p_name.c_str() + p_name.size() + 1);
    }
    // To be called once every chunk is ended, because an open one still has zero as its length.
    // The temporary stream is flushed and closed at the end of the statement.
    void Save(const std::string& p_path) const
    {
        std::ofstream(p_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(m_bytes.data()), std::streamsize(m_bytes.size()));
    }

private:
    // The whole file is built in memory, since a chunk's length is known only after its contents
    // and is then patched in place.
    std::vector<uint8_t> m_bytes;
    // Offsets in m_bytes of the length fields still to be filled, innermost chunk last. Offsets
    // stay valid when m_bytes grows and moves, where pointers would not.
    std::vector<size_t> m_open;
};

// A 3DS object holds at most 65 535 vertices and faces: the grid is written as bands of rows, one object
// each, whose edge rows of vertices the bands on either side both hold.
void Write3ds(const Grid& p_grid, const std::string& p_path)
{
    constexpr unsigned int MaxFaces = 65535;
    // The whole rows of cells that fit in one object. For the large grid, 65535 / 1416 = 46 rows,
    // which make 65 136 faces and 709 * 47 = 33 323 vertices, so counts and indices both fit in 16
    // bits. A grid wider than 32 767 columns would give 0 here and the loop below would never
    // advance.
    const unsigned int l_bandRows = MaxFaces / (2 * p_grid.m_columns);
    ChunkWriter l_file;
    l_file.Begin(0x4D4D);
    l_file.Begin(0x0002);
    l_file.Value(int32_t(3));
    l_file.End();
    l_file.Begin(0x3D3D);
    l_file.Begin(0x3D3E);
    l_file.Value(int32_t(3));
    l_file.End();
    for (unsigned int l_first = 0; l_first < p_grid.m_rows; l_first += l_bandRows)
    {
        // The last band takes what is left: the large grid's 707 rows make fifteen bands of 46 and
        // one of 17, the small grid's 223 rows one of 146 and one of 77.
        const Grid l_band{p_grid.m_columns, std::min(l_bandRows, p_grid.m_rows - l_first)};
        l_file.Begin(0x4000);
        // Named by its first row, so the names differ within the file: band0, band46, band92 and
        // so on.
        l_file.Name("band" + std::to_string(l_first));
        l_file.Begin(0x4100);
        l_file.Begin(0x4110);
        l_file.Value(uint16_t(l_band.Vertices()));
        float l_xyz[3];
        for (unsigned int l_row = 0; l_row <= l_band.m_rows; ++l_row)
        {
            for (unsigned int l_column = 0; l_column <= l_band.m_columns; ++l_column)
            {
                // The row is that of the whole grid, not of the band, so that each band lies in
                // its own place and its last row coincides with the first of the next.
                p_grid.Position(l_column, l_first + l_row, l_xyz);
                l_file.Value(l_xyz[0]);
                l_file.Value(l_xyz[1]);
                l_file.Value(l_xyz[2]);
            }
        }
        l_file.End();
        // Before the faces, which take their corners' coordinates from it.
        l_file.Begin(0x4140);
        l_file.Value(uint16_t(l_band.Vertices()));
        for (unsigned int l_row = 0; l_row <= l_band.m_rows; ++l_row)
        {
            for (unsigned int l_column = 0; l_column <= l_band.m_columns; ++l_column)
            {
                // Divided by the whole grid's size, so that the texture runs on across the bands
                // instead of starting again in each.
                l_file.Value(float(l_column) / float(p_grid.m_columns));
                l_file.Value(float(l_first + l_row) / float(p_grid.m_rows));
            }
        }
        l_file.End();
        l_file.Begin(0x4120);
        l_file.Value(uint16_t(l_band.Triangles()));
        // Walks the band, not the grid: indices are local to the object and start again at 0. The
        // band keeps the grid's column count, so its numbering matches the order in which its
        // vertices were written above.
        ForEachTriangle(l_band, 0,
                        [&l_file](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                        {
                            l_file.Value(uint16_t(p_a));
                            l_file.Value(uint16_t(p_b));
                            l_file.Value(uint16_t(p_c));
                            // A fourth 16-bit value follows the three corners, so each face takes
                            // eight bytes.
                            l_file.Value(uint16_t(0));
                        });
        // Closes the face chunk, then the two chunks around it that were begun for this band. The
        // next band must start as their sibling, not inside them.
        l_file.End();
        l_file.End();
        l_file.End();
    }
    l_file.End();
    l_file.End();
    l_file.Save(p_path);
}

// The keyframed models hold a grid of 100 000 triangles.
const Grid KeyframeGrid{250, 200};

// The length is passed explicitly because the bytes may include zeros, and binary mode keeps them
// from being translated.
void WriteBytes(const std::string& p_bytes, const std::string& p_path)
{
    std::ofstream(p_path, std::ios::binary).write(p_bytes.data(), std::streamsize(p_bytes.size()));
}

// A frame of an MD2 model holds at most 2070 vertices: the model's triangles lie over a lattice of 45 x 45
// of them, those of its cells taken in turn until there are as many as the grid has. Two frames, the
// second raised.
void WriteMd2(const Grid& p_grid, const std::string& p_path)
{
    const Grid l_lattice{44, 44};
    // The grid's extent in the 256 steps of a vertex byte.
    const float l_scale[3] = {100.0f / 255.0f, 100.0f / 255.0f, 1.25f / 255.0f};
    KeyframeModels::Md2Model l_model;
    l_model.m_skinWidth = 256;
    l_model.m_skinHeight = 256;
    l_model.m_skins = {"grid.pcx"};
    KeyframeModels::Md2Frame l_frame;
    // A vertex byte times this scale gives back the coordinate, to within half a step.
    l_frame.m_scale = {l_scale[0], l_scale[1], l_scale[2]};
    l_frame.m_name = "grid1";
    float l_xyz[3];
    for (unsigned int l_row = 0; l_row <= l_lattice.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= l_lattice.m_columns; ++l_column)
        {
            l_lattice.Position(l_column, l_row, l_xyz);
            // The nearest step of each axis. x = 25 at column 11 gives 25 / (100 / 255) = 63.75,
            // stored as 64; the largest x, y and z all give 255, the last value a byte holds.
            l_frame.m_vertices.push_back({uint8_t(std::lround(l_xyz[0] / l_scale[0])),
                                          uint8_t(std::lround(l_xyz[1] / l_scale[1])),
                                          uint8_t(std::lround(l_xyz[2] / l_scale[2]))});
            // In texels of the 256 x 256 skin, by integer division: column 1 gives 256 / 44 = 5
            // and the last column 256. It is pushed along with the vertex, so both lists share one
            // numbering.
            l_model.m_texCoords.push_back({int16_t(l_column * 256 / l_lattice.m_columns),
                                           int16_t(l_row * 256 / l_lattice.m_rows)});
        }
    }
    std::vector<std::array<int16_t, 6>> l_cells;
    ForEachTriangle(l_lattice, 0,
                    [&l_cells](unsigned int p_a, unsigned int p_b, unsigned int p_c) {
                        // The three corner numbers come twice, once for the vertices and once for
                        // the texture coordinates, which are numbered alike.
                        l_cells.push_back({int16_t(p_a), int16_t(p_b), int16_t(p_c), int16_t(p_a), int16_t(p_b),
                                           int16_t(p_c)});
                    });
    // The lattice has 2 * 44 * 44 = 3872 triangles, so the 100 000 asked for go round it 25 times
    // and then take the first 3200 again. Many triangles therefore coincide; the face count, which
    // BM_Import checks, is what has to match.
    for (unsigned int l_triangle = 0; l_triangle < p_grid.Triangles(); ++l_triangle)
    {
        l_model.m_triangles.push_back(l_cells[l_triangle % l_cells.size()]);
    }
    // Both frames keep the same vertex bytes; only the name and translation of the second are
    // changed, which lifts it by 1 in z.
    l_model.m_frames = {l_frame, l_frame};
    l_model.m_frames[1].m_name = "grid2";
    l_model.m_frames[1].m_translation = {0.0f, 0.0f, 1.0f};
    WriteBytes(l_model.Bytes(), p_path);
}

// The grid as one surface of two frames, the second raised.
void WriteMd3(const Grid& p_grid, const std::string& p_path)
{
    KeyframeModels::Md3Surface l_surface;
    l_surface.m_name = "grid";
    l_surface.m_nbFrames = 2;
    l_surface.m_shaders = {"grid.tga"};
    float l_xyz[3];
    // Vertices of all frames go into one list, the whole first frame and then the whole second: 2
    // * 50 451 entries here. Positions are in 64ths of a unit, so the raise of 64 is one unit, and
    // the largest value, 100 * 64 = 6400, is well within an int16_t.
    for (int16_t l_raise : {int16_t(0), int16_t(64)})
    {
        for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
        {
            for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
            {
                p_grid.Position(l_column, l_row, l_xyz);
                l_surface.m_vertices.push_back({int16_t(std::lround(l_xyz[0] * 64.0f)),
                                                int16_t(std::lround(l_xyz[1] * 64.0f)),
                                                int16_t(std::lround(l_xyz[2] * 64.0f) + l_raise)});
            }
        }
    }
    // Written once, not per frame: the two frames share them.
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            l_surface.m_texCoords.push_back(
                {float(l_column) / float(p_grid.m_columns), float(l_row) / float(p_grid.m_rows)});
        }
    }
    // Indices count within a frame, so one triangle list serves both frames.
    ForEachTriangle(p_grid, 0,
                    [&l_surface](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    { l_surface.m_triangles.push_back({int32_t(p_a), int32_t(p_b), int32_t(p_c)}); });
    KeyframeModels::Md3Model l_model;
    l_model.m_nbFrames = 2;
    l_model.m_surfaces = {l_surface};
    WriteBytes(l_model.Bytes(), p_path);
}

// The files, written once into a scratch folder that goes at exit. Built after the root, so that
// the meshes go before the render system does.
struct ModelFiles
{
    // The render system and the materials come first, then the frame, then the files. m_folder has
    // to be set before the first call of Path, which builds on it.
    ModelFiles()
    {
        EnsureRenderSystem();
        Velmor3D::MaterialManager::Initialise();
        // A host's window is open before it imports, so every case builds its meshes as a viewer does,
        // without the lines only a line-drawing window wants.
        RenderReleasingFrame();
        // The process number keeps two runs at the same time from writing to, or removing, each
        // other's folder.
        m_folder =
            (std::filesystem::temp_directory_path() / ("velmor-import-bench-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(m_folder);
        WriteObj(LargeGrid, Path("large.obj"));
        WriteObj(SmallGrid, Path("small.obj"));
        WritePly(LargeGrid, Path("large.ply"));
        WritePly(SmallGrid, Path("small.ply"));
        WriteAse(LargeGrid, Path("large.ase"));
        WriteAse(SmallGrid, Path("small.ase"));
        Write3ds(LargeGrid, Path("large.3ds"));
        Write3ds(SmallGrid, Path("small.3ds"));
        WriteMd2(KeyframeGrid, Path("grid.md2"));
        WriteMd3(KeyframeGrid, Path("grid.md3"));
    }

    ~ModelFiles()
    {
        // With an error code, remove_all reports a failure there instead of throwing a filesystem
        // error out of the destructor.
        std::error_code l_error;
        std::filesystem::remove_all(m_folder, l_error);
    }

    std::string Path(const std::string& p_name) const { return m_folder + "/" + p_name; }

    std::string m_folder;
};

// Built on the first call, so inside the first benchmark that runs. The benchmark library may call
// a case several times to settle its iteration count; the files are still written only once.
const ModelFiles& Files()
{
    static const ModelFiles s_files;
    return s_files;
}

// What the import made goes, the submeshes' buffers with it as a frame releases them, and the memory freed
// goes back to the system, so that the next peak starts from what the process really holds.
void ReleaseEverything()
{
    // Callers must have dropped their own pointers to scenes and meshes first, or what these point
    // to outlives the clearing. Trim comes last so that it can give back what the steps before it
    // freed.
    Velmor3D::SceneManager::Clear();
    Velmor3D::MeshManager::Clear();
    Velmor3D::MaterialManager::DeleteAll();
    RenderReleasingFrame();
    CallRecorder::Instance().Clear();
    PeakMemory::Trim();
}

// By the extension of the file.
bool ImportFile(Velmor3D::Scene& p_scene, const std::string& p_path)
{
    // The comparison is case-sensitive and includes the dot. Anything not listed, .obj among it,
    // is imported as an OBJ.
    const std::string l_extension = std::filesystem::path(p_path).extension().string();
    if (l_extension == ".ply")
    {
        return p_scene.ImportPLY(p_path);
    }
    if (l_extension == ".ase")
    {
        return p_scene.ImportASE(p_path);
    }
    if (l_extension == ".md2")
    {
        return p_scene.ImportMD2(p_path, "");
    }
    if (l_extension == ".md3")
    {
        return p_scene.ImportMD3(p_path);
    }
    return l_extension == ".3ds" ? p_scene.Import3DS(p_path) : p_scene.ImportObj(p_path);
}

// The whole import of the file into the main scene, its mesh built (vertices, faces, buffers, normals);
// the release of the scene is not timed. The peak is that of the whole process during the import.
void BM_Import(benchmark::State& p_state, const char* p_file, const Grid& p_grid)
{
    // Fetched before the loop, so that the writing of the files, when this is the first case to
    // run, stays outside the iterations.
    const std::string l_path = Files().Path(p_file);
    double l_peak = 0.0;
    double l_before = 0.0;
    unsigned int l_faces = 0;
    for (auto _ : p_state)
    {
        // The scene and what it holds go before the release.
        {
            const auto l_pScene = Velmor3D::SceneManager::CreateElement("MainScene");
            // Read after the scene exists and just before the import, so peak_MB less
            // rss_before_MB is about what the import added at its highest. Both counters keep the
            // values of the last iteration only.
            l_before = PeakMemory::StatusMiB("VmRSS");
            PeakMemory::ResetPeak();
            const auto l_start = std::chrono::steady_clock::now();
            const bool l_imported = ImportFile(*l_pScene, l_path);
            p_state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count());
            // Read while the import's results are still alive, and after the time is recorded, so
            // that reading it is not timed.
            l_peak = PeakMemory::StatusMiB("VmHWM");
            // The geometry is looked up by the file's stem, "large" for large.obj. For a 3DS file
            // this one geometry must hold the faces of all the bands, or the count below fails.
            const Velmor3D::Scene::GeometryPtr l_pImported =
                l_pScene->GetGeometry(std::filesystem::path(p_file).stem().string());
            l_faces = l_pImported.null() ? 0 : l_pImported->GetMesh()->GetNbFaces();
            // A partial import would look like a fast one, so it ends the whole run. std::exit
            // still destroys static objects, so the scratch folder is removed.
            if (!l_imported || l_faces != p_grid.Triangles())
            {
                std::cerr << "ModelImportBench: " << p_file << " did not import whole" << std::endl;
                std::exit(EXIT_FAILURE);
            }
        }
        ReleaseEverything();
    }
    p_state.counters["faces"] = double(l_faces);
    p_state.counters["file_MB"] = double(std::filesystem::file_size(l_path)) / (1024.0 * 1024.0);
    p_state.counters["rss_before_MB"] = l_before;
    p_state.counters["peak_MB"] = l_peak;
    // Inverted, the rate becomes time per face, in seconds, which the library prints with a unit
    // prefix: one second per import of 1 001 112 faces shows as about 999n.
    p_state.counters["ns_per_face"] = benchmark::Counter(
        double(l_faces), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The mesh of the grid built through the submesh's own operations, without any file, as an import
// builds it: the managed mesh "built".
void BuildGridMesh(const Grid& p_grid)
{
    // The manager keeps the mesh after this function's pointers go, until ReleaseEverything clears
    // it; the name is then free for the next iteration.
    const Velmor3D::MeshManager::MeshPtr l_pMesh =
        Velmor3D::MeshManager::CreateMesh("built", {}, {}, Velmor3D::Mesh::eCustom);
    const Velmor3D::Mesh::SubmeshPtr l_pSubmesh = l_pMesh->CreateSubmesh(1);
    float l_xyz[3];
    for (unsigned int l_row = 0; l_row <= p_grid.m_rows; ++l_row)
    {
        for (unsigned int l_column = 0; l_column <= p_grid.m_columns; ++l_column)
        {
            p_grid.Position(l_column, l_row, l_xyz);
            // Added in Corner order, so that the numbers ForEachTriangle hands out from 0 are the
            // submesh's vertex indices.
            l_pSubmesh->AddVertex(l_xyz[0], l_xyz[1], l_xyz[2]);
        }
    }
    const unsigned int l_rowLength = p_grid.m_columns + 1;
    ForEachTriangle(p_grid, 0,
                    [&l_pSubmesh, l_rowLength](unsigned int p_a, unsigned int p_b, unsigned int p_c)
                    {
                        // The first two corners are swapped, which reverses the way the triangle
                        // turns. The texture coordinates must follow the same order: V1 belongs to
                        // p_b, V2 to p_a.
                        const Velmor3D::Submesh::FacePtr l_pFace = l_pSubmesh->AddFace(p_b, p_a, p_c, 0);
                        // Undoes Corner: the remainder is the column and the quotient the row, so
                        // vertex 712 of the large grid is column 3 of row 1. The coordinates thus
                        // count cells instead of running from 0 to 1.
                        l_pFace->SetTexCoordV1(float(p_b % l_rowLength), float(p_b / l_rowLength));
                        l_pFace->SetTexCoordV2(float(p_a % l_rowLength), float(p_a / l_rowLength));
                        l_pFace->SetTexCoordV3(float(p_c % l_rowLength), float(p_c / l_rowLength));
                    });
    l_pMesh->ComputeContainers();
    l_pSubmesh->GenerateBuffers();
    l_pMesh->SetNormals(false);
}

// What the engine's building costs of an import: the same mesh without any file.
void BM_EngineBuildOnly(benchmark::State& p_state, const Grid& p_grid)
{
    // Called only for what its constructor sets up, the render system, the materials and the first
    // frame, so that this case runs under the same conditions as the imports.
    Files();
    double l_peak = 0.0;
    for (auto _ : p_state)
    {
        PeakMemory::ResetPeak();
        const auto l_start = std::chrono::steady_clock::now();
        BuildGridMesh(p_grid);
        p_state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - l_start).count());
        l_peak = PeakMemory::StatusMiB("VmHWM");
        // Runs after SetIterationTime, so the release is left out of the reported time.
        ReleaseEverything();
    }
    p_state.counters["faces"] = double(p_grid.Triangles());
    p_state.counters["peak_MB"] = l_peak;
    p_state.counters["ns_per_face"] =
        benchmark::Counter(double(p_grid.Triangles()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

// In each of these cases the file must go with the grid it was written from, as BM_Import stops
// the run on any other face count. UseManualTime makes the library report the time given to
// SetIterationTime; without it, creating and releasing the scene would count too.
BENCHMARK_CAPTURE(BM_Import, ObjLarge, "large.obj", LargeGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// With about a tenth of the triangles, the small case shows how the cost grows: if ns_per_face
// stays level between the two, the import time is proportional to the size.
BENCHMARK_CAPTURE(BM_Import, ObjSmall, "small.obj", SmallGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, PlyLarge, "large.ply", LargeGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, PlySmall, "small.ply", SmallGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, AseLarge, "large.ase", LargeGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, AseSmall, "small.ase", SmallGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, SMaxLarge, "large.3ds", LargeGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, SMaxSmall, "small.3ds", SmallGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// The grid passed gives only the expected face count, 100 000: the MD2 file holds the repeated
// lattice, not this grid's own vertices.
BENCHMARK_CAPTURE(BM_Import, Md2, "grid.md2", KeyframeGrid)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Import, Md3, "grid.md3", KeyframeGrid)->Unit(benchmark::kMillisecond)->UseManualTime();
// Built from the same grid as the large imports, so the difference in ns_per_face is roughly the
// cost of reading and parsing a format.
BENCHMARK_CAPTURE(BM_EngineBuildOnly, Large, LargeGrid)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_EngineBuildOnly, Small, SmallGrid)->Unit(benchmark::kMillisecond)->UseManualTime();
