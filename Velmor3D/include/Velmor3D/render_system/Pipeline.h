#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <VelmorUtils/Matrix3x3.h>
#include <VelmorUtils/Matrix4x4.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/Quaternion.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/SquareMatrix.h>

#include <stack>

namespace Velmor3D
{
// Matrix stacks for render systems that draw with shader programs, one stack per mode. The plug-in
// derives from it, makes the one instance and registers it in sm_singleton.
class VELMOR3D_API Pipeline
{
public:
    // The plug-in decides what each stack stands for.
    enum eMATRIX_MODE
    {
        eProjection = 0,
        eModelView = 1,
        eTexture = 2,
        eNbModes = 3,
    };

    Pipeline(const Pipeline&) = default;
    Pipeline& operator=(const Pipeline&) = default;

    static void MatrixMode(eMATRIX_MODE p_eMode) { sm_singleton->_matrixMode(p_eMode); }
    static bool LoadIdentity() { return sm_singleton->_loadIdentity(); }
    static bool PushMatrix() { return sm_singleton->_pushMatrix(); }
    static bool PopMatrix() { return sm_singleton->_popMatrix(); }
    static bool Translate(const Velmor::Math::Point<float, 3>& p_translation)
    {
        return sm_singleton->_translate(p_translation);
    }
    static bool Rotate(const Velmor::Math::Quaternion& p_rotation)
    {
        return sm_singleton->_rotate(p_rotation);
    }
    static bool Scale(const Velmor::Math::Point<float, 3>& p_scale) { return sm_singleton->_scale(p_scale); }
    static bool MultMatrix(const float* p_matrix) { return sm_singleton->_multMatrix(p_matrix); }
    static bool MultMatrix(const Velmor::Math::SquareMatrix<float, 4>& p_matrix)
    {
        return sm_singleton->_multMatrix(p_matrix);
    }
    static bool Perspective(float p_fovy, float p_aspect, float p_near, float p_far)
    {
        return sm_singleton->_perspective(p_fovy, p_aspect, p_near, p_far);
    }
    static bool Ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far)
    {
        return sm_singleton->_ortho(p_left, p_right, p_bottom, p_top, p_near, p_far);
    }
    static void Apply(Velmor::Templates::SharedPtr<ShaderProgram> p_pProgram)
    {
        sm_singleton->_apply(p_pProgram);
    }

    static Pipeline* GetSingletonPtr() { return sm_singleton; }
    eMATRIX_MODE GetMatrixMode() const { return m_eCurrentMode; }
    // The top matrix of a mode's stack.
    const Velmor::Math::Matrix4x4& GetMatrix(eMATRIX_MODE p_eMode) const { return m_matrix[p_eMode].top(); }
    size_t GetStackSize(eMATRIX_MODE p_eMode) const { return m_matrix[p_eMode].size(); }

protected:
    // An identity on every stack, mode 0.
    Pipeline();
    // Clears sm_singleton when it is this pipeline.
    ~Pipeline();

    // Each operation but _matrixMode and _apply asserts a valid mode first, then does nothing and
    // answers false unless the render system uses shaders.
    virtual void _matrixMode(eMATRIX_MODE p_eMode);
    virtual bool _loadIdentity();
    virtual bool _pushMatrix();
    // The last matrix of a stack stays: popping it answers false.
    virtual bool _popMatrix();
    virtual bool _translate(const Velmor::Math::Point<float, 3>& p_translation);
    virtual bool _rotate(const Velmor::Math::Quaternion& p_rotation);
    virtual bool _scale(const Velmor::Math::Point<float, 3>& p_scale);
    virtual bool _multMatrix(const float* p_matrix);
    virtual bool _multMatrix(const Velmor::Math::SquareMatrix<float, 4>& p_matrix);
    virtual bool _perspective(float p_fovy, float p_aspect, float p_near, float p_far);
    virtual bool _ortho(float p_left, float p_right, float p_bottom, float p_top, float p_near, float p_far);
    // The plug-in hands the matrices to the program.
    virtual void _apply(Velmor::Templates::SharedPtr<ShaderProgram> p_pProgram);

    std::stack<Velmor::Math::Matrix4x4> m_matrix[eNbModes];
    eMATRIX_MODE m_eCurrentMode = eProjection;
    Velmor::Math::Matrix3x3 m_matrixNormal;

    static Pipeline* sm_singleton;
};
} // namespace Velmor3D
