#pragma once

#include <Velmor3D/scene_file/SceneFileParser.h>

// The keywords of the root section and of the camera, light, scene node and object blocks.
namespace Velmor3D
{
VELMOR_PARSER(Parser_RootObject);
VELMOR_PARSER(Parser_RootLight);
VELMOR_PARSER(Parser_RootSceneNode);
VELMOR_PARSER(Parser_RootCamera);
VELMOR_PARSER(Parser_RootMaterial);
VELMOR_PARSER(Parser_RootAmbientLight);
// Offered to hosts, under no keyword: changes nothing.
VELMOR_PARSER(Parser_RootSceneName);

VELMOR_PARSER(Parser_CameraEnd);

VELMOR_PARSER(Parser_LightType);
VELMOR_PARSER(Parser_LightPosition);
VELMOR_PARSER(Parser_LightAmbient);
VELMOR_PARSER(Parser_LightDiffuse);
VELMOR_PARSER(Parser_LightSpecular);
VELMOR_PARSER(Parser_LightAttenuation);
VELMOR_PARSER(Parser_LightCutOff);
VELMOR_PARSER(Parser_LightExponent);
VELMOR_PARSER(Parser_LightOrientation);
VELMOR_PARSER(Parser_LightEnd);

VELMOR_PARSER(Parser_NodeParent);
VELMOR_PARSER(Parser_NodePosition);
VELMOR_PARSER(Parser_NodeOrientation);
VELMOR_PARSER(Parser_NodeScale);
VELMOR_PARSER(Parser_NodeEnd);

VELMOR_PARSER(Parser_ObjectParent);
VELMOR_PARSER(Parser_ObjectMesh);
VELMOR_PARSER(Parser_ObjectEnd);
} // namespace Velmor3D
