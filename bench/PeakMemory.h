#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

// What a benchmark run costs in memory: the process's resident size and its peak, from /proc/self/status,
// and the heap in use.
namespace PeakMemory
{
constexpr double g_MiB = 1024.0 * 1024.0;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when it is missing.
inline long StatusKiB(const std::string& p_field)
{
    std::ifstream l_status("/proc/self/status");
    for (std::string l_line; std::getline(l_status, l_line);)
    {
        if (l_line.compare(0, p_field.size() + 1, p_field + ":") == 0)
        {
            return std::stol(l_line.substr(p_field.size() + 1));
        }
    }
    return 0;
}

inline double StatusMiB(const std::string& p_field)
{
    return double(StatusKiB(p_field)) * 1024.0 / g_MiB;
}

inline size_t HeapInUse()
{
    const struct mallinfo2 l_info = mallinfo2();
    return l_info.uordblks + l_info.hblkhd;
}

// The heap gives the system back what it holds free, as a program that has just started would have it.
inline void Trim()
{
    malloc_trim(0);
}

// The peak resident size starts again from the current one (Linux 4.0 and later).
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The resident size and the heap in use when it is built, against which a peak since then (after a
// ResetPeak) and what the work still holds are measured.
class Window
{
public:
    Window() : m_baseMiB(StatusMiB("VmRSS")), m_baseHeap(HeapInUse()) {}

    // The peak resident size above the resident size at the start.
    double PeakMiB() const { return StatusMiB("VmHWM") - m_baseMiB; }
    // The heap in use above what it was at the start: what the work still holds.
    double HeldMiB() const { return (double(HeapInUse()) - double(m_baseHeap)) / g_MiB; }

private:
    double m_baseMiB;
    size_t m_baseHeap;
};
} // namespace PeakMemory
