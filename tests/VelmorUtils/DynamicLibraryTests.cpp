/*
 * Checks that a dynamic library handle finds a module by its bare name, hands out function
 * addresses while it is open, and keeps an error text after a refusal. Each test runs from a
 * temporary folder and returns to the previous one afterwards, so a module found by its bare name
 * must come from somewhere other than the working folder.
 */
#include <VelmorUtils/DynamicLibrary.h>

#include <TemporaryFolder.h>

#include <filesystem>

using Velmor::Utils::DynamicLibrary;

namespace
{
// Changes the working folder for one test, so that nothing is found through it.
class DynamicLibraryTest : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
    }
    void TearDown() override
    {
        // Leave the folder before the base class tears down, so that the process no longer stands
        // in m_folder at that point.
        std::filesystem::current_path(m_previous);
        TemporaryFolder::TearDown();
    }
    std::filesystem::path m_previous;
};
} // namespace

TEST_F(DynamicLibraryTest, PlainNameIsFoundBesideThisModule)
{
    DynamicLibrary l_library;
    EXPECT_EQ(l_library.GetFunction("SingletonModule_Answer"), nullptr);
    ASSERT_TRUE(l_library.Open("SingletonModule.so")) << l_library.GetLastError();
    auto l_answer = reinterpret_cast<int (*)()>(l_library.GetFunction("SingletonModule_Answer"));
    ASSERT_NE(l_answer, nullptr);
    EXPECT_EQ(l_answer(), 42);
    EXPECT_EQ(l_library.GetFunction(Velmor::String("NoSuchSymbol")), nullptr);
    EXPECT_NE(l_library.GetLastError().find("NoSuchSymbol"), std::string::npos) << l_library.GetLastError();
    l_library.Close();
    EXPECT_EQ(l_library.GetFunction("SingletonModule_Answer"), nullptr);
}

TEST_F(DynamicLibraryTest, MissingOrBrokenLibraryIsRefusedWithTheLoaderText)
{
    DynamicLibrary l_library;
    EXPECT_FALSE(l_library.Open("NoSuchPlugin.so"));
    EXPECT_NE(l_library.GetLastError().find("NoSuchPlugin.so"), std::string::npos)
        << l_library.GetLastError();
    EXPECT_EQ(l_library.GetFunction("anything"), nullptr);

    WriteBytes(PathOf("Broken.so"), "not an ELF file");
    EXPECT_FALSE(l_library.Open(PathOf("Broken.so")));
    // The wording belongs to the loader, so only its presence is checked.
    EXPECT_FALSE(l_library.GetLastError().empty());
}
