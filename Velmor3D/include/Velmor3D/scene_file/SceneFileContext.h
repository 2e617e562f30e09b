#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/scene/Light.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <cstdint>

namespace Velmor3D
{
class Geometry;
class Material;
class Pass;
class TextureUnit;

// What the keyword handlers of one parse share: the objects of the blocks open at the current line, the
// section that reads the next line, and where in which file the parse is.
class VELMOR3D_API SceneFileContext
{
public:
    enum eSECTION
    {
        eSECTION_ROOT = 0,
        eSECTION_CAMERA = 1,
        eSECTION_LIGHT = 2,
        eSECTION_NODE = 3,
        eSECTION_OBJECT = 4,
        eSECTION_MESH = 5,
        eSECTION_SUBMESH = 6,
        eSECTION_SMOOTHING_GROUP = 7,
        eSECTION_MATERIAL = 8,
        eSECTION_PASS = 9,
        eSECTION_TEXTURE_UNIT = 10,
        eSECTION_SHADER_PROGRAM = 11,
        eSECTION_SHADER_VARIABLE = 12,
    };

    SceneFileContext();
    ~SceneFileContext();

    // Forgets every object, the name, the file, the line, the ambient colour, the primitive faces and a
    // refused object; the section and the light kind stay.
    void Initialise();

    // A path of the parsed file joined to that file's folder; a file named without a folder is in the
    // working folder, not at the root of the file system.
    Velmor::String InFileFolder(const Velmor::String& p_path) const;

    Velmor::Templates::SharedPtr<Scene> m_pScene;
    Velmor::Templates::SharedPtr<SceneNode> m_pSceneNode;
    Velmor::Templates::SharedPtr<Geometry> m_pGeometry;
    Velmor::Templates::SharedPtr<Mesh> m_pMesh;
    Velmor::Templates::SharedPtr<Submesh> m_pSubmesh;
    Velmor::Templates::SharedPtr<SmoothingGroup> m_pSmoothingGroup;
    Velmor::Templates::SharedPtr<Light> m_pLight;
    Velmor::Templates::SharedPtr<Material> m_pMaterial;
    Velmor::Templates::SharedPtr<Pass> m_pPass;
    Velmor::Templates::SharedPtr<TextureUnit> m_pTextureUnit;
    Velmor::Templates::SharedPtr<ShaderProgram> m_pShaderProgram;
    Velmor::Templates::SharedPtr<UniformVariable> m_pUniformVariable;
    Velmor::Templates::SharedPtr<Face> m_pFace1;
    Velmor::Templates::SharedPtr<Face> m_pFace2;
    Light::eTYPE m_eLightType = Light::eDirectional;
    // An ambient_light line set the scratch scene's colour, which the main scene takes.
    bool m_bAmbientLightSet = false;
    // The faces the primitive lines of this parse asked for, against the budget of one file.
    uint64_t m_ui64PrimitiveFaces = 0;
    // The open object's primitive was refused: the object is left out of the scene, rather than kept
    // with no mesh.
    bool m_bObjectRefused = false;
    Velmor::String m_strName;
    Velmor::Utils::File* m_pFile = nullptr;
    uint64_t m_ui64Line = 0;
    eSECTION m_eSection = eSECTION_ROOT;
};
} // namespace Velmor3D
