/*
 * Places a mesh in the scene and draws it. CreateBuffers prepares the normals and buffers and must
 * succeed once before Render draws, while Subdivide only marks them as outdated and leaves the
 * rebuilding to the next Render. Drawing wraps the submeshes between applying and removing this
 * object's own transformation.
 */
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <Velmor3D/scene/Geometry.h>
#include <Velmor3D/scene/SceneNode.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;

namespace Velmor3D
{
Geometry::GeometryPtr Geometry::Create(MeshPtr p_pMesh, SharedPtr<SceneNode> p_pNode, const String& p_name)
{
    GeometryPtr l_pGeometry(new Geometry(p_pMesh, p_pNode, p_name));
    // The constructor has no shared pointer to the object yet, so the self reference can only be
    // set here.
    l_pGeometry->m_pSelf = l_pGeometry;
    return l_pGeometry;
}

Geometry::Geometry(MeshPtr p_pMesh, SharedPtr<SceneNode> p_pNode, const String& p_name)
    : MovableObject(p_pNode, p_name), m_pMesh(p_pMesh)
{
}

// The counts are added to what the caller passes, so one pair of variables can total several
// geometries: 100 faces passed in and a mesh of 20 give 120. Without a mesh they stay as they
// were.
void Geometry::CreateBuffers(NormalsMode p_eMode, unsigned int& p_nbFaces, unsigned int& p_nbVertex)
{
    Log::LogMessage("Geometry :: CreateBuffers - %d", int(p_eMode));
    if (m_pMesh.null())
    {
        return;
    }
    const unsigned int l_nbFaces = m_pMesh->GetNbFaces();
    const unsigned int l_nbVertex = m_pMesh->GetNbVertex();
    p_nbFaces += l_nbFaces;
    p_nbVertex += l_nbVertex;
    m_pMesh->CreateNormalsBuffers(p_eMode);
    for (unsigned int l_index = 0; l_index < m_pMesh->GetNbSubmeshes(); ++l_index)
    {
        const SharedPtr<SubmeshRenderer> l_pRenderer = m_pMesh->GetSubmesh(l_index)->GetRenderer();
        l_pRenderer->GetTrianglesNormals()->Initialise();
        if (RenderSystem::UseShaders())
        {
            l_pRenderer->GetTrianglesTangents()->Initialise();
        }
        l_pRenderer->GetLinesNormals()->Initialise();
    }
    m_pMesh->CreateBuffers();
    m_eNormalsMode = p_eMode;
    Log::LogMessage("Geometry :: CreateBuffers - NbVertex : %d, NbFaces : %d", int(l_nbVertex),
                    int(l_nbFaces));
    // A mesh with no submesh counts as not built, which makes Render return early.
    m_listsCreated = m_pMesh->GetNbSubmeshes() > 0;
    m_buffersToRebuild = false;
}

void Geometry::Render(eDRAW_TYPE p_eDisplayMode)
{
    // Comes before the visibility test, so a hidden geometry is rebuilt too. The two totals are
    // needed only for the call and are dropped.
    if (m_buffersToRebuild)
    {
        unsigned int l_nbFaces = 0;
        unsigned int l_nbVertex = 0;
        CreateBuffers(m_eNormalsMode, l_nbFaces, l_nbVertex);
    }
    // Leaves before the transformation is applied, so that each ApplyTransformations below is
    // matched by its RemoveTransformations.
    if (!m_visible || m_pMesh.null() || !m_pMesh->IsOk() || !m_listsCreated)
    {
        return;
    }
    RenderSystem* l_pRenderSystem = RenderSystem::GetSingletonPtr();
    l_pRenderSystem->ApplyTransformations(m_center, Get4x4RotationMatrix());
    for (unsigned int l_index = 0; l_index < m_pMesh->GetNbSubmeshes(); ++l_index)
    {
        m_pMesh->GetSubmesh(l_index)->Apply(p_eDisplayMode);
    }
    l_pRenderSystem->RemoveTransformations();
}

void Geometry::Subdivide(unsigned int p_uiIndex, SubdivisionMode p_eMode)
{
    if (m_pMesh.null())
    {
        return;
    }
    m_visible = false;
    // The result decides whether the next Render rebuilds, using the normals mode kept by the last
    // CreateBuffers.
    m_buffersToRebuild = m_pMesh->Subdivide(p_uiIndex, p_eMode);
    m_visible = true;
}

bool Geometry::Write(File& p_file) const
{
    Log::LogMessage("Writing Geometry " + m_name);
    bool l_ok = p_file.WriteText("object " + m_name + "\n{\n") && MovableObject::Write(p_file);
    if (l_ok && !m_pMesh.null())
    {
        l_ok =
            p_file.WriteText("\tmesh\n\t{\n\t\ttype custom\n\t\tfile " + m_pMesh->GetName() + ".vmsh\n\t}\n");
    }
    return l_ok && p_file.WriteText("}\n");
}
} // namespace Velmor3D
