#pragma once

#include <cstddef>
#include <cstdint>

namespace Velmor::Utils
{
// One allocation as the leak tracker knows it. The global allocation operators know no file, function or
// line: their blocks carry none.
struct MemoryBlock
{
    const char* m_szFile = nullptr;
    const char* m_szFunction = nullptr;
    void* m_pAddress = nullptr;
    int32_t m_iLine = 0;
    std::size_t m_uiSize = 0;
    bool m_bIsArray = false;
};
} // namespace Velmor::Utils
