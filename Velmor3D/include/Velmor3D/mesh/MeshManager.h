#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

#include <vector>

namespace Velmor3D
{
// The process-wide meshes by name, and the factory of meshes of every type. No lock: the builders run on
// the GUI thread, the engine thread draws, and the root's frame lock orders the two.
class VELMOR3D_API MeshManager : public Velmor::Templates::UniqueManager<Mesh, MeshManager>
{
    friend class Velmor::Templates::UniqueManager<Mesh, MeshManager>;

public:
    using MeshPtr = Velmor::Templates::SharedPtr<Mesh>;

    // A new mesh of the type, its numbers read by position from p_counts and p_sizes, added to the
    // manager unless the name is taken (the earlier mesh stays; the new one is still returned). Null, with
    // a log line, for an unknown type or fewer numbers than the type reads.
    static MeshPtr CreateMesh(const Velmor::String& p_name, const std::vector<unsigned int>& p_counts,
                              const std::vector<float>& p_sizes, Mesh::eTYPE p_eType);
    // Saves every mesh, in name order, into the folder of p_path (the path up to its last '/', or the
    // path itself); false at the first failure.
    static bool Write(const Velmor::String& p_path);
    // Loads and adds every file of that folder whose name contains ".vmsh", in listing order; false at
    // the first that does not load.
    static bool Read(const Velmor::String& p_path);

private:
    MeshManager() = default;
    ~MeshManager() = default;
};
} // namespace Velmor3D
