/*
 * Gives skin materials their fixed colours and picks their picture from a list of candidate paths,
 * tried in the caller's order.
 */
#include "SkinMaterial.h"

#include <Velmor3D/scene/TextureUnit.h>
#include <VelmorUtils/File.h>

using Velmor::String;
using Velmor::Utils::File;

namespace Velmor3D::SkinMaterial
{
void SetColours(Pass& p_pass)
{
    p_pass.SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
    p_pass.SetEmissive(0.5f, 0.5f, 0.5f, 1.0f);
}

Pass::TextureUnitPtr FindTexture(std::initializer_list<String> p_paths)
{
    for (const String& l_path : p_paths)
    {
        // An empty path is skipped without a file lookup, so a caller may pass candidates it has
        // no name for.
        if (!l_path.empty() && File::FileExists(l_path))
        {
            Pass::TextureUnitPtr l_pUnit(new TextureUnit);
            l_pUnit->SetTexture2D(l_path);
            return l_pUnit;
        }
    }
    return Pass::TextureUnitPtr();
}
} // namespace Velmor3D::SkinMaterial
