#pragma once

#include "GlBufferObject.h"

#include <memory>
#include <utility>

namespace Lumen
{
class GlRenderSystem;

// One of a submesh's buffers of floats, Base its engine class, with the vertex buffer object its floats
// are uploaded to; what it feeds when drawn is the derived class's.
template <class Base>
class GlBuffer : public Base
{
public:
    GlBuffer(GlRenderSystem& p_system, GlBufferObject::Revision p_pRevision)
        : m_pObject(std::make_shared<GlBufferObject>(p_system, std::move(p_pRevision)))
    {
    }

    // Uploads the filled floats.
    void Initialise() override { m_pObject->Upload(this->GetBuffer(), this->GetFilled()); }

    GlBufferObject& GetObject() { return *m_pObject; }

protected:
    std::shared_ptr<GlBufferObject> m_pObject;
};
} // namespace Lumen
