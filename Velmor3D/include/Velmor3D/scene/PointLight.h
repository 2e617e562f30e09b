#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Light.h>
#include <VelmorUtils/Point.h>

namespace Velmor3D
{
// A light that shines from its position in every direction and fades with distance.
class VELMOR3D_API PointLight : public Light
{
    friend class Scene;

public:
    ~PointLight() override;

    // The whole light block, with the attenuation and without the ambient colour.
    bool Write(Velmor::Utils::File& p_file) const override;
    int GetLightType() const override { return ePoint; }

    void SetAttenuation(float p_constant, float p_linear, float p_quadratic);
    void SetAttenuation(const Velmor::Math::Point<float, 3>& p_attenuation)
    {
        SetAttenuation(p_attenuation[0], p_attenuation[1], p_attenuation[2]);
    }
    void SetAttenuation(const float* p_values) { SetAttenuation(p_values[0], p_values[1], p_values[2]); }
    // Constant, linear and quadratic.
    const float* GetAttenuation() const { return m_attenuation.GetConstPtr(); }

protected:
    explicit PointLight(const Velmor::String& p_name);

    // The colours, then the attenuation.
    void _initialise() override;

private:
    Velmor::Math::Point<float, 3> m_attenuation{1.0f, 0.2f, 0.0f};
};
} // namespace Velmor3D
