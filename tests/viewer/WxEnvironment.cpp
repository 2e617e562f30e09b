// wxWidgets on the program's own X server, once for the program, with the image handlers the viewer
// registers at start-up: windows need realised GTK widgets. An assertion of the toolkit fails the test that
// made it, rather than waiting on a dialog that no one answers.

#include <XvfbServer.h>

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>

namespace
{
void FailOnAssert(const wxString& p_file, int p_iLine, const wxString& p_function,
                  const wxString& p_condition, const wxString& p_message)
{
    ADD_FAILURE_AT(p_file.utf8_str().data(), p_iLine)
        << "wxWidgets assertion \"" << p_condition.utf8_str() << "\" failed in " << p_function.utf8_str()
        << ": " << p_message.utf8_str();
}

class WxEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_EQ(XvfbServer::StartForProgram(), "");
        setenv("GDK_BACKEND", "x11", 1);
        static char l_name[] = "VelmorViewer";
        static char* l_argv[] = {l_name, nullptr};
        int l_argc = 1;
        ASSERT_TRUE(wxEntryStart(l_argc, l_argv));
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailOnAssert);
    }

    void TearDown() override { wxEntryCleanup(); }
};

const ::testing::Environment* const l_pWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);
} // namespace
