#include <Velmor3D/scene/QuaternionLinearInterpolator.h>
#include <VelmorUtils/NumericPolicy.h>

using Velmor::Math::IdentityQuaternion;
using Velmor::Math::Quaternion;

namespace Velmor3D
{
QuaternionLinearInterpolator::QuaternionLinearInterpolator(const Quaternion& p_source,
                                                           const Quaternion& p_destination)
    : Interpolator(p_source, p_destination)
{
}

Quaternion QuaternionLinearInterpolator::Interpolate(float p_percent)
{
    // The turn that takes the source to the destination, composed on the right as orientations are: the
    // conjugate of the source times the destination. The difference of their components turns nowhere
    // near the destination.
    const Quaternion l_sourceInverse(m_source[3], -m_source[0], -m_source[1], -m_source[2]);
    const Quaternion l_turn(l_sourceInverse * m_destination);
    const Quaternion l_step = l_turn.Slerp(IdentityQuaternion, 1.0f - p_percent, true);
    // A null source or destination gives a null step, which would stay the orientation for good.
    if (!Velmor::Math::NumericPolicy<float>::IsNull(l_step.GetLength()))
    {
        m_buffer *= l_step;
    }
    return m_buffer;
}
} // namespace Velmor3D
