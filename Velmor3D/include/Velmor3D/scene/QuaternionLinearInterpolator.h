#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Interpolator.h>
#include <VelmorUtils/Quaternion.h>

namespace Velmor3D
{
// An orientation that starts at the source and turns, at each call, by the part p_percent of the turn
// from the source to the destination: successive calls accumulate, as the key frames' updates do, so
// that one call at 1, or two at 0.5, reach the destination.
class VELMOR3D_API QuaternionLinearInterpolator : public Interpolator<Velmor::Math::Quaternion>
{
public:
    QuaternionLinearInterpolator(const Velmor::Math::Quaternion& p_source,
                                 const Velmor::Math::Quaternion& p_destination);

    // The orientation reached.
    Velmor::Math::Quaternion Interpolate(float p_percent) override;
};
} // namespace Velmor3D
