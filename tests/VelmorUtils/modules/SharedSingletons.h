/*
 * Two singletons, a manager of named items and a plain counter, that a linked library and a module
 * loaded at run time both use; their exported functions return pointers to them, which can be
 * compared.
 */
#pragma once

#include <VelmorUtils/AutoSingleton.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/UniqueManager.h>

// Default visibility keeps these symbols exported even when the build hides the rest, so copies in
// several binaries can resolve to one.
#define TEST_VISIBLE __attribute__((visibility("default")))

struct TEST_VISIBLE NamedItem
{
    explicit NamedItem(const Velmor::String& p_name) : m_name(p_name) {}
    virtual ~NamedItem() = default;
    const Velmor::String& GetName() const { return m_name; }
    void SetName(const Velmor::String& p_name) { m_name = p_name; }

    Velmor::String m_name;
};

class TEST_VISIBLE ItemManager : public Velmor::Templates::UniqueManager<NamedItem, ItemManager>
{
    friend class Velmor::Templates::UniqueManager<NamedItem, ItemManager>;
};

class TEST_VISIBLE CounterSingleton : public Velmor::Theory::AutoSingleton<CounterSingleton>
{
    friend class Velmor::Theory::AutoSingleton<CounterSingleton>;

public:
    int m_value = 0;
};

// What a library linked to the program sees.
extern "C" TEST_VISIBLE ItemManager* SingletonLibrary_ItemManager();
extern "C" TEST_VISIBLE CounterSingleton* SingletonLibrary_Counter();
