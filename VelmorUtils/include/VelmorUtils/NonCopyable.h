/*
 * Its deleted copy operations suppress the implicit copies of any class deriving from it.
 */
#pragma once

namespace Velmor::Theory
{
class noncopyable
{
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};
} // namespace Velmor::Theory
