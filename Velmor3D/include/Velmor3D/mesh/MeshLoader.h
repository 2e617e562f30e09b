#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/ResourceLoader.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// Writes and reads the binary mesh file "vmsh": the name, the type and every submesh with its material
// name, its vertices and its smoothing groups with their faces.
class VELMOR3D_API MeshLoader : public Velmor::Resource::ResourceLoader<Mesh>
{
public:
    using MeshPtr = Velmor::Templates::SharedPtr<Mesh>;

    // The file p_folder/name.vmsh, created or replaced; false at the first failed write, and for a name
    // holding a path separator.
    bool SaveToFile(const Velmor::String& p_folder, MeshPtr p_pMesh);
    // A plain mesh outside the manager; null, with a log line naming the file, when the file cannot be
    // opened or is not a whole mesh file.
    MeshPtr LoadFromFile(const Velmor::String& p_path);
    // The reader that the extension names; null for any other extension, or none.
    MeshPtr LoadFromExtFile(const Velmor::String& p_path);

private:
    // Foreign models are imported into scenes, not read as meshes: these give null.
    MeshPtr _loadFrom3DS(const Velmor::String& p_path);
    MeshPtr _loadFromAse(const Velmor::String& p_path);
    MeshPtr _loadFromObj(const Velmor::String& p_path);
    MeshPtr _loadFromPly(const Velmor::String& p_path);
    MeshPtr _loadFromMd2(const Velmor::String& p_path);
    MeshPtr _loadFromMd3(const Velmor::String& p_path);
};
} // namespace Velmor3D
