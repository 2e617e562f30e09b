/*
 * Saves a material as a text block and loads one from a binary record, two different formats. A
 * loaded material stays outside the manager until its last pass has been read, so a bad file adds
 * nothing there.
 */
#include "BinaryReading.h"

#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialLoader.h>
#include <Velmor3D/scene/MaterialManager.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
bool MaterialLoader::SaveToFile(File& p_file, SharedPtr<Material> p_pMaterial)
{
    if (p_pMaterial.null())
    {
        return false;
    }
    bool l_ok = p_file.WriteText("material " + p_pMaterial->GetName() + "\n") && p_file.WriteText("{\n");
    const Material::PassPtrArray l_passes = p_pMaterial->GetPasses();
    for (size_t l_index = 0; l_ok && l_index < l_passes.size(); ++l_index)
    {
        // The blank line goes between passes, so none comes before the first. A failure ends the
        // loop through l_ok.
        l_ok = (l_index == 0 || p_file.WriteText("\n")) && l_passes[l_index]->Write(p_file);
    }
    return l_ok && p_file.WriteText("}\n");
}

SharedPtr<Material> MaterialLoader::LoadFromFile(const String& p_path)
{
    File l_file(p_path, File::eRead | File::eBinary);
    if (!l_file.IsOk())
    {
        Log::LogMessage("MaterialLoader :: LoadFromFile - can't open the material file " + p_path);
        return SharedPtr<Material>();
    }
    String l_name;
    uint32_t l_passCount = 0;
    bool l_ok = ReadText(l_file, l_name);
    if (l_ok)
    {
        Log::LogMessage("Reading material " + l_name);
        // Refuses a count that the remaining bytes could not hold, before the loop creates a pass
        // for each.
        l_ok = l_file.Read(l_passCount) == sizeof(l_passCount) &&
               FileCanHold(l_file, l_passCount, Pass::sm_minRecordSize);
    }
    SharedPtr<Material> l_pMaterial;
    if (l_ok)
    {
        // Pass 0 is made here and the records are added after it: a file with two records gives
        // three passes. _addLoadedMaterial relies on this when it skips pass 0.
        l_pMaterial = MaterialManager::_makeMaterial(l_name, 1);
        for (uint32_t l_index = 0; l_ok && l_index < l_passCount; ++l_index)
        {
            l_ok = l_pMaterial->CreatePass()->Read(l_file);
        }
    }
    if (!l_ok)
    {
        Log::LogMessage("MaterialLoader :: LoadFromFile - " + p_path + " is not a valid material file");
        return SharedPtr<Material>();
    }
    // May return a material other than the one just read, when the name is already taken.
    return MaterialManager::_addLoadedMaterial(l_pMaterial);
}
} // namespace Velmor3D
