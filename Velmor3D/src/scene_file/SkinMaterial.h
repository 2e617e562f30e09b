#pragma once

#include <Velmor3D/scene/Pass.h>
#include <VelmorUtils/String.h>

#include <initializer_list>

// What the keyframe-model importers give the materials of their skins.
namespace Velmor3D::SkinMaterial
{
// No ambient light, half the emissive light.
void SetColours(Pass& p_pass);
// A unit showing the first of the pictures whose file exists; null when none does.
Pass::TextureUnitPtr FindTexture(std::initializer_list<Velmor::String> p_paths);
} // namespace Velmor3D::SkinMaterial
