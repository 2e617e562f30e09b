/*
 * Pushes a node's placement onto the pipeline's matrix stack and pops it afterwards, so the two
 * calls must come in pairs.
 */
#include "GlSceneNodeRenderer.h"
#include "GlPipeline.h"
#include "GlRenderSystem.h"

#include <Velmor3D/render_system/Pipeline.h>
#include <Velmor3D/scene/SceneNode.h>

using Velmor3D::Pipeline;

namespace Lumen
{
void GlSceneNodeRenderer::ApplyTransformations()
{
    Velmor3D::SceneNode* l_pNode = GetTarget();
    const GlPipeline::Batch l_batch(m_system.GetPipeline());
    Pipeline::PushMatrix();
    Pipeline::Translate(l_pNode->GetPosition());
    Pipeline::MultMatrix(l_pNode->Get4x4RotationMatrix());
    // Given last, it reaches the vertices first, before rotation and position.
    Pipeline::Scale(l_pNode->GetScale());
}

void GlSceneNodeRenderer::RemoveTransformations()
{
    Pipeline::PopMatrix();
}
} // namespace Lumen
