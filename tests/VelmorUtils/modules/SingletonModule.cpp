#include "SharedSingletons.h"

// What a module loaded at run time sees, through its own copy of the templates.
extern "C" TEST_VISIBLE ItemManager* SingletonModule_ItemManager()
{
    return ItemManager::GetSingletonPtr();
}

extern "C" TEST_VISIBLE CounterSingleton* SingletonModule_Counter()
{
    return &CounterSingleton::GetSingleton();
}

extern "C" TEST_VISIBLE int SingletonModule_Answer()
{
    return 42;
}
