#include <CallRecorder.h>

#include <Velmor3D/render_system/RendererDriver.h>
#include <Velmor3D/render_system/Root.h>

#include <stdexcept>

#define EXPORTED extern "C" __attribute__((visibility("default")))

// One source for the plug-ins that fail to load, and for one that loads but whose driver fails; each is
// built with one of these defined.
#if defined(WITHOUT_VERSION) || defined(THROWING) || defined(THROWING_DRIVER)
namespace
{
class Driver : public Velmor3D::RendererDriver
{
public:
    ~Driver() override { CallRecorder::Instance().Record("BrokenDriver::~BrokenDriver"); }
    Velmor::String GetName() const override { return "Broken"; }
    Velmor3D::RenderSystem* CreateRenderSystem() override
    {
#if defined(THROWING_DRIVER)
        throw std::runtime_error("no render system");
#else
        return nullptr;
#endif
    }
};
} // namespace

EXPORTED void RegisterPlugin(Velmor3D::Root& p_root)
{
    CallRecorder::Instance().Record("RegisterPlugin");
    p_root.GetRendererServer().AddRendererDriver(
        Velmor::Templates::SharedPtr<Velmor3D::RendererDriver>(new Driver));
#if defined(THROWING)
    throw std::runtime_error("registration failed");
#endif
}
#endif

#if defined(WITHOUT_REGISTER) || defined(THROWING) || defined(THROWING_DRIVER)
EXPORTED void GetRequiredVersion(int& p_version)
{
    p_version = 1;
}
#endif
