#pragma once

#include <CallRecorder.h>
#include <TemporaryFolder.h>

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>

#include <gtest/gtest.h>

#include <memory>

// A root with the recording render system created through the real plug-in loader, and a scratch folder;
// the recorder starts empty.
class RecordingEngine : public TemporaryFolder
{
protected:
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        m_pRoot = std::make_unique<Velmor3D::Root>(m_wantedFPS);
        m_pRoot->LoadPlugin("RecordingPlugin.so");
        ASSERT_EQ(m_pRoot->GetRendererServer().GetDriverCount(), 1u);
        m_pRoot->GetRendererServer().GetDriver(0)->CreateRenderSystem();
        CallRecorder::Instance().Clear();
    }

    void TearDown() override
    {
        m_pRoot.reset();
        TemporaryFolder::TearDown();
    }

    static std::vector<std::string> Functions() { return CallRecorder::Instance().Functions(); }

    // The root's frame rate, which a fixture may change before SetUp.
    unsigned int m_wantedFPS = 25;
    std::unique_ptr<Velmor3D::Root> m_pRoot;
};
