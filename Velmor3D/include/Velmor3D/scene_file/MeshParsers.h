#pragma once

#include <Velmor3D/scene_file/SceneFileParser.h>

// The keywords of the mesh, submesh and smoothing-group blocks.
namespace Velmor3D
{
VELMOR_PARSER(Parser_MeshType);
VELMOR_PARSER(Parser_MeshFile);
VELMOR_PARSER(Parser_MeshMaterial);
VELMOR_PARSER(Parser_MeshSubmesh);
VELMOR_PARSER(Parser_MeshEnd);

VELMOR_PARSER(Parser_SubmeshMaterial);
VELMOR_PARSER(Parser_SubmeshVertex);
VELMOR_PARSER(Parser_SubmeshSmoothingGroup);
VELMOR_PARSER(Parser_SubmeshEnd);

VELMOR_PARSER(Parser_SmoothingGroupFace);
VELMOR_PARSER(Parser_SmoothingGroupFaceUV);
VELMOR_PARSER(Parser_SmoothingGroupEnd);
} // namespace Velmor3D
