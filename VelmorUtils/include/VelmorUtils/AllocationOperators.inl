// The global allocation operators of a deliverable, on the leak tracker's hooks (MemoryManager). Each
// program or library whose allocations its tracker should see includes this file in exactly one source.
//
// Every block comes from malloc and goes back to free, as with the C++ runtime's own operators, so one
// heap serves all: a block that one deliverable (or the runtime, or any other library) allocates may be
// freed by another. The definitions are hidden in the deliverable that holds them. Left visible, ELF would
// let the first one loaded serve the whole process: the viewer's would replace the engine library's, and a
// host's other libraries would get the engine library's, so no tracker would see its own deliverable alone.
//
// Where AddressSanitizer or ThreadSanitizer is on, its operators serve the process and these step aside: a
// block of one allocator freed by the other would be reported as a mismatch.
#pragma once

#include <VelmorUtils/MemoryManager.h>

#include <cstddef>
#include <new>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMOR_SANITIZER_ALLOCATION_OPERATORS
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMOR_SANITIZER_ALLOCATION_OPERATORS
#endif
#endif

#ifndef VELMOR_SANITIZER_ALLOCATION_OPERATORS

// The mangled names below spell std::size_t as unsigned long.
static_assert(std::is_same_v<std::size_t, unsigned long>,
              "the operators' symbol names assume an LP64 size_t");

// The language gives replaceable operators the visibility of their declaration in <new>, which is the
// default one; the assembler is told to hide them.
__asm__(".hidden _Znwm\n"
        ".hidden _Znam\n"
        ".hidden _ZnwmRKSt9nothrow_t\n"
        ".hidden _ZnamRKSt9nothrow_t\n"
        ".hidden _ZnwmSt11align_val_t\n"
        ".hidden _ZnamSt11align_val_t\n"
        ".hidden _ZnwmSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZnamSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZdlPv\n"
        ".hidden _ZdaPv\n"
        ".hidden _ZdlPvm\n"
        ".hidden _ZdaPvm\n"
        ".hidden _ZdlPvRKSt9nothrow_t\n"
        ".hidden _ZdaPvRKSt9nothrow_t\n"
        ".hidden _ZdlPvSt11align_val_t\n"
        ".hidden _ZdaPvSt11align_val_t\n"
        ".hidden _ZdlPvmSt11align_val_t\n"
        ".hidden _ZdaPvmSt11align_val_t\n"
        ".hidden _ZdlPvSt11align_val_tRKSt9nothrow_t\n"
        ".hidden _ZdaPvSt11align_val_tRKSt9nothrow_t\n");

void* operator new(std::size_t p_size)
{
    return Velmor::Utils::MemoryManager::Allocate(p_size, 0, false);
}

void* operator new[](std::size_t p_size)
{
    return Velmor::Utils::MemoryManager::Allocate(p_size, 0, true);
}

void* operator new(std::size_t p_size, const std::nothrow_t&) noexcept
{
    return Velmor::Utils::MemoryManager::TryAllocate(p_size, 0, false);
}

void* operator new[](std::size_t p_size, const std::nothrow_t&) noexcept
{
    return Velmor::Utils::MemoryManager::TryAllocate(p_size, 0, true);
}

void* operator new(std::size_t p_size, std::align_val_t p_alignment)
{
    return Velmor::Utils::MemoryManager::Allocate(p_size, static_cast<std::size_t>(p_alignment), false);
}

void* operator new[](std::size_t p_size, std::align_val_t p_alignment)
{
    return Velmor::Utils::MemoryManager::Allocate(p_size, static_cast<std::size_t>(p_alignment), true);
}

void* operator new(std::size_t p_size, std::align_val_t p_alignment, const std::nothrow_t&) noexcept
{
    return Velmor::Utils::MemoryManager::TryAllocate(p_size, static_cast<std::size_t>(p_alignment), false);
}

void* operator new[](std::size_t p_size, std::align_val_t p_alignment, const std::nothrow_t&) noexcept
{
    return Velmor::Utils::MemoryManager::TryAllocate(p_size, static_cast<std::size_t>(p_alignment), true);
}

void operator delete(void* p_pAddress) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

void operator delete(void* p_pAddress, std::size_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress, std::size_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

void operator delete(void* p_pAddress, const std::nothrow_t&) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress, const std::nothrow_t&) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

void operator delete(void* p_pAddress, std::align_val_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress, std::align_val_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

void operator delete(void* p_pAddress, std::size_t, std::align_val_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress, std::size_t, std::align_val_t) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

void operator delete(void* p_pAddress, std::align_val_t, const std::nothrow_t&) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, false);
}

void operator delete[](void* p_pAddress, std::align_val_t, const std::nothrow_t&) noexcept
{
    Velmor::Utils::MemoryManager::Deallocate(p_pAddress, true);
}

#endif
