#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/scene/MovableObject.h>
#include <VelmorUtils/File.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

namespace Velmor3D
{
// The movable object that draws a mesh: it builds the mesh's device-side buffers when the scene's draw
// lists are rebuilt and draws its submeshes between the render system's transformation calls.
class VELMOR3D_API Geometry : public MovableObject
{
public:
    using GeometryPtr = Velmor::Templates::SharedPtr<Geometry>;
    using MeshPtr = Velmor::Templates::SharedPtr<Mesh>;

    // The geometry knows the shared pointer it is made in, so that a node hands out a share of it; the
    // mesh may be null, and so may the node.
    static GeometryPtr Create(MeshPtr p_pMesh, Velmor::Templates::SharedPtr<SceneNode> p_pNode,
                              const Velmor::String& p_name);

    MeshPtr GetMesh() const { return m_pMesh; }
    // Nothing is rebuilt.
    void SetMesh(MeshPtr p_pMesh) { m_pMesh = p_pMesh; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool p_visible) { m_visible = p_visible; }
    bool HasListsCreated() const { return m_listsCreated; }

    // The mesh's normals and device-side buffers; its face and vertex counts are added to the counters.
    void CreateBuffers(NormalsMode p_eMode, unsigned int& p_nbFaces, unsigned int& p_nbVertex);
    // Rebuilds the buffers first after a subdivision; draws only a visible geometry whose mesh has its
    // buffers.
    void Render(eDRAW_TYPE p_eDisplayMode);
    // Subdivides the mesh's submesh of that index; the next Render rebuilds the buffers.
    void Subdivide(unsigned int p_uiIndex, SubdivisionMode p_eMode);

    // The "object" block; without a mesh it has no mesh block. False at the first failed line.
    bool Write(Velmor::Utils::File& p_file) const;

private:
    friend class SceneNode;

    Geometry(MeshPtr p_pMesh, Velmor::Templates::SharedPtr<SceneNode> p_pNode, const Velmor::String& p_name);

    NormalsMode m_eNormalsMode = eFlat;
    MeshPtr m_pMesh;
    bool m_listsCreated = false;
    bool m_visible = true;
    bool m_buffersToRebuild = false;
    Velmor::Templates::WeakPtr<Geometry> m_pSelf;
};
} // namespace Velmor3D
