/*
 * Holds an ordered list of passes and forwards drawing calls to them in that order. Each pass
 * refers back to its material through m_pParent, which has to follow whenever passes are created,
 * moved or destroyed.
 */
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>

using Velmor::String;
using Velmor::Templates::SharedPtr;
using Velmor::Templates::WeakPtr;

namespace Velmor3D
{
Material::Material(const String& p_name, int p_passCount) : Resource(p_name)
{
    // m_pSelf is still empty here, so these passes get no parent until _setSelf gives them one.
    for (int l_index = 0; l_index < p_passCount; ++l_index)
    {
        CreatePass();
    }
}

Material::~Material() = default;

Material::PassPtr Material::CreatePass()
{
    PassPtr l_pPass(new Pass(m_pSelf));
    m_passes.push_back(l_pPass);
    return l_pPass;
}

Material::PassPtr Material::GetPass(unsigned int p_index) const
{
    return p_index < m_passes.size() ? m_passes[p_index] : PassPtr();
}

void Material::DestroyPass(unsigned int p_index)
{
    if (p_index < m_passes.size())
    {
        // Someone else may still hold the pass, so it must stop naming this material as its
        // parent.
        m_passes[p_index]->m_pParent = WeakPtr<Material>();
        m_passes.erase(m_passes.begin() + p_index);
    }
}

bool Material::SetName(const String& p_name)
{
    // The manager finds materials by name, so it has to change its key along with the name.
    return MaterialManager::_renameMaterial(*this, p_name);
}

void Material::Initialise()
{
    for (const PassPtr& l_pPass : m_passes)
    {
        l_pPass->Initialise();
    }
}

void Material::Apply(eDRAW_TYPE p_eDisplayMode)
{
    for (const PassPtr& l_pPass : m_passes)
    {
        l_pPass->Apply(p_eDisplayMode);
    }
}

void Material::Apply2D(eDRAW_TYPE p_eDisplayMode)
{
    for (const PassPtr& l_pPass : m_passes)
    {
        l_pPass->Apply2D(p_eDisplayMode);
    }
}

void Material::Remove()
{
    for (const PassPtr& l_pPass : m_passes)
    {
        l_pPass->Remove();
    }
}

void Material::_setSelf(const SharedPtr<Material>& p_pSelf)
{
    m_pSelf = p_pSelf;
    for (const PassPtr& l_pPass : m_passes)
    {
        l_pPass->m_pParent = m_pSelf;
    }
}

// Moves the passes from p_first on to the end of this list: from a source of three passes, a
// p_first of 1 moves the last two and leaves pass 0. p_source must be another material, as the
// loop reads its list while this one grows.
void Material::_takePasses(Material& p_source, unsigned int p_first)
{
    for (unsigned int l_index = p_first; l_index < p_source.m_passes.size(); ++l_index)
    {
        p_source.m_passes[l_index]->m_pParent = m_pSelf;
        m_passes.push_back(p_source.m_passes[l_index]);
    }
    if (p_first < p_source.m_passes.size())
    {
        p_source.m_passes.erase(p_source.m_passes.begin() + p_first, p_source.m_passes.end());
    }
}
} // namespace Velmor3D
