#pragma once

#include <VelmorUtils/SharedPtr.h>

#include <algorithm>
#include <vector>

namespace Velmor::Templates
{
// The element under the key, or an empty pointer.
template <class Map, class Key>
typename Map::mapped_type FindInMap(const Map& p_map, const Key& p_key)
{
    const auto l_it = p_map.find(p_key);
    return l_it == p_map.end() ? typename Map::mapped_type() : l_it->second;
}

// Copies the element to p_removed and erases it; false, with p_removed unchanged, when the key is absent.
template <class Map, class Key>
bool RemoveFromMap(Map& p_map, const Key& p_key, typename Map::mapped_type& p_removed)
{
    const auto l_it = p_map.find(p_key);
    if (l_it == p_map.end())
    {
        return false;
    }
    p_removed = l_it->second;
    p_map.erase(l_it);
    return true;
}

template <class Map, class Key>
bool IsInMap(const Map& p_map, const Key& p_key)
{
    return p_map.find(p_key) != p_map.end();
}

// Erases the first element that holds the same object.
template <class T, class U>
bool RemoveFromVector(std::vector<SharedPtr<T>>& p_vector, const SharedPtr<U>& p_value)
{
    const auto l_it = std::find(p_vector.begin(), p_vector.end(), p_value);
    if (l_it == p_vector.end())
    {
        return false;
    }
    p_vector.erase(l_it);
    return true;
}
} // namespace Velmor::Templates
