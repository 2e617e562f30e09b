#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace Lumen
{
class GlObjectRegistry;

// One object of the graphics interface (a buffer, a texture, a shader, a program or a renderbuffer) and its
// name. Made by the registry on the thread that renders; its destruction may happen on any thread, the
// registry deleting the object at the next start or end of a frame.
class GlObject
{
public:
    enum eKIND
    {
        eBuffer = 0,
        eTexture = 1,
        eShader = 2,
        eProgram = 3,
        eRenderbuffer = 4,
    };

    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject();

    eKIND GetKind() const { return m_eKind; }
    // 0 once the registry has deleted the object at shutdown.
    GLuint GetName() const { return m_uiName; }

private:
    friend class GlObjectRegistry;

    GlObject(GlObjectRegistry& p_registry, eKIND p_eKind, GLuint p_uiName);

    static constexpr size_t sm_uiNoSlot = ~size_t(0);

    GlObjectRegistry& m_registry;
    eKIND m_eKind;
    GLuint m_uiName;
    // Its place in the registry's list, sm_uiNoSlot once it left it.
    size_t m_uiSlot = sm_uiNoSlot;
};
} // namespace Lumen
