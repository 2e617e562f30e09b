/*
 * Gives an object a name, an orientation and a link to the scene node that carries it, undone when
 * the object is destroyed.
 */
#include <Velmor3D/scene/MovableObject.h>
#include <Velmor3D/scene/SceneNode.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
MovableObject::MovableObject(SharedPtr<SceneNode> p_pParent, const String& p_name) : m_name(p_name)
{
    m_orientation.ToRotationMatrix(m_matrix);
    if (!p_pParent.null())
    {
        p_pParent->AttachGeometry(this);
    }
}

MovableObject::~MovableObject()
{
    Detach();
}

void MovableObject::Detach()
{
    if (m_pParent)
    {
        m_pParent->DetachGeometry(this);
        // Cleared so that a second Detach, such as the destructor's, does nothing.
        m_pParent = nullptr;
    }
}

// Leaves the old node but does not attach to the new one: only this object's side of the link is
// set.
void MovableObject::SetParent(SceneNode* p_pParent)
{
    if (p_pParent != m_pParent)
    {
        Detach();
        m_pParent = p_pParent;
    }
}

float* MovableObject::Get4x4RotationMatrix()
{
    m_orientation.ToRotationMatrix(m_matrix);
    return m_matrix;
}

bool MovableObject::Write(File& p_file) const
{
    return !m_pParent || p_file.WriteText("\tparent " + m_pParent->GetName() + "\n");
}
} // namespace Velmor3D
