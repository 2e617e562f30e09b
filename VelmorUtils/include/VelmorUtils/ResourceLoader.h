#pragma once

#include <VelmorUtils/Exception.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/TypeName.h>

namespace Velmor::Resource
{
// The loading and saving interface of one resource type. These defaults refuse; concrete loaders hide
// them with their own operations.
template <class T>
class ResourceLoader
{
public:
    T* LoadFromFile(const String&)
    {
        throw ResourceLoadingError("Le loader enregistré pour ce format ne prend pas en charge l'importation",
                                   __FILE__, _operationName("LoadFromFile"), __LINE__);
    }

    bool SaveToFile(const String&, T*)
    {
        throw ResourceLoadingError("Le loader enregistré pour ce format ne prend pas en charge l'exportation",
                                   __FILE__, _operationName("SaveToFile"), __LINE__);
    }

private:
    static String _operationName(const char* p_operation)
    {
        return Velmor::Utils::InstanceOperationName("Velmor::Resource::ResourceLoader",
                                                    {Velmor::Utils::TypeName<T>()}, p_operation);
    }
};
} // namespace Velmor::Resource
