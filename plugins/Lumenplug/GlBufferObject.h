#pragma once

#include "GlObjectRegistry.h"

#include <atomic>
#include <memory>

namespace Lumen
{
class GlRenderSystem;

// The vertex buffer object behind one of a submesh's buffers: the floats uploaded once per build, drawn
// from as often as the frames want. Shared with the uploads queued for it.
class GlBufferObject : public std::enable_shared_from_this<GlBufferObject>
{
public:
    // Counts the changes of a group of buffer objects (a submesh's), so that what was set up from them is
    // known to be out of date.
    using Revision = std::shared_ptr<std::atomic<unsigned int>>;

    GlBufferObject(GlRenderSystem& p_system, Revision p_pRevision)
        : m_system(p_system), m_pRevision(std::move(p_pRevision))
    {
    }

    // The floats replace the object's content now when a context is current, or in the next frame from a
    // copy. No float releases the object.
    void Upload(const float* p_values, unsigned int p_uiCount);
    // Binds it as the array buffer; false when there is nothing to draw from.
    bool Bind() const;
    unsigned int GetCount() const { return m_uiCount; }
    // The revision counts it.
    void Release();

private:
    void _upload(const float* p_values, unsigned int p_uiCount);

    GlRenderSystem& m_system;
    Revision m_pRevision;
    GlObjectRegistry::ObjectPtr m_pObject;
    unsigned int m_uiCount = 0;
};
} // namespace Lumen
