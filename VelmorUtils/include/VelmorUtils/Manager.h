#pragma once

#include <VelmorUtils/ContainerHelpers.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <map>

namespace Velmor::Templates
{
// A collection of elements by the name they had when added; T supplies GetName(). It owns a reference
// to each element and takes no lock.
template <class T>
class Manager
{
public:
    using TypeMap = std::map<String, SharedPtr<T>>;

    Manager() = default;
    ~Manager() { Clear(); }
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void Clear() { m_elements.clear(); }

    // False, changing nothing, for an empty pointer or a name already present.
    bool AddElement(SharedPtr<T> p_element)
    {
        if (p_element.null())
        {
            return false;
        }
        return m_elements.emplace(p_element->GetName(), p_element).second;
    }

    bool HasElement(const String& p_name) const { return IsInMap(m_elements, p_name); }

    // The element's name decides, not the object.
    bool HasElement(SharedPtr<T> p_element) const
    {
        return !p_element.null() && HasElement(p_element->GetName());
    }

    SharedPtr<T> RemoveElement(const String& p_name)
    {
        SharedPtr<T> l_removed;
        RemoveFromMap(m_elements, p_name, l_removed);
        return l_removed;
    }

    SharedPtr<T> RemoveElement(SharedPtr<T> p_element)
    {
        return p_element.null() ? SharedPtr<T>() : RemoveElement(p_element->GetName());
    }

    SharedPtr<T> GetElementByName(const String& p_name) const { return FindInMap(m_elements, p_name); }

    SharedPtr<T> DestroyElement(SharedPtr<T>& p_element) { return RemoveElement(p_element); }

protected:
    TypeMap m_elements;
};
} // namespace Velmor::Templates
