/*
 * Exports the two singletons as seen from inside the linked library.
 */
#include "SharedSingletons.h"

extern "C" ItemManager* SingletonLibrary_ItemManager()
{
    return ItemManager::GetSingletonPtr();
}

extern "C" CounterSingleton* SingletonLibrary_Counter()
{
    return CounterSingleton::GetSingletonPtr();
}
