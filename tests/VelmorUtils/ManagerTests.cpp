/*
 * Exercises the named-element store, the map and vector helpers and the shared singletons with
 * small NamedItem objects made by Item. The store tests follow elements through adding, lookup and
 * removal, and read use_count to see who still owns them. The singleton tests work on state that
 * outlives a single test, so what one leaves there is visible to the next. The last one compares
 * the addresses reached through static calls, plain functions and a module opened at run time.
 */
#include "SharedSingletons.h"

#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/DynamicLibrary.h>
#include <VelmorUtils/Manager.h>

#include <gtest/gtest.h>

#include <map>

using Velmor::String;
using Velmor::Templates::Manager;
using Velmor::Templates::SharedPtr;

namespace
{
SharedPtr<NamedItem> Item(const char* p_name)
{
    return SharedPtr<NamedItem>(new NamedItem(p_name));
}
} // namespace

TEST(Manager, OneElementPerName)
{
    Manager<NamedItem> l_manager;
    const SharedPtr<NamedItem> l_first = Item("cube");
    const SharedPtr<NamedItem> l_second = Item("cube");
    EXPECT_TRUE(l_manager.AddElement(l_first));
    // The name is already taken, so the second element is refused and the first stays. Its
    // use_count of 1 below shows that the manager kept no reference to it.
    EXPECT_FALSE(l_manager.AddElement(l_second));
    EXPECT_EQ(l_manager.GetElementByName("cube"), l_first);
    EXPECT_EQ(l_second.use_count(), 1);
    EXPECT_FALSE(l_manager.AddElement(SharedPtr<NamedItem>()));
    EXPECT_TRUE(l_manager.GetElementByName("absent").null());
}

TEST(Manager, RemovalHandsTheElementBack)
{
    Manager<NamedItem> l_manager;
    SharedPtr<NamedItem> l_item = Item("sphere");
    l_manager.AddElement(l_item);
    EXPECT_TRUE(l_manager.RemoveElement("absent").null());
    EXPECT_TRUE(l_manager.HasElement("sphere"));
    SharedPtr<NamedItem> l_removed = l_manager.RemoveElement(l_item);
    EXPECT_EQ(l_removed, l_item);
    // The two owners are l_item and l_removed, so the manager has let go of its own reference.
    EXPECT_EQ(l_item.use_count(), 2);
    EXPECT_FALSE(l_manager.HasElement("sphere"));
    EXPECT_TRUE(l_manager.RemoveElement(SharedPtr<NamedItem>()).null());

    l_manager.AddElement(l_item);
    EXPECT_EQ(l_manager.DestroyElement(l_item), l_item);
    EXPECT_FALSE(l_item.null());
    l_manager.AddElement(l_item);
    l_manager.Clear();
    // Still l_item and l_removed: the pointer DestroyElement returned died with its statement, and
    // Clear dropped the manager's reference.
    EXPECT_EQ(l_item.use_count(), 2);
}

TEST(Manager, TheNameDecidesNotTheObject)
{
    Manager<NamedItem> l_manager;
    SharedPtr<NamedItem> l_item = Item("old");
    l_manager.AddElement(l_item);
    EXPECT_TRUE(l_manager.HasElement(Item("old")));
    EXPECT_FALSE(l_manager.HasElement(SharedPtr<NamedItem>()));
    // The manager files an element under the name it had when added, but a lookup by element asks
    // for its current name. After this rename the entry answers to "old", and removing by element
    // finds nothing.
    l_item->SetName("new");
    EXPECT_TRUE(l_manager.HasElement("old"));
    EXPECT_FALSE(l_manager.HasElement(l_item));
    EXPECT_TRUE(l_manager.RemoveElement(l_item).null());
}

TEST(ContainerHelpers, MapAndVectorIdioms)
{
    std::map<int, SharedPtr<NamedItem>> l_map{{1, Item("one")}};
    EXPECT_EQ(Velmor::Templates::FindInMap(l_map, 1)->GetName(), "one");
    EXPECT_TRUE(Velmor::Templates::FindInMap(l_map, 2).null());
    EXPECT_TRUE(Velmor::Templates::IsInMap(l_map, 1));
    SharedPtr<NamedItem> l_out = Item("untouched");
    // A miss leaves the output argument alone, so the caller must test the result before using it.
    EXPECT_FALSE(Velmor::Templates::RemoveFromMap(l_map, 2, l_out));
    EXPECT_EQ(l_out->GetName(), "untouched");
    EXPECT_TRUE(Velmor::Templates::RemoveFromMap(l_map, 1, l_out));
    EXPECT_EQ(l_out->GetName(), "one");
    EXPECT_TRUE(l_map.empty());

    const SharedPtr<NamedItem> l_twice = Item("twice");
    std::vector<SharedPtr<NamedItem>> l_vector{l_twice, Item("other"), l_twice};
    // Just the first match goes: three entries become two, with the second l_twice still at the
    // end. Matching is by pointer, so a new item also named "twice" is not found.
    EXPECT_TRUE(Velmor::Templates::RemoveFromVector(l_vector, l_twice));
    ASSERT_EQ(l_vector.size(), 2u);
    EXPECT_EQ(l_vector[0]->GetName(), "other");
    EXPECT_EQ(l_vector[1], l_twice);
    EXPECT_FALSE(Velmor::Templates::RemoveFromVector(l_vector, Item("twice")));
}

TEST(Singletons, StaticForwardersReachTheOneInstance)
{
    EXPECT_EQ(&ItemManager::GetSingleton(), ItemManager::GetSingletonPtr());
    EXPECT_TRUE(ItemManager::AddElement(Item("shared")));
    EXPECT_TRUE(ItemManager::HasElement("shared"));
    EXPECT_FALSE(ItemManager::RemoveElement("shared").null());
    EXPECT_FALSE(ItemManager::HasElement("shared"));
    ItemManager::AddElement(Item("cleared"));
    ItemManager::Clear();
    EXPECT_FALSE(ItemManager::HasElement("cleared"));
}

TEST(Singletons, OneInstanceAcrossLibraryBoundaries)
{
    Velmor::Utils::DynamicLibrary l_module;
    ASSERT_TRUE(l_module.Open("SingletonModule.so")) << l_module.GetLastError();
    // The cast supplies the signature, which the compiler can't check against the module: both
    // must be changed together.
    auto l_moduleManager =
        reinterpret_cast<ItemManager* (*)()>(l_module.GetFunction("SingletonModule_ItemManager"));
    auto l_moduleCounter =
        reinterpret_cast<CounterSingleton* (*)()>(l_module.GetFunction("SingletonModule_Counter"));
    ASSERT_NE(l_moduleManager, nullptr);
    ASSERT_NE(l_moduleCounter, nullptr);

    EXPECT_EQ(SingletonLibrary_ItemManager(), ItemManager::GetSingletonPtr());
    EXPECT_EQ(l_moduleManager(), ItemManager::GetSingletonPtr());
    EXPECT_EQ(SingletonLibrary_Counter(), CounterSingleton::GetSingletonPtr());
    EXPECT_EQ(l_moduleCounter(), CounterSingleton::GetSingletonPtr());

    CounterSingleton::GetSingleton().m_value = 7;
    EXPECT_EQ(l_moduleCounter()->m_value, 7);
}
