#pragma once

#include <VelmorUtils/Export.h>
#include <VelmorUtils/NonCopyable.h>

namespace Velmor::Theory
{
// A lazily created process-wide singleton of T (derived from AutoSingleton<T>), destroyed at exit.
template <class T>
class VELMOR_UTILS_VISIBLE AutoSingleton : public noncopyable
{
public:
    static T& GetSingleton()
    {
        static T m_singleton;
        return m_singleton;
    }

    static T* GetSingletonPtr() { return &GetSingleton(); }

protected:
    AutoSingleton() = default;
    ~AutoSingleton() = default;
};
} // namespace Velmor::Theory
