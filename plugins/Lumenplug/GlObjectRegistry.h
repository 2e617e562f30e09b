#pragma once

#include "GlObject.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace Lumen
{
// The graphics objects the plug-in holds: it makes them, deletes those their holders let go at the start
// and at the end of every frame and, at shutdown, deletes those still held. The objects of one kind go in
// one call: deleted one by one on a context that did not make them, each costs the graphics library a
// walk over all the others.
class GlObjectRegistry
{
public:
    using ObjectPtr = std::shared_ptr<GlObject>;

    GlObjectRegistry() = default;
    GlObjectRegistry(const GlObjectRegistry&) = delete;
    GlObjectRegistry& operator=(const GlObjectRegistry&) = delete;

    // A context of the plug-in is current. A shader takes its stage.
    ObjectPtr Create(GlObject::eKIND p_eKind, GLenum p_eStage = 0);
    // Any thread: the object's name waits for DeleteReleased.
    void Release(GlObject& p_object);
    // A context of the plug-in is current: the objects let go are deleted.
    void DeleteReleased();
    // A context of the plug-in is current: the objects let go and those still held are deleted, and the
    // holders hold nothing from then on. Answers how many were still held.
    unsigned int DeleteAll();

    unsigned int GetMade() const { return m_uiMade; }
    unsigned int GetHeld() const;

private:
    static constexpr size_t sm_uiKinds = 5;
    using Names = std::array<std::vector<GLuint>, sm_uiKinds>;

    static void _delete(const Names& p_names);

    mutable std::mutex m_mutex;
    // Each object knows its place here.
    std::vector<GlObject*> m_objects;
    Names m_released;
    unsigned int m_uiMade = 0;
};
} // namespace Lumen
