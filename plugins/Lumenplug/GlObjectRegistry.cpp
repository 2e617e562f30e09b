/*
 * Makes graphics objects, lists the living ones and deletes their names in batches. Release may
 * run on any thread, so it makes no graphics call: it takes the object off the list and sets its
 * name aside by kind. DeleteReleased and DeleteAll delete those names and need the context to be
 * current. One mutex guards the list, the names set aside and the objects' slots, and it is not
 * held during the graphics calls.
 */
#include "GlObjectRegistry.h"
#include "GlStatistics.h"

namespace Lumen
{
GlObjectRegistry::ObjectPtr GlObjectRegistry::Create(GlObject::eKIND p_eKind, GLenum p_eStage)
{
    GLuint l_uiName = 0;
    switch (p_eKind)
    {
    case GlObject::eBuffer:
        glGenBuffers(1, &l_uiName);
        break;
    case GlObject::eTexture:
        glGenTextures(1, &l_uiName);
        break;
    case GlObject::eShader:
        // Only a shader uses p_eStage.
        l_uiName = glCreateShader(p_eStage);
        break;
    case GlObject::eProgram:
        l_uiName = glCreateProgram();
        break;
    case GlObject::eRenderbuffer:
        glGenRenderbuffers(1, &l_uiName);
        break;
    }
    ObjectPtr l_pObject(new GlObject(*this, p_eKind, l_uiName));
    std::lock_guard<std::mutex> l_lock(m_mutex);
    // The slot is the object's index in m_objects, which lets Release take it out without a
    // search.
    l_pObject->m_uiSlot = m_objects.size();
    m_objects.push_back(l_pObject.get());
    ++m_uiMade;
    GlStatistics::CountObjectMade();
    return l_pObject;
}

void GlObjectRegistry::Release(GlObject& p_object)
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    // DeleteAll has already taken this object off the list and dealt with its name.
    if (p_object.m_uiSlot == GlObject::sm_uiNoSlot)
    {
        return;
    }
    // The last object fills the gap: with four objects and slot 1 released, the one at 3 moves to
    // 1. If the released object is itself the last, these steps change nothing before the pop. Its
    // own slot is cleared only afterwards, as it is still needed as the index.
    GlObject* l_pLast = m_objects.back();
    m_objects[p_object.m_uiSlot] = l_pLast;
    l_pLast->m_uiSlot = p_object.m_uiSlot;
    m_objects.pop_back();
    p_object.m_uiSlot = GlObject::sm_uiNoSlot;
    m_released[p_object.GetKind()].push_back(p_object.GetName());
}

void GlObjectRegistry::DeleteReleased()
{
    Names l_names;
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        // The swap empties the shared lists at once, so that threads releasing objects do not wait
        // for the deletion.
        l_names.swap(m_released);
    }
    _delete(l_names);
}

unsigned int GlObjectRegistry::DeleteAll()
{
    Names l_names;
    std::vector<GlObject*> l_objects;
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        l_names.swap(m_released);
        l_objects.swap(m_objects);
        for (GlObject* l_pObject : l_objects)
        {
            l_names[l_pObject->GetKind()].push_back(l_pObject->GetName());
            // The objects may outlive this call. Name 0 tells their users that nothing is left,
            // and the missing slot makes their later Release return early.
            l_pObject->m_uiName = 0;
            l_pObject->m_uiSlot = GlObject::sm_uiNoSlot;
        }
    }
    _delete(l_names);
    // Counts the objects that were still held; names released earlier are deleted as well but not
    // counted.
    return static_cast<unsigned int>(l_objects.size());
}

unsigned int GlObjectRegistry::GetHeld() const
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    return static_cast<unsigned int>(m_objects.size());
}

void GlObjectRegistry::_delete(const Names& p_names)
{
    for (size_t l_uiKind = 0; l_uiKind < sm_uiKinds; ++l_uiKind)
    {
        const std::vector<GLuint>& l_names = p_names[l_uiKind];
        if (l_names.empty())
        {
            continue;
        }
        switch (GlObject::eKIND(l_uiKind))
        {
        case GlObject::eBuffer:
            glDeleteBuffers(GLsizei(l_names.size()), l_names.data());
            break;
        case GlObject::eTexture:
            glDeleteTextures(GLsizei(l_names.size()), l_names.data());
            break;
        case GlObject::eShader:
            // OpenGL deletes shaders and programs one at a time, unlike the other kinds.
            for (const GLuint l_uiName : l_names)
            {
                glDeleteShader(l_uiName);
            }
            break;
        case GlObject::eProgram:
            for (const GLuint l_uiName : l_names)
            {
                glDeleteProgram(l_uiName);
            }
            break;
        case GlObject::eRenderbuffer:
            glDeleteRenderbuffers(GLsizei(l_names.size()), l_names.data());
            break;
        }
        GlStatistics::CountObjectsDeleted(unsigned(l_names.size()));
    }
}
} // namespace Lumen
