/*
 * Gives a googletest fixture a scratch directory of its own under the system's temporary path,
 * with helpers to write, read and list what is in it. SetUp makes the directory and keeps it in
 * m_folder; TearDown deletes it with its contents. Folders made read-only are remembered in
 * between, since they need their permissions back before the deletion. A derived fixture that
 * overrides SetUp or TearDown has to call these too.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder per test, removed afterwards.
class TemporaryFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's in place, so the string must be writable
        // and holds the real path afterwards.
        std::string l_template = (std::filesystem::temp_directory_path() / "velmor-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(l_template.data()), nullptr);
        m_folder = l_template;
    }

    void TearDown() override
    {
        std::error_code l_error;
        // With an error_code these calls report failure there instead of throwing, so the cleanup
        // goes on.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, l_error);
        // Deleting an entry needs write permission on its parent, so a read-only folder with
        // contents would stop remove_all.
        for (const std::string& l_folder : m_readOnlyFolders)
        {
            std::filesystem::permissions(l_folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, l_error);
        }
        std::filesystem::remove_all(m_folder, l_error);
    }

    // An absolute p_name replaces m_folder instead of being appended.
    std::string PathOf(const std::string& p_name) const { return (m_folder / p_name).string(); }

    // A new empty folder that refuses new files; false when the process may write there all the same
    // (root may), so that the caller can skip.
    bool MakeReadOnlyFolder(const std::string& p_path)
    {
        std::filesystem::create_directory(p_path);
        std::filesystem::permissions(p_path,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // Noted before the probe, so TearDown restores the folder whatever the result.
        m_readOnlyFolders.push_back(p_path);
        const std::string l_probe = p_path + "/probe";
        if (!std::ofstream(l_probe))
        {
            return true;
        }
        std::filesystem::remove(l_probe);
        return false;
    }

    static void WriteBytes(const std::string& p_path, const std::string& p_bytes)
    {
        std::ofstream l_stream(p_path, std::ios::binary | std::ios::trunc);
        l_stream << p_bytes;
    }

    // The names of a folder's entries, in name order.
    static std::vector<std::string> NamesIn(const std::filesystem::path& p_folder)
    {
        std::vector<std::string> l_names;
        for (const auto& l_entry : std::filesystem::directory_iterator(p_folder))
        {
            l_names.push_back(l_entry.path().filename().string());
        }
        // directory_iterator gives entries in no specified order.
        std::sort(l_names.begin(), l_names.end());
        return l_names;
    }

    static std::string ReadBytes(const std::string& p_path)
    {
        std::ifstream l_stream(p_path, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(l_stream), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;

private:
    std::vector<std::string> m_readOnlyFolders;
};
