#pragma once

#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/Serialisable.h>
#include <VelmorUtils/SharedPtr.h>

namespace Velmor3D
{
// A drawable object of type T: it obtains its renderer R from the render system when it is built and
// draws through it. Copies share the renderer, whose target stays the first object.
template <class T, class R>
class Renderable : public Serialisable
{
public:
    ~Renderable() override = default;

    virtual void Apply(eDRAW_TYPE p_eDisplayMode) = 0;
    virtual void Remove() {}
    virtual void Apply2D(eDRAW_TYPE) {}

    Velmor::Templates::SharedPtr<R> GetRenderer() const { return m_pRenderer; }

protected:
    // The render system must exist. The target is this object seen as the T it is becoming: its own
    // constructor has not run yet, which the sanitizer's type check would take for a bad downcast.
    __attribute__((no_sanitize("vptr"))) Renderable() : m_pRenderer(RenderSystem::CreateRenderer<R>())
    {
        m_pRenderer->SetTarget(static_cast<T*>(this));
    }

    Renderable(const Renderable&) = default;
    Renderable& operator=(const Renderable&) = default;

    Velmor::Templates::SharedPtr<R> m_pRenderer;
};
} // namespace Velmor3D
