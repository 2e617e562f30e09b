/*
 * Turns the keyword lines of a scene file into calls on the scene, with one handler for each
 * keyword. A handler gets the text after its keyword and the context, which carries the state from
 * line to line: the current section, the block's name and the light, node, geometry or material
 * being built. A root handler opens a block, the lines inside it change the object held in the
 * context, and an end handler goes back to the root section and drops that object. Handlers that
 * open a block return true, the others false. Bad input is reported through ParseError and the
 * line then changes nothing.
 */
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/PointLight.h>
#include <Velmor3D/scene/Scene.h>
#include <Velmor3D/scene/SceneNode.h>
#include <Velmor3D/scene/SpotLight.h>
#include <Velmor3D/scene_file/SceneParsers.h>
#include <VelmorUtils/Colour.h>
#include <VelmorUtils/Quaternion.h>

#include <cstdlib>

using Velmor::String;
using Velmor::Math::Colour;
using Velmor::Math::Point;
using Velmor::Math::Quaternion;

namespace Velmor3D
{
namespace
{
// Root handlers ask this before they touch the context, so a block refused for want of a scene
// leaves the section as it was, and the code after the check can use m_pScene directly.
bool HasScene(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pScene.null())
    {
        SceneFileParser::ParseError("No scene initialised. Enter a scene name", p_pContext);
        return false;
    }
    return true;
}

// Opens the block of a root keyword named by its value.
bool OpenNamedBlock(String& p_value, const SceneFileContextPtr& p_pContext,
                    SceneFileContext::eSECTION p_eSection)
{
    p_pContext->m_eSection = p_eSection;
    // The name has to outlast this line: a light is made only by its later type line, which takes
    // the name from here.
    p_pContext->m_strName = p_value;
    return true;
}

// The block's light, or an error line when its type line has not made one.
Light* BlockLight(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pLight.null())
    {
        SceneFileParser::ParseError("Light not initialised. Have you set it's type ?", p_pContext);
    }
    // Null after the error above, so callers have to test the result before they use it.
    return p_pContext->m_pLight.get();
}

// A missing light fails the cast just as one of another type does and would be reported with
// p_error. Callers therefore ask BlockLight first, so that a missing light gets its own message.
SpotLight* BlockSpotLight(const SceneFileContextPtr& p_pContext, const char* p_error)
{
    SpotLight* l_pSpot = dynamic_cast<SpotLight*>(p_pContext->m_pLight.get());
    if (!l_pSpot)
    {
        SceneFileParser::ParseError(p_error, p_pContext);
    }
    return l_pSpot;
}

// A number of a spot light's own.
bool SetSpotValue(const String& p_value, const SceneFileContextPtr& p_pContext, const char* p_error,
                  void (SpotLight::*p_set)(float))
{
    if (BlockLight(p_pContext))
    {
        if (SpotLight* l_pSpot = BlockSpotLight(p_pContext, p_error))
        {
            (l_pSpot->*p_set)(float(std::atof(p_value.c_str())));
        }
    }
    return false;
}

// The three colour components of a light line; the light's fourth keeps its value.
template <typename Setter>
bool SetLightColour(String& p_value, const SceneFileContextPtr& p_pContext, Setter p_set)
{
    // Without a light the value is not parsed at all, so the line gives the missing light as its
    // error and nothing about its numbers.
    Light* l_pLight = BlockLight(p_pContext);
    Point<float, 3> l_colour;
    if (l_pLight && ParseVector(p_value, l_colour, p_pContext))
    {
        (l_pLight->*p_set)(l_colour[0], l_colour[1], l_colour[2]);
    }
    return false;
}

// The node opened by the root line, or null after an error line; the node handlers parse their
// value only when it is there.
SceneNode* BlockNode(const SceneFileContextPtr& p_pContext)
{
    if (p_pContext->m_pSceneNode.null())
    {
        SceneFileParser::ParseError("Scene node not initialised.", p_pContext);
    }
    return p_pContext->m_pSceneNode.get();
}

// The scene's node of that name, or an error line.
SceneNode* NamedNode(const String& p_name, const SceneFileContextPtr& p_pContext)
{
    // A missing scene is treated like an unknown name. The bare pointer holds no reference, so it
    // is for use within the current line, while the scene keeps the node.
    SceneNode* l_pNode = p_pContext->m_pScene.null() ? nullptr : p_pContext->m_pScene->GetNode(p_name).get();
    if (!l_pNode)
    {
        SceneFileParser::ParseError("Node " + p_name + " does not exist", p_pContext);
    }
    return l_pNode;
}
} // namespace

// The geometry starts with a name but no mesh and no node. It stays with the context alone until
// Parser_ObjectEnd hands it to the scene, so that a refused object never gets there.
VELMOR_PARSER(Parser_RootObject)
{
    if (!HasScene(p_pContext))
    {
        return false;
    }
    p_pContext->m_pGeometry = Geometry::Create(Geometry::MeshPtr(), Scene::NodePtr(), p_value);
    // Cleared for each new object, so that a refusal in one block can't keep a later object out of
    // the scene.
    p_pContext->m_bObjectRefused = false;
    return OpenNamedBlock(p_value, p_pContext, SceneFileContext::eSECTION_OBJECT);
}

