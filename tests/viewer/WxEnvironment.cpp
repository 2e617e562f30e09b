// wxWidgets on the program's own X server, once for the program, with the image handlers the viewer
// registers at start-up: windows need realised GTK widgets.

#include <XvfbServer.h>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>

namespace
{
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
    }

    void TearDown() override { wxEntryCleanup(); }
};

const ::testing::Environment* const l_pWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);
} // namespace
