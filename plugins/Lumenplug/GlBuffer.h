#pragma once

#include "GlBufferObject.h"

#include <memory>

namespace Lumen
{
class GlRenderSystem;

// One of a submesh's buffers of floats, Base its engine class, with the vertex buffer object its floats
// are uploaded to; what it feeds when drawn is the derived class's.
template <class Base>
class GlBuffer : public Base
{
public:
    explicit GlBuffer(GlRenderSystem& p_system) : m_pObject(std::make_shared<GlBufferObject>(p_system)) {}

    // Uploads the filled floats.
    void Initialise() override { m_pObject->Upload(this->GetBuffer(), this->GetFilled()); }

    GlBufferObject& GetObject() { return *m_pObject; }

protected:
    std::shared_ptr<GlBufferObject> m_pObject;
};
} // namespace Lumen
