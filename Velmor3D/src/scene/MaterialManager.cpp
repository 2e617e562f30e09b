/*
 * Registers materials by name and delays their initialisation and release until Update. New or
 * extended materials go into a queue that Update empties, and DeleteAll moves the registered ones
 * to a list that Update clears. Write saves the registered materials to a library file beside the
 * scene, and Read parses it back. One recursive mutex guards the shared containers.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/scene/MaterialLoader.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene_file/SceneFileParser.h>
#include <VelmorUtils/AtomicFile.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/Path.h>
#include <VelmorUtils/ScopedLock.h>

using Velmor::Path;
using Velmor::String;
using Velmor::MultiThreading::RecursiveMutex;
using Velmor::MultiThreading::ScopedLock;
using Velmor::Utils::AtomicFile;
using Velmor::Utils::File;

namespace Velmor3D
{
namespace
{
// Only a '.' in the file name starts an extension, never one in a folder name.
String LibraryPath(const String& p_scenePath)
{
    const Path l_path(p_scenePath);
    const size_t l_separator = l_path.find_last_of('/');
    const size_t l_dot = l_path.find_last_of('.');
    // For "maps/v1.2/scene" the last dot (7) comes before the last slash (9), so the result is
    // "maps/v1.2/scene.vmtl"; "maps/a.scene" becomes "maps/a.vmtl".
    if (l_dot == String::npos || (l_separator != String::npos && l_dot < l_separator))
    {
        return l_path + ".vmtl";
    }
    return l_path.substr(0, l_dot) + ".vmtl";
}
} // namespace

// Has to be recursive: CreateMaterial, for one, holds it while calling SetToInitialise, which
// locks it again.
RecursiveMutex MaterialManager::m_mutex;

void MaterialManager::Initialise()
{
    ScopedLock l_lock(m_mutex, true);
    MaterialManager& l_manager = GetSingleton();
    // The default material is not added to m_elements, so a search by name does not find it, Write
    // does not save it and DeleteAll leaves it in place. GetPass(0) below needs the one pass asked
    // for here.
    l_manager.m_pDefaultMaterial = _makeMaterial("DefaultMaterial", 1);
    l_manager.m_pDefaultMaterial->Initialise();
    l_manager.m_pDefaultMaterial->GetPass(0)->SetDoubleFace(true);
}

MaterialManager::MaterialPtr MaterialManager::GetDefaultMaterial()
{
    ScopedLock l_lock(m_mutex, true);
    return GetSingleton().m_pDefaultMaterial;
}

MaterialManager::MaterialPtr MaterialManager::CreateMaterial(const String& p_name, int p_passCount)
{
    ScopedLock l_lock(m_mutex, true);
    MaterialPtr l_pMaterial = GetElementByName(p_name);
    if (!l_pMaterial.null())
    {
        Log::LogMessage("Can't create Material %s, already exists", p_name.c_str());
        // A taken name returns the existing material with one more Ref(), and p_passCount is
        // ignored.
        l_pMaterial->Ref();
        return l_pMaterial;
    }
    l_pMaterial = _makeMaterial(p_name, p_passCount);
    AddElement(l_pMaterial);
    Log::LogMessage("Material %s created", p_name.c_str());
    SetToInitialise(l_pMaterial);
    return l_pMaterial;
}

void MaterialManager::SetToInitialise(MaterialPtr p_pMaterial)
{
    ScopedLock l_lock(m_mutex, true);
    if (p_pMaterial.null())
    {
        return;
    }
    MaterialManager& l_manager = GetSingleton();
    // The set of addresses keeps a material from being queued twice before an Update. The queue's
    // own pointer keeps the material alive, so its address cannot be reused by another one
    // meanwhile.
    if (l_manager.m_queuedMaterials.insert(p_pMaterial.get()).second)
    {
        l_manager.m_materialsToInitialise.emplace(p_pMaterial->GetName(), p_pMaterial);
    }
}

void MaterialManager::Update()
{
    ScopedLock l_lock(m_mutex, true);
    MaterialManager& l_manager = GetSingleton();
    for (const auto& l_entry : l_manager.m_materialsToInitialise)
    {
        l_entry.second->Initialise();
    }
    l_manager.m_materialsToInitialise.clear();
    // Must be emptied together with the queue: an address left behind would stop that material
    // from ever being queued again.
    l_manager.m_queuedMaterials.clear();
    // Drops the references DeleteAll set aside, so materials held by nobody else are destroyed
    // here, in the thread that calls Update.
    l_manager.m_materialsToDelete.clear();
}

void MaterialManager::DeleteAll()
{
    ScopedLock l_lock(m_mutex, true);
    MaterialManager& l_manager = GetSingleton();
    for (const auto& l_entry : l_manager.m_elements)
    {
        // Keeps a reference to each material, so that emptying m_elements destroys none of them
        // yet.
        l_manager.m_materialsToDelete.push_back(l_entry.second);
    }
    l_manager.m_elements.clear();
}

// Unlike DeleteAll, releases at once and drops the default material too, so GetDefaultMaterial
// returns an empty pointer until Initialise runs again.
void MaterialManager::Clear()
{
    ScopedLock l_lock(m_mutex, true);
    MaterialManager& l_manager = GetSingleton();
    l_manager.m_elements.clear();
    l_manager.m_pDefaultMaterial.reset();
}

void MaterialManager::GetMaterialNames(std::vector<String>& p_names)
{
    ScopedLock l_lock(m_mutex, true);
    p_names.clear();
    for (const auto& l_entry : GetSingleton().m_elements)
    {
        p_names.push_back(l_entry.first);
    }
}

bool MaterialManager::Write(const String& p_scenePath)
{
    ScopedLock l_lock(m_mutex, true);
    const String l_path = LibraryPath(p_scenePath);
    AtomicFile l_file(l_path, File::eWrite);
    bool l_ok = l_file.IsOk();
    MaterialLoader l_loader;
    const TypeMap& l_materials = GetSingleton().m_elements;
    for (auto l_it = l_materials.begin(); l_ok && l_it != l_materials.end(); ++l_it)
    {
        l_ok = (l_it == l_materials.begin() || l_file.WriteText("\n")) &&
               l_loader.SaveToFile(l_file, l_it->second);
    }
    // Commit is reached only when the file opened and each material was written.
    l_ok = l_ok && l_file.Commit();
    if (!l_ok)
    {
        Log::LogMessage("MaterialManager :: Write - can't write the material library " + l_path);
    }
    return l_ok;
}

bool MaterialManager::Read(const String& p_scenePath)
{
    // The manager's lock is not held around the parse: the parse takes the frame lock, which comes before
    // it, and merges into the main scene, whose lock comes before it too. The frame lock already keeps the
    // engine thread's Update from the materials until the library and its merged scene are complete.
    SceneFileParser l_parser;
    return l_parser.ParseFile(LibraryPath(p_scenePath));
}

// Makes a material without registering it. _setSelf must follow the construction, as it needs the
// shared pointer and gives the first passes their parent.
MaterialManager::MaterialPtr MaterialManager::_makeMaterial(const String& p_name, int p_passCount)
{
    MaterialPtr l_pMaterial(new Material(p_name, p_passCount));
    l_pMaterial->_setSelf(l_pMaterial);
    return l_pMaterial;
}

// Registers a material read from a file or, if its name is taken, hands its passes to the one
// already there. The caller must use the returned pointer, since the material passed in may have
// been emptied of all but pass 0.
MaterialManager::MaterialPtr MaterialManager::_addLoadedMaterial(MaterialPtr p_pMaterial)
{
    ScopedLock l_lock(m_mutex, true);
    const String l_name = p_pMaterial->GetName();
    MaterialPtr l_pManaged = GetElementByName(l_name);
    if (l_pManaged.null())
    {
        AddElement(p_pMaterial);
        Log::LogMessage("Material %s created", l_name.c_str());
        SetToInitialise(p_pMaterial);
        return p_pMaterial;
    }
    Log::LogMessage("Can't create Material %s, already exists", l_name.c_str());
    l_pManaged->Ref();
    // Starts at 1 because pass 0 came from _makeMaterial and not from the file: with two records,
    // passes 1 and 2 move.
    l_pManaged->_takePasses(*p_pMaterial, 1);
    // Queued again for the sake of the added passes; Initialise then runs on the earlier ones too.
    SetToInitialise(l_pManaged);
    return l_pManaged;
}

bool MaterialManager::_renameMaterial(Material& p_material, const String& p_name)
{
    ScopedLock l_lock(m_mutex, true);
    // A registered name is refused even to a material the manager does not hold, and a managed
    // material cannot be renamed to its present name.
    if (HasElement(p_name))
    {
        return false;
    }
    const String l_oldName = p_material.GetName();
    const MaterialPtr l_pManaged = GetElementByName(l_oldName);
    // Only this very material moves: another one may carry its old name in the manager.
    const bool l_bManaged = l_pManaged.get() == &p_material;
    if (l_bManaged)
    {
        // Removed under the old name before the change and added after it, so the key matches the
        // name. l_pManaged keeps the material alive in between.
        RemoveElement(l_oldName);
    }
    p_material.Resource::SetName(p_name);
    if (l_bManaged)
    {
        AddElement(l_pManaged);
    }
    return true;
}
} // namespace Velmor3D
