#pragma once

#include <VelmorUtils/String.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Velmor::Resource
{
// A named object that several users may hold, with a use count shared by its copies. The count cell
// outlives every copy; the objects themselves are freed by the shared pointers that own them.
class Resource
{
public:
    explicit Resource(const String& p_name);
    virtual ~Resource();

    String GetName() const { return m_name; }
    void SetName(const String& p_name) { m_name = p_name; }

    void Ref() { m_useCount->fetch_add(1, std::memory_order_relaxed); }
    void Release() { m_useCount->fetch_sub(1, std::memory_order_acq_rel); }
    int32_t GetUseCount() const { return m_useCount->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<int32_t>> m_useCount;
    String m_name;
};
} // namespace Velmor::Resource
