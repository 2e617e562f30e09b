#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/Prerequisites.h>
#include <Velmor3D/scene/Pass.h>
#include <VelmorUtils/Resource.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/String.h>

#include <vector>

namespace Velmor3D
{
// A named, ordered list of passes; a submesh draws itself once per pass. The material manager makes
// and keeps materials by name.
class VELMOR3D_API Material : public Velmor::Resource::Resource
{
public:
    using PassPtr = Velmor::Templates::SharedPtr<Pass>;
    using PassPtrArray = std::vector<PassPtr>;

    Material(const Velmor::String& p_name, int p_passCount);
    ~Material() override;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // Appended after the other passes.
    PassPtr CreatePass();
    // Null for an index out of range.
    PassPtr GetPass(unsigned int p_index) const;
    // The following passes move down one place; an index out of range does nothing.
    void DestroyPass(unsigned int p_index);
    unsigned int GetNbPasses() const { return static_cast<unsigned int>(m_passes.size()); }
    PassPtrArray GetPasses() const { return m_passes; }

    // False, changing nothing, when the material manager holds a material of the new name; a material
    // the manager holds is moved to its new name there.
    bool SetName(const Velmor::String& p_name);

    // Each the same operation on every pass in order.
    void Initialise();
    void Apply(eDRAW_TYPE p_eDisplayMode);
    void Apply2D(eDRAW_TYPE p_eDisplayMode);
    void Remove();

private:
    friend class MaterialManager;

    // The shared pointer the manager wrapped this material in, which its passes give as their parent.
    void _setSelf(const Velmor::Templates::SharedPtr<Material>& p_pSelf);
    // Moves the passes of p_source from index p_first on to the end of this material.
    void _takePasses(Material& p_source, unsigned int p_first);

    PassPtrArray m_passes;
    Velmor::Templates::WeakPtr<Material> m_pSelf;
};
} // namespace Velmor3D
