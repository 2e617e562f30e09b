/*
 * Holds the reset of the state that the scene file parsers share, and resolves paths named in a
 * scene file against that file's folder.
 */
#include <Velmor3D/scene_file/SceneFileContext.h>

using Velmor::String;

namespace Velmor3D
{
SceneFileContext::SceneFileContext()
{
    Initialise();
}

SceneFileContext::~SceneFileContext() = default;

// Leaves m_eSection alone; ParseFile sets it afterwards.
void SceneFileContext::Initialise()
{
    m_pScene.reset();
    m_pSceneNode.reset();
    m_pGeometry.reset();
    m_pMesh.reset();
    m_pSubmesh.reset();
    m_pSmoothingGroup.reset();
    m_pLight.reset();
    m_pMaterial.reset();
    m_pPass.reset();
    m_pTextureUnit.reset();
    m_pShaderProgram.reset();
    m_pUniformVariable.reset();
    m_pFace1.reset();
    m_pFace2.reset();
    m_bAmbientLightSet = false;
    m_ui64PrimitiveFaces = 0;
    m_bObjectRefused = false;
    m_strName.clear();
    m_pFile = nullptr;
    m_ui64Line = 0;
}

String SceneFileContext::InFileFolder(const String& p_path) const
{
    // A path without a slash is relative to the working directory: "a.png" becomes "./a.png".
    if (!m_pFile || m_pFile->GetFileFullPath().find('/') == String::npos)
    {
        return "./" + p_path;
    }
    return m_pFile->GetFilePath() + "/" + p_path;
}
} // namespace Velmor3D
