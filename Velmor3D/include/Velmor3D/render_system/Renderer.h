#pragma once

#include <Velmor3D/Export.h>

namespace Velmor3D
{
// The render system's side of one drawable object of type T: the plug-in's drawing code for it.
template <class T, class R>
class VELMOR3D_API Renderer
{
public:
    virtual ~Renderer() = default;
    virtual void SetTarget(T* p_target) { m_target = p_target; }
    T* GetTarget() const { return m_target; }

protected:
    Renderer() = default;

    T* m_target = nullptr;
};
} // namespace Velmor3D
