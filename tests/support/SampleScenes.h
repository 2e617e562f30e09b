#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The names, without their extension, of the scene files in p_folder, sorted so that the tests they name
// keep one order.
inline std::vector<std::string> SampleSceneNames(const std::string& p_folder)
{
    std::vector<std::string> l_scenes;
    for (const auto& l_entry : std::filesystem::directory_iterator(p_folder))
    {
        if (l_entry.path().extension() == ".vscn")
        {
            l_scenes.push_back(l_entry.path().stem().string());
        }
    }
    std::sort(l_scenes.begin(), l_scenes.end());
    return l_scenes;
}
