#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/mesh/Submesh.h>
#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Resource.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Sphere.h>
#include <VelmorUtils/String.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace Velmor3D
{
// A named piece of geometry that any number of geometries may show: an ordered list of submeshes and the
// box and sphere around them. Primitives derive from it and generate their submesh from a few numbers.
class VELMOR3D_API Mesh : public Velmor::Resource::Resource
{
    friend class MeshManager;
    friend class MeshLoader;

public:
    // Stored in every mesh and in the mesh file.
    enum eTYPE
    {
        eCustom = 0,
        eCone = 1,
        eCylinder = 2,
        eSphere = 3,
        eCube = 4,
        eTorus = 5,
        ePlane = 6,
        eIcosaedron = 7,
        eProjection = 8,
    };

    using SubmeshPtr = Velmor::Templates::SharedPtr<Submesh>;
    using SubmeshPtrArray = std::vector<SubmeshPtr>;
    using ComboBoxPtr = Velmor::Templates::SharedPtr<Velmor::Math::ComboBox>;
    using SpherePtr = Velmor::Templates::SharedPtr<Velmor::Math::Sphere>;

    // The copy shares the submeshes.
    Mesh(const Mesh& p_other) = default;
    Mesh& operator=(const Mesh& p_other) = default;
    ~Mesh() override;

    // Drops the submeshes, the box and the sphere.
    void Cleanup();

    Velmor::String GetName() const { return m_name; }
    eTYPE GetMeshType() const { return m_meshType; }
    void SetMeshType(eTYPE p_eType) { m_meshType = p_eType; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool p_modified) { m_modified = p_modified; }
    // Whether the device-side buffers exist: a geometry draws the mesh only then.
    bool IsOk() const { return m_ok; }
    NormalsMode GetNormalsMode() const { return m_normalsMode; }
    unsigned int GetNbSubmeshes() const { return static_cast<unsigned int>(m_submeshes.size()); }
    // Null until ComputeContainers finds a submesh.
    ComboBoxPtr GetComboBox() const { return m_box; }
    SpherePtr GetSphere() const { return m_sphere; }

    // Appended after the other submeshes.
    SubmeshPtr CreateSubmesh(unsigned int p_uiNbSmoothGroups);
    // Null for an index out of range.
    SubmeshPtr GetSubmesh(unsigned int p_uiIndex) const;
    unsigned int GetNbVertex() const;
    unsigned int GetNbFaces() const;

    // The box around the submeshes' boxes (the origin alone when none has a vertex) and the sphere around
    // it; both stay null for a mesh without submesh.
    void ComputeContainers();
    void SetFlatNormals();
    void SetSmoothNormals();
    // Flat, then smooth normals on every submesh; the flag changes nothing here.
    virtual void SetNormals(bool p_bFlag = false);
    // Fills every submesh's normals buffers, then computes the containers.
    void CreateNormalsBuffers(NormalsMode p_eMode);
    // The device-side buffers of every submesh; the mesh is ok from then on.
    void CreateBuffers();
    // Subdivides one submesh about the centre of the mesh's sphere, computing the containers first when
    // they never were. False, changing nothing, for an index out of range.
    virtual bool Subdivide(unsigned int p_uiSubmeshIndex, SubdivisionMode p_eMode);
    // Builds a primitive's submesh; a plain mesh has nothing to build.
    virtual void GeneratePoints() {}

    // A plain mesh of the same type with deep copies of the submeshes, outside the manager.
    Velmor::Templates::SharedPtr<Mesh> Clone(const Velmor::String& p_name) const;

protected:
    explicit Mesh(const Velmor::String& p_name = "");

    // For a primitive whose sizes mirror it: every face turns round, so that its normal points out again.
    void _turnFacesOver();

    // The most faces one submesh holds: its line buffer takes 18 floats a face and counts them in an
    // unsigned int. A primitive asked for more builds nothing.
    static constexpr uint64_t sm_maxFaces = std::numeric_limits<unsigned int>::max() / 18;

    Velmor::String m_name;
    eTYPE m_meshType;
    bool m_modified;
    ComboBoxPtr m_box;
    SpherePtr m_sphere;
    SubmeshPtrArray m_submeshes;
    NormalsMode m_normalsMode;
    bool m_ok;
};
} // namespace Velmor3D