// No light is made yet because its class depends on the type line; light lines that come before
// that one report an error.
VELMOR_PARSER(Parser_RootLight)
{
    return HasScene(p_pContext) && OpenNamedBlock(p_value, p_pContext, SceneFileContext::eSECTION_LIGHT);
}

// Unlike an object's geometry, the node is made through the scene at once, with a null node
// pointer for its parent. A "parent" line may attach it later, and the end of the block has
// nothing left to add.
VELMOR_PARSER(Parser_RootSceneNode)
{
    if (!HasScene(p_pContext))
    {
        return false;
    }
    p_pContext->m_pSceneNode = p_pContext->m_pScene->CreateSceneNode(p_value, Scene::NodePtr());
    return OpenNamedBlock(p_value, p_pContext, SceneFileContext::eSECTION_NODE);
}

// Only the section and the name are recorded; no camera object is made on this line.
VELMOR_PARSER(Parser_RootCamera)
{
    return HasScene(p_pContext) && OpenNamedBlock(p_value, p_pContext, SceneFileContext::eSECTION_CAMERA);
}

// The material comes from the material manager and not from the scene, yet a scene is still
// required first, as for the other root blocks.
VELMOR_PARSER(Parser_RootMaterial)
{
    if (!HasScene(p_pContext))
    {
        return false;
    }
    p_pContext->m_pMaterial = MaterialManager::CreateMaterial(p_value, 0);
    return OpenNamedBlock(p_value, p_pContext, SceneFileContext::eSECTION_MATERIAL);
}

VELMOR_PARSER(Parser_RootAmbientLight)
{
    Colour l_colour(0.0f, 0.0f, 0.0f, 0.0f);
    if (HasScene(p_pContext) && ParseVector(p_value, l_colour, p_pContext))
    {
        // Reached only with a scene and a value that parsed, so the flag is set only when the
        // scene's ambient light really came from the file.
        p_pContext->m_pScene->SetAmbientLight(l_colour);
        p_pContext->m_bAmbientLightSet = true;
    }
    return false;
}

VELMOR_PARSER(Parser_RootSceneName)
{
    return false;
}

VELMOR_PARSER(Parser_CameraEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_ROOT;
    p_pContext->m_strName.clear();
    return false;
}

// The word is matched exactly, case included, before the context is touched: an unknown type
// leaves the context's light and light type as they were.
VELMOR_PARSER(Parser_LightType)
{
    Light::eTYPE l_eType;
    if (p_value == "point_light")
    {
        l_eType = Light::ePoint;
    }
    else if (p_value == "spot_light")
    {
        l_eType = Light::eSpot;
    }
    else if (p_value == "directional")
    {
        l_eType = Light::eDirectional;
    }
    else
    {
        SceneFileParser::ParseError("Unknown light type : " + p_value, p_pContext);
        return false;
    }
    p_pContext->m_eLightType = l_eType;
    // Without a scene the light stays null, and the lines after this one then report it as not
    // initialised.
    p_pContext->m_pLight = p_pContext->m_pScene.null()
                               ? Scene::LightPtr()
                               : p_pContext->m_pScene->CreateLight(l_eType, p_pContext->m_strName);
    return false;
}

// Works for all three light types, since the position is set through the base class.
VELMOR_PARSER(Parser_LightPosition)
{
    Light* l_pLight = BlockLight(p_pContext);
    Point<float, 3> l_position;
    if (l_pLight && ParseVector(p_value, l_position, p_pContext))
    {
        l_pLight->SetPosition(l_position);
    }
    return false;
}

VELMOR_PARSER(Parser_LightAmbient)
{
    // The cast picks the overload that takes three floats; the template can't deduce its setter
    // type from an overloaded name alone.
    return SetLightColour(p_value, p_pContext,
                          static_cast<void (Light::*)(float, float, float)>(&Light::SetAmbient));
}

VELMOR_PARSER(Parser_LightDiffuse)
{
    return SetLightColour(p_value, p_pContext,
                          static_cast<void (Light::*)(float, float, float)>(&Light::SetDiffuse));
}

VELMOR_PARSER(Parser_LightSpecular)
{
    return SetLightColour(p_value, p_pContext,
                          static_cast<void (Light::*)(float, float, float)>(&Light::SetSpecular));
}

// Point and spot lights each have their own SetAttenuation, so the type has to be found by
// casting. The value is parsed before that: an unreadable value on a directional light returns
// without the message about the wrong type.
VELMOR_PARSER(Parser_LightAttenuation)
{
    Point<float, 3> l_attenuation;
    if (!BlockLight(p_pContext) || !ParseVector(p_value, l_attenuation, p_pContext))
    {
        return false;
    }
    if (PointLight* l_pPoint = dynamic_cast<PointLight*>(p_pContext->m_pLight.get()))
    {
        l_pPoint->SetAttenuation(l_attenuation);
    }
    else if (SpotLight* l_pSpot = dynamic_cast<SpotLight*>(p_pContext->m_pLight.get()))
    {
        l_pSpot->SetAttenuation(l_attenuation);
    }
    else
    {
        SceneFileParser::ParseError(
            "Wrong type of light to apply attenuation components, needs spotlight or pointlight", p_pContext);
    }
    return false;
}

