#pragma once

#include <gtest/gtest.h>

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
        std::string l_template = (std::filesystem::temp_directory_path() / "velmor-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(l_template.data()), nullptr);
        m_folder = l_template;
    }

    void TearDown() override
    {
        std::error_code l_error;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, l_error);
        std::filesystem::remove_all(m_folder, l_error);
    }

    std::string PathOf(const std::string& p_name) const { return (m_folder / p_name).string(); }

    static void WriteBytes(const std::string& p_path, const std::string& p_bytes)
    {
        std::ofstream l_stream(p_path, std::ios::binary | std::ios::trunc);
        l_stream << p_bytes;
    }

    static std::string ReadBytes(const std::string& p_path)
    {
        std::ifstream l_stream(p_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(l_stream), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
};
