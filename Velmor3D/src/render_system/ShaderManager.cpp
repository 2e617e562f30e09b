/*
 * Holds the shader programs and delays their release. RemoveProgram and ClearShaders move programs
 * to a waiting list, and Update, which the windows call while rendering, drops the manager's
 * references there. A program that someone else still holds lives on after that.
 */
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/ShaderManager.h>
#include <Velmor3D/render_system/ShaderProgram.h>
#include <VelmorUtils/ContainerHelpers.h>

using Velmor::String;

namespace Velmor3D
{
ShaderManager::~ShaderManager()
{
    m_programs.clear();
}

ShaderManager::ShaderProgramPtr ShaderManager::CreateShaderProgramFromFiles(const String& p_vertexFile,
                                                                            const String& p_fragmentFile,
                                                                            const String& p_geometryFile)
{
    // Without a render system there is nothing to build the program, and the caller gets an empty
    // pointer. A creation that fails gives the same result and is not stored.
    RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr();
    if (!l_pRenderSystem)
    {
        return ShaderProgramPtr();
    }
    ShaderProgramPtr l_pProgram(
        l_pRenderSystem->CreateShaderProgram(p_vertexFile, p_fragmentFile, p_geometryFile));
    if (!l_pProgram.null())
    {
        m_programs.push_back(l_pProgram);
    }
    return l_pProgram;
}

bool ShaderManager::RemoveProgram(ShaderProgramPtr p_pProgram)
{
    // A program the manager does not hold is refused, so it cannot enter the waiting list through
    // here.
    if (!Velmor::Templates::RemoveFromVector(m_programs, p_pProgram))
    {
        return false;
    }
    m_programsToDelete.push_back(p_pProgram);
    return true;
}

void ShaderManager::Update()
{
    m_programsToDelete.clear();
}

void ShaderManager::ClearShaders()
{
    ShaderManager& l_manager = GetSingleton();
    l_manager.m_programsToDelete.insert(l_manager.m_programsToDelete.end(), l_manager.m_programs.begin(),
                                        l_manager.m_programs.end());
    l_manager.m_programs.clear();
}
} // namespace Velmor3D
