#include "GlObjectRegistry.h"
#include "GlRenderSystem.h"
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
    m_objects.insert(l_pObject.get());
    ++m_uiMade;
    GlStatistics::CountObjectMade();
    return l_pObject;
}

void GlObjectRegistry::Release(GlObject& p_object)
{
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        if (m_objects.erase(&p_object) == 0)
        {
            return;
        }
    }
    const GlObject::eKIND l_eKind = p_object.GetKind();
    const GLuint l_uiName = p_object.GetName();
    if (m_system.HasContext())
    {
        _delete(l_eKind, l_uiName);
    }
    else
    {
        m_system.GetQueue().Push([l_eKind, l_uiName]() { _delete(l_eKind, l_uiName); });
    }
}

unsigned int GlObjectRegistry::DeleteAll()
{
    std::set<GlObject*> l_objects;
    {
        std::lock_guard<std::mutex> l_lock(m_mutex);
        l_objects.swap(m_objects);
    }
    for (GlObject* l_pObject : l_objects)
    {
        _delete(l_pObject->GetKind(), l_pObject->GetName());
        l_pObject->m_uiName = 0;
    }
    return static_cast<unsigned int>(l_objects.size());
}

unsigned int GlObjectRegistry::GetHeld() const
{
    std::lock_guard<std::mutex> l_lock(m_mutex);
    return static_cast<unsigned int>(m_objects.size());
}

void GlObjectRegistry::_delete(GlObject::eKIND p_eKind, GLuint p_uiName)
{
    switch (p_eKind)
    {
    case GlObject::eBuffer:
        glDeleteBuffers(1, &p_uiName);
        break;
    case GlObject::eTexture:
        glDeleteTextures(1, &p_uiName);
        break;
    case GlObject::eShader:
        glDeleteShader(p_uiName);
        break;
    case GlObject::eProgram:
        glDeleteProgram(p_uiName);
        break;
    case GlObject::eRenderbuffer:
        glDeleteRenderbuffers(1, &p_uiName);
        break;
    }
    GlStatistics::CountObjectDeleted();
}
} // namespace Lumen
