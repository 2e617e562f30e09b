#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene_file/ExternalImporter.h>

namespace Velmor3D
{
// Reads the ASCII form of a PLY polygon file into one geometry named after the file: one submesh of one
// smoothing group holding the file's vertices and triangles and, when the vertices carry them, texture
// coordinates. Vertex properties are taken by position: x, y, z, then three normal components (not
// kept: the mesh computes its normals), then u and v.
class VELMOR3D_API PlyImporter : public ExternalImporter
{
public:
    PlyImporter();
    ~PlyImporter() override;

private:
    bool _import() override;
};
} // namespace Velmor3D
