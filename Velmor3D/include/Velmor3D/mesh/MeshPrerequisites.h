#pragma once

#include <Velmor3D/Prerequisites.h>

namespace Velmor3D
{
// What the normals buffer of a submesh carries: one normal per face, or per corner the normal of its
// vertex averaged over the face's smoothing group.
enum NormalsMode
{
    eFlat = 0,
    eSmooth = 1,
    eNbNormalsModes = 2,
};

enum SubdivisionMode
{
    ePNTriangles = 0,
    eLoop = 1,
    eNbSubdivisionModes = 2,
};

class Face;
class SmoothingGroup;
class Mesh;
class MeshManager;
class MeshLoader;
class Subdiviser;
} // namespace Velmor3D
