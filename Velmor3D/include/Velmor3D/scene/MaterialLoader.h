#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Material.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/ResourceLoader.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// Writes a material as the text of the material library and reads one from the binary material format.
class VELMOR3D_API MaterialLoader : public Velmor::Resource::ResourceLoader<Material>
{
public:
    // The material block; false at the first failed write.
    bool SaveToFile(Velmor::Utils::File& p_file, Velmor::Templates::SharedPtr<Material> p_pMaterial);
    // The material is built apart from the manager and given to it only once the whole file was read: a
    // new name gets one default pass before the passes of the file, a name already managed gives that
    // material with the passes of the file appended. Null, with a log line naming the file, when the file
    // cannot be opened or is not a whole material.
    Velmor::Templates::SharedPtr<Material> LoadFromFile(const Velmor::String& p_path);
};
} // namespace Velmor3D
