#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/scene/Light.h>

namespace Velmor3D
{
// A light from infinitely far away: its position is a direction, and it has no diffuse colour at first.
class VELMOR3D_API DirectionalLight : public Light
{
    friend class Scene;

public:
    ~DirectionalLight() override;

    // The whole light block, with the ambient colour.
    bool Write(Velmor::Utils::File& p_file) const override;
    int GetLightType() const override { return eDirectional; }

protected:
    explicit DirectionalLight(const Velmor::String& p_name);
};
} // namespace Velmor3D
