/*
 * Ties a graphics object to its registry: the destructor only hands it back, without deleting the
 * name itself.
 */
#include "GlObject.h"
#include "GlObjectRegistry.h"

namespace Lumen
{
GlObject::GlObject(GlObjectRegistry& p_registry, eKIND p_eKind, GLuint p_uiName)
    : m_registry(p_registry), m_eKind(p_eKind), m_uiName(p_uiName)
{
}

GlObject::~GlObject()
{
    m_registry.Release(*this);
}
} // namespace Lumen
