#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/AutoSingleton.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <vector>

namespace Velmor3D
{
// Owns every shader program; a program it no longer wants is released by the next rendered frame, on
// the thread that renders.
class VELMOR3D_API ShaderManager : public Velmor::Theory::AutoSingleton<ShaderManager>
{
    friend class Velmor::Theory::AutoSingleton<ShaderManager>;

public:
    using ShaderProgramPtr = Velmor::Templates::SharedPtr<ShaderProgram>;

    // A new program of the render system's class, not initialised yet.
    ShaderProgramPtr CreateShaderProgramFromFiles(const Velmor::String& p_vertexFile,
                                                  const Velmor::String& p_fragmentFile,
                                                  const Velmor::String& p_geometryFile);
    bool RemoveProgram(ShaderProgramPtr p_pProgram);
    void Update();
    static void ClearShaders();

    const std::vector<ShaderProgramPtr>& GetPrograms() const { return m_programs; }
    const std::vector<ShaderProgramPtr>& GetProgramsToDelete() const { return m_programsToDelete; }

protected:
    ShaderManager() = default;
    virtual ~ShaderManager();

private:
    std::vector<ShaderProgramPtr> m_programs;
    std::vector<ShaderProgramPtr> m_programsToDelete;
};
} // namespace Velmor3D
