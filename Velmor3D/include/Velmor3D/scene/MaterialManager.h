#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Material.h>
#include <VelmorUtils/RecursiveMutex.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

#include <map>
#include <unordered_set>
#include <vector>

namespace Velmor3D
{
// The process-wide materials by name, with the materials waiting to be initialised and those waiting to be
// released, both by the next Update on the thread that renders. Every operation below but Read holds the
// manager's lock; the collection operations it inherits take none.
class VELMOR3D_API MaterialManager : public Velmor::Templates::UniqueManager<Material, MaterialManager>
{
    friend class Velmor::Templates::UniqueManager<Material, MaterialManager>;
    friend class Material;
    friend class MaterialLoader;

public:
    using MaterialPtr = Velmor::Templates::SharedPtr<Material>;

    // Builds the default material "DefaultMaterial" (one double-faced pass, initialised at once on the
    // calling thread); it is never among the named materials.
    static void Initialise();
    // Null until Initialise.
    static MaterialPtr GetDefaultMaterial();
    // A new material, queued to be initialised; for a name already present that material, with one more
    // use and its passes untouched.
    static MaterialPtr CreateMaterial(const Velmor::String& p_name, int p_passCount);
    // Queues a material once, until the next Update initialises it.
    static void SetToInitialise(MaterialPtr p_pMaterial);
    // Initialises the queued materials in name order, then releases those to be deleted.
    static void Update();
    // Moves every named material to the materials the next Update releases.
    static void DeleteAll();
    // Drops the named materials and the default one at once; the queues stay.
    static void Clear();
    static void GetMaterialNames(std::vector<Velmor::String>& p_names);
    // The material library beside the scene file: its extension replaced by "vmtl", or ".vmtl" appended
    // to a file name without one. False at the first failed write.
    static bool Write(const Velmor::String& p_scenePath);
    // Parses the material library beside the scene file, named as Write names it; false when it cannot
    // be opened. Unlike the other operations it does not hold the manager's lock: the parse holds the
    // frame lock instead.
    static bool Read(const Velmor::String& p_scenePath);

private:
    MaterialManager() = default;
    ~MaterialManager() = default;

    // A material whose passes know it as their parent.
    static MaterialPtr _makeMaterial(const Velmor::String& p_name, int p_passCount);
    // A material read whole from a file: managed and queued when its name is new; otherwise its passes
    // after the first go to the end of the material of that name, which is queued again and returned.
    static MaterialPtr _addLoadedMaterial(MaterialPtr p_pMaterial);
    static bool _renameMaterial(Material& p_material, const Velmor::String& p_name);

    MaterialPtr m_pDefaultMaterial;
    // By name, for the order of initialisation; a material is queued once, and another material that
    // carries the same name is queued too.
    std::multimap<Velmor::String, MaterialPtr> m_materialsToInitialise;
    // The materials of that queue: whether one is queued is known at once, also for one renamed since.
    std::unordered_set<const Material*> m_queuedMaterials;
    std::vector<MaterialPtr> m_materialsToDelete;

    // Last in the lock order: Root::sm_mutex, then a scene's lock, then this one. Nothing takes another
    // lock of the engine while it holds this one.
    static Velmor::MultiThreading::RecursiveMutex m_mutex;
};
} // namespace Velmor3D
