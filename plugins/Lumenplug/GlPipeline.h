#pragma once

#include <Velmor3D/render_system/Pipeline.h>

namespace Lumen
{
class GlRenderSystem;

// The engine's matrix stacks, mirrored into the fixed-function ones: each change loads the top matrix of
// the current mode into the graphics interface, so that fixed-function drawing, the built-in matrices of
// shader programs and the CPU side (picking, the matrices handed to programs) agree. The projection,
// model-view and texture modes are 0, 1 and 2.
class GlPipeline final : public Velmor3D::Pipeline
{
public:
    // Becomes the pipeline.
    explicit GlPipeline(GlRenderSystem& p_system);
    ~GlPipeline();
    GlPipeline(const GlPipeline&) = delete;
    GlPipeline& operator=(const GlPipeline&) = delete;

    // A frame starts: every stack holds one identity, the model-view mode is current.
    void Reset();

    // The matrix changes made while one lives reach the graphics interface once, when the last one ends: a
    // placement of several steps costs one load.
    class Batch
    {
    public:
        explicit Batch(GlPipeline& p_pipeline) : m_pipeline(p_pipeline) { ++m_pipeline.m_iBatches; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GlPipeline& m_pipeline;
    };

protected:
    void _matrixMode(eMATRIX_MODE p_eMode) override;
    bool _loadIdentity() override;
    bool _popMatrix() override;
    bool _translate(const Velmor::Math::Point<float, 3>& p_translation) override;
    bool _rotate(const Velmor::Math::Quaternion& p_rotation) override;
    bool _scale(const Velmor::Math::Point<float, 3>& p_scale) override;
    bool _multMatrix(const float* p_matrix) override;
    bool _multMatrix(const Velmor::Math::SquareMatrix<float, 4>& p_matrix) override;
    bool _perspective(float p_fovy, float p_aspect, float p_near, float p_far) override;
    bool _ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far) override;
    // The projection, model-view and normal matrices, to the program's uniforms of those names.
    void _apply(Velmor::Templates::SharedPtr<Velmor3D::ShaderProgram> p_pProgram) override;

private:
    // After an operation that changed the top matrix.
    bool _load(bool p_bChanged);
    // Loads the top matrix a batch changed.
    void _flush();

    GlRenderSystem& m_system;
    int m_iBatches = 0;
    bool m_bPending = false;
};
} // namespace Lumen