// The number is handed to the light as read, with no conversion of units on the way.
VELMOR_PARSER(Parser_LightCutOff)
{
    return SetSpotValue(p_value, p_pContext, "Wrong type of light to apply a cut off, needs spotlight",
                        &SpotLight::SetCutOff);
}

VELMOR_PARSER(Parser_LightExponent)
{
    return SetSpotValue(p_value, p_pContext, "Wrong type of light to apply an exponent, needs spotlight",
                        &SpotLight::SetExponent);
}

// The checks run in the order light, value, type, so only a readable orientation gets as far as
// the spot light test.
VELMOR_PARSER(Parser_LightOrientation)
{
    Quaternion l_orientation;
    if (!BlockLight(p_pContext) || !ParseVector(p_value, l_orientation, p_pContext))
    {
        return false;
    }
    if (SpotLight* l_pSpot =
            BlockSpotLight(p_pContext, "Wrong type of light to apply an orientation, needs spotlight"))
    {
        l_pSpot->Rotate(l_orientation);
    }
    return false;
}

VELMOR_PARSER(Parser_LightEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_ROOT;
    // Without this reset, a later light block that lacks its type line would change this light
    // instead of reporting an error.
    p_pContext->m_pLight.reset();
    p_pContext->m_strName.clear();
    return false;
}

// The parent is looked up at once, so the file has to define a parent before the nodes that name
// it.
VELMOR_PARSER(Parser_NodeParent)
{
    SceneNode* l_pNode = BlockNode(p_pContext);
    if (!l_pNode)
    {
        return false;
    }
    SceneNode* l_pParent = NamedNode(p_value, p_pContext);
    // AttachTo returns false when the link would close a loop: with B already below A, giving A
    // the parent B is refused and reported.
    if (l_pParent && !l_pNode->AttachTo(l_pParent))
    {
        SceneFileParser::ParseError("Node " + l_pNode->GetName() + " can't be attached to " + p_value +
                                        ", that would make a cycle",
                                    p_pContext);
    }
    return false;
}

VELMOR_PARSER(Parser_NodePosition)
{
    SceneNode* l_pNode = BlockNode(p_pContext);
    Point<float, 3> l_position;
    // A value that doesn't parse leaves the node's position alone; orientation and scale below
    // work the same way.
    if (l_pNode && ParseVector(p_value, l_position, p_pContext))
    {
        l_pNode->SetPosition(l_position);
    }
    return false;
}

VELMOR_PARSER(Parser_NodeOrientation)
{
    SceneNode* l_pNode = BlockNode(p_pContext);
    Quaternion l_orientation;
    if (l_pNode && ParseVector(p_value, l_orientation, p_pContext))
    {
        l_pNode->SetOrientation(l_orientation);
    }
    return false;
}

VELMOR_PARSER(Parser_NodeScale)
{
    SceneNode* l_pNode = BlockNode(p_pContext);
    Point<float, 3> l_scale;
    if (l_pNode && ParseVector(p_value, l_scale, p_pContext))
    {
        l_pNode->SetScale(l_scale);
    }
    return false;
}

VELMOR_PARSER(Parser_NodeEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_ROOT;
    // Only the context's reference goes. A node line that follows outside a block then finds no
    // node and reports it.
    p_pContext->m_pSceneNode.reset();
    p_pContext->m_strName.clear();
    return false;
}

VELMOR_PARSER(Parser_ObjectParent)
{
    if (p_pContext->m_pGeometry.null())
    {
        SceneFileParser::ParseError("Geometry not initialised.", p_pContext);
        return false;
    }
    if (SceneNode* l_pNode = NamedNode(p_value, p_pContext))
    {
        // The link is kept on both sides, the geometry knowing its node and the node its geometry,
        // so a change to one call needs the other changed too.
        p_pContext->m_pGeometry->SetParent(l_pNode);
        l_pNode->AttachGeometry(p_pContext->m_pGeometry.get());
    }
    return false;
}

// Only the section changes: the geometry and the object's name stay in the context while the mesh
// block is read.
VELMOR_PARSER(Parser_ObjectMesh)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_MESH;
    return true;
}

VELMOR_PARSER(Parser_ObjectEnd)
{
    p_pContext->m_eSection = SceneFileContext::eSECTION_ROOT;
    // The line that refused the primitive said so; the geometry goes with the context's reference, and
    // leaves the node a "parent" line hung it on.
    if (!p_pContext->m_pScene.null() && !p_pContext->m_bObjectRefused)
    {
        // Has to come before the reset below, which drops the context's reference to the geometry.
        p_pContext->m_pScene->AddGeometry(p_pContext->m_pGeometry);
    }
    p_pContext->m_bObjectRefused = false;
    p_pContext->m_pGeometry.reset();
    p_pContext->m_strName.clear();
    return false;
}
} // namespace Velmor3D
