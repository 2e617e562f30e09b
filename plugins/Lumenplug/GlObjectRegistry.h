#pragma once

#include "GlObject.h"

#include <memory>
#include <mutex>
#include <set>

namespace Lumen
{
class GlRenderSystem;

// The graphics objects the plug-in holds: it makes them, deletes each when its holder lets it go (at once
// when a context of the plug-in is current, otherwise in the next frame) and, at shutdown, deletes those
// still held.
class GlObjectRegistry
{
public:
    using ObjectPtr = std::shared_ptr<GlObject>;

    explicit GlObjectRegistry(GlRenderSystem& p_system) : m_system(p_system) {}
    GlObjectRegistry(const GlObjectRegistry&) = delete;
    GlObjectRegistry& operator=(const GlObjectRegistry&) = delete;

    // A context of the plug-in is current. A shader takes its stage.
    ObjectPtr Create(GlObject::eKIND p_eKind, GLenum p_eStage = 0);
    void Release(GlObject& p_object);
    // A context of the plug-in is current: the objects still held are deleted, and their holders hold
    // nothing from then on. Answers how many there were.
    unsigned int DeleteAll();

    unsigned int GetMade() const { return m_uiMade; }
    unsigned int GetHeld() const;

private:
    static void _delete(GlObject::eKIND p_eKind, GLuint p_uiName);

    GlRenderSystem& m_system;
    mutable std::mutex m_mutex;
    std::set<GlObject*> m_objects;
    unsigned int m_uiMade = 0;
};
} // namespace Lumen
