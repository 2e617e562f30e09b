/*
 * Treats a list of submeshes as one mesh: counts, normals, buffers and subdivision are passed on
 * to them, and their boxes are merged into a bounding box and sphere. These containers are held as
 * pointers that are null until computed and are dropped by Cleanup. Subdivide computes them when
 * it needs the centre. m_ok becomes true once CreateBuffers has run, and is lowered for the time
 * of a subdivision.
 */
#include <Velmor3D/mesh/Mesh.h>

#include <algorithm>
#include <utility>

using Velmor::String;
using Velmor::Math::ComboBox;
using Velmor::Math::Point;
using Velmor::Math::Sphere;
using Velmor::Templates::SharedPtr;

namespace Velmor3D
{
Mesh::Mesh(const String& p_name)
    : Resource(""), m_name(p_name), m_meshType(eCustom), m_modified(false), m_normalsMode(eFlat), m_ok(false)
{
}

Mesh::~Mesh() = default;

void Mesh::Cleanup()
{
    m_submeshes.clear();
    // The containers describe the submeshes just removed; a null sphere makes Subdivide compute a
    // new one.
    m_box.reset();
    m_sphere.reset();
}

Mesh::SubmeshPtr Mesh::CreateSubmesh(unsigned int p_uiNbSmoothGroups)
{
    SubmeshPtr l_pSubmesh(new Submesh(p_uiNbSmoothGroups));
    m_submeshes.push_back(l_pSubmesh);
    return l_pSubmesh;
}

Mesh::SubmeshPtr Mesh::GetSubmesh(unsigned int p_uiIndex) const
{
    // An index out of range gives a null pointer, not an error.
    return p_uiIndex < m_submeshes.size() ? m_submeshes[p_uiIndex] : SubmeshPtr();
}

unsigned int Mesh::GetNbVertex() const
{
    unsigned int l_uiCount = 0;
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_uiCount += l_pSubmesh->GetNbVertex();
    }
    return l_uiCount;
}

unsigned int Mesh::GetNbFaces() const
{
    unsigned int l_uiCount = 0;
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_uiCount += l_pSubmesh->GetNbFaces();
    }
    return l_uiCount;
}

// Leaves both containers null if there is no submesh at all; otherwise both are set.
void Mesh::ComputeContainers()
{
    m_box.reset();
    m_sphere.reset();
    if (m_submeshes.empty())
    {
        return;
    }
    Point<float, 3> l_min;
    Point<float, 3> l_max;
    bool l_bFound = false;
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->ComputeContainers();
        const SharedPtr<ComboBox> l_pBox = l_pSubmesh->GetComboBox();
        if (l_pBox.null())
        {
            // A submesh without a box must not affect the bounds.
            continue;
        }
        const Point<float, 3> l_boxMin = l_pBox->GetMin();
        const Point<float, 3> l_boxMax = l_pBox->GetMax();
        // The first box sets the bounds outright, since merging it with the initial points would
        // let those points count as part of the mesh.
        if (!l_bFound)
        {
            l_min = l_boxMin;
            l_max = l_boxMax;
            l_bFound = true;
            continue;
        }
        for (size_t i = 0; i < 3; ++i)
        {
            // Each axis is merged on its own: x ranges -1 to 2 and 0 to 5 give -1 to 5.
            l_min[i] = std::min(l_min[i], l_boxMin[i]);
            l_max[i] = std::max(l_max[i], l_boxMax[i]);
        }
    }
    m_box.reset(new ComboBox(l_min, l_max));
    m_sphere.reset(new Sphere(*m_box));
}

void Mesh::SetFlatNormals()
{
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->SetFlatNormals();
    }
}

void Mesh::SetSmoothNormals()
{
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->SetSmoothNormals();
    }
}

void Mesh::SetNormals(bool)
{
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->SetNormals();
    }
}

void Mesh::CreateNormalsBuffers(NormalsMode p_eMode)
{
    m_normalsMode = p_eMode;
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->CreateNormalsBuffer(p_eMode);
    }
    ComputeContainers();
}

void Mesh::CreateBuffers()
{
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pSubmesh->CreateBuffers();
    }
    m_ok = true;
}

bool Mesh::Subdivide(unsigned int p_uiSubmeshIndex, SubdivisionMode p_eMode)
{
    // Passing this test also means that the list isn't empty, so ComputeContainers is sure to
    // leave a sphere to read below.
    if (p_uiSubmeshIndex >= m_submeshes.size())
    {
        return false;
    }
    if (m_sphere.null())
    {
        ComputeContainers();
    }
    const bool l_bOk = m_ok;
    m_ok = false;
    m_submeshes[p_uiSubmeshIndex]->Subdivide(p_eMode,
                                             Submesh::Point3Ptr(new Submesh::Point3(m_sphere->GetCenter())));
    // Puts back the earlier state instead of true, so a mesh whose buffers were never created
    // doesn't pass for ready.
    m_ok = l_bOk;
    return true;
}

SharedPtr<Mesh> Mesh::Clone(const String& p_name) const
{
    // The result is a plain Mesh even when the source is a derived one: it takes over the type
    // value and the submeshes, but not the parameters of the shape. Its m_ok remains false until
    // CreateBuffers is called on it.
    SharedPtr<Mesh> l_pClone(new Mesh(p_name));
    l_pClone->m_meshType = m_meshType;
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        l_pClone->m_submeshes.push_back(l_pSubmesh->Clone());
    }
    l_pClone->ComputeContainers();
    return l_pClone;
}

void Mesh::_turnFacesOver()
{
    for (const SubmeshPtr& l_pSubmesh : m_submeshes)
    {
        for (const Submesh::SmoothGroupPtr& l_pGroup : l_pSubmesh->GetSmoothGroups())
        {
            for (const SmoothingGroup::FacePtr& l_pFace : l_pGroup->faces)
            {
                // Exchanging two corners reverses the turning direction: (0, 1, 2) becomes (0, 2,
                // 1). Whole corners are swapped, so texture coordinates and smooth normals stay
                // with their vertices. The stored face normals are not touched.
                std::swap(l_pFace->corners[1], l_pFace->corners[2]);
            }
        }
    }
}
} // namespace Velmor3D
