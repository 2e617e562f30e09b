/*
 * Gives a manager class one shared instance and forwards static calls to the Manager<T> operations
 * on it. The first call that reaches GetSingleton builds the instance, and its destruction empties
 * the collection.
 */
#pragma once

#include <VelmorUtils/Export.h>
#include <VelmorUtils/Manager.h>

namespace Velmor::Templates
{
// Makes the manager class M (derived from UniqueManager<T, M>) a lazily created process-wide singleton,
// with every collection operation as a static function of the singleton.
template <class T, class M>
class VELMOR_UTILS_VISIBLE UniqueManager : public Manager<T>
{
public:
    static M& GetSingleton()
    {
        // Built on the first call, with thread-safe initialisation by the language, and destroyed
        // at program exit.
        static M m_singleton;
        return m_singleton;
    }

    static M* GetSingletonPtr() { return &GetSingleton(); }

    // The Manager<T>:: qualifier is needed: a plain Clear would find this static function again
    // and recurse without end.
    static void Clear() { GetSingleton().Manager<T>::Clear(); }
    static bool AddElement(SharedPtr<T> p_element)
    {
        return GetSingleton().Manager<T>::AddElement(p_element);
    }
    static bool HasElement(const String& p_name) { return GetSingleton().Manager<T>::HasElement(p_name); }
    static bool HasElement(SharedPtr<T> p_element)
    {
        return GetSingleton().Manager<T>::HasElement(p_element);
    }
    static SharedPtr<T> RemoveElement(const String& p_name)
    {
        return GetSingleton().Manager<T>::RemoveElement(p_name);
    }
    static SharedPtr<T> RemoveElement(SharedPtr<T> p_element)
    {
        return GetSingleton().Manager<T>::RemoveElement(p_element);
    }
    static SharedPtr<T> GetElementByName(const String& p_name)
    {
        return GetSingleton().Manager<T>::GetElementByName(p_name);
    }
    static SharedPtr<T> DestroyElement(SharedPtr<T>& p_element)
    {
        return GetSingleton().Manager<T>::DestroyElement(p_element);
    }

protected:
    UniqueManager() = default;
    // Runs after M's own destructor and members are gone. It calls the base directly because
    // GetSingleton would return the object being destroyed.
    ~UniqueManager() { Manager<T>::Clear(); }
};
} // namespace Velmor::Templates
