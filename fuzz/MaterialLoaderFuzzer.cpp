#include "FuzzEngine.h"

#include <Velmor3D/scene/MaterialLoader.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <VelmorUtils/ImageManager.h>

#include <cstddef>
#include <cstdint>
#include <string>

using Velmor3D::MaterialManager;

namespace
{
std::string g_folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = FuzzEngine::Start("MaterialLoaderFuzzer");
    return 0;
}

// Any binary material loads into the manager or is refused; what loads has the passes its records gave
// and is released, with the images its units named, before the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size)
{
    const std::string l_input = g_folder + "/input.vmat";
    FuzzEngine::WriteInput(l_input, p_data, p_size);
    const MaterialManager::MaterialPtr l_pMaterial = Velmor3D::MaterialLoader().LoadFromFile(l_input);
    if (!l_pMaterial.null())
    {
        if (l_pMaterial->GetNbPasses() == 0 || !MaterialManager::HasElement(l_pMaterial->GetName()))
        {
            FuzzEngine::Fail("MaterialLoaderFuzzer", "a material read has no pass or is not managed");
        }
        // What the engine thread does with a material read: its passes and units reach the renderers.
        l_pMaterial->Initialise();
    }
    MaterialManager::DeleteAll();
    MaterialManager::Clear();
    MaterialManager::Update();
    Velmor::Resource::ImageManager::Clear();
    FuzzEngine::EndInput();
    return 0;
}
