#pragma once

#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A scene of many small geometries as the viewer loads it, written in a folder of the program's own under
// the system's temporary folder: N cubes in a wall, each with a mesh of its own, either each on a node of
// its own in the four materials of the scene's library, or all hung on the root node, each in a material
// of its own.
class CubeScene
{
public:
    enum eLAYOUT
    {
        eOwnNodes,
        eOnRootOwnMaterials,
    };

    explicit CubeScene(unsigned int p_count, eLAYOUT p_eLayout = eOwnNodes)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("velmor-cubes-" + std::to_string(getpid()) + "-" + std::to_string(p_count) + "-" +
                    std::to_string(int(p_eLayout))))
    {
        std::filesystem::create_directories(m_folder);
        _writeMaterials(p_eLayout == eOwnNodes ? 4 : p_count);
        _writeScene(p_count, p_eLayout);
    }

    ~CubeScene()
    {
        std::error_code l_error;
        std::filesystem::remove_all(m_folder, l_error);
    }

    CubeScene(const CubeScene&) = delete;
    CubeScene& operator=(const CubeScene&) = delete;

    std::string GetPath() const { return (m_folder / "cubes.vscn").string(); }
    std::string GetLogPath() const { return (m_folder / "cubes.log").string(); }

private:
    static std::string _materialName(unsigned int p_index) { return "Material" + std::to_string(p_index); }

    void _writeMaterials(unsigned int p_count) const
    {
        std::ofstream l_file(m_folder / "cubes.vmtl", std::ios::trunc);
        for (unsigned int i = 0; i < p_count; ++i)
        {
            l_file << "material " << _materialName(i)
                   << "\n{\n\tpass\n\t{\n\t\tambient 0.2 0.2 0.2 1\n\t\tdiffuse " << float(i % 5) * 0.2f
                   << " 0.5 0.2 1\n\t\tshininess 20\n\t}\n}\n\n";
        }
    }

    void _writeScene(unsigned int p_count, eLAYOUT p_eLayout) const
    {
        std::ofstream l_file(m_folder / "cubes.vscn", std::ios::trunc);
        l_file
            << "ambient_light 0.2 0.2 0.2 1\n\nlight Sun\n{\n\ttype directional\n\tposition 0.4 0.6 1\n}\n\n"
            << "scene_node Centre\n{\n\tposition 0 0 -30\n}\n\n";
        const unsigned int l_columns = 200;
        for (unsigned int i = 0; i < p_count; ++i)
        {
            const std::string l_index = std::to_string(i);
            std::string l_parent = "RootNode";
            if (p_eLayout == eOwnNodes)
            {
                l_parent = "Node" + l_index;
                l_file << "scene_node " << l_parent << "\n{\n\tattach_to Centre\n\tposition "
                       << 0.4f * float(i % l_columns) - 40.0f << " " << 0.4f * float(i / l_columns) - 20.0f
                       << " 0\n}\n\n";
            }
            l_file << "object Cube" << l_index << "\n{\n\tparent " << l_parent
                   << "\n\tmesh\n\t{\n\t\ttype cube 0.3 0.3 0.3\n\t\tmaterial "
                   << _materialName(p_eLayout == eOwnNodes ? i % 4 : i) << "\n\t}\n}\n\n";
        }
    }

    std::filesystem::path m_folder;
};

// Time a geometry, and the peak memory of the case, in MB.
inline void ReportPerGeometry(benchmark::State& p_state, unsigned int p_count)
{
    p_state.counters["per_geometry"] = benchmark::Counter(
        double(p_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    p_state.counters["peak_MB"] = PeakMemory::StatusMiB("VmHWM");
}
