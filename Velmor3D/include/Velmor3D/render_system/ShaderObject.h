#pragma once

#include <Velmor3D/Export.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// One compiled stage of a shader program; the plug-in derives from it.
class VELMOR3D_API ShaderObject
{
public:
    ShaderObject() = default;
    ShaderObject(const ShaderObject&) = default;
    ShaderObject& operator=(const ShaderObject&) = default;
    virtual ~ShaderObject();

    // 0 when the source was loaded.
    virtual int LoadFromFile(const Velmor::String& p_path) = 0;
    virtual int LoadFromMemory(const Velmor::String& p_text) = 0;
    virtual bool Compile() = 0;

protected:
    // The plug-in's own state of the stage.
    int m_iObject = 0;
    Velmor::String m_source;
    bool m_bCompiled = false;
    bool m_bError = false;
};
} // namespace Velmor3D
