#pragma once

#include <Velmor3D/Export.h>
#include <Velmor3D/mesh/Face.h>
#include <Velmor3D/mesh/MeshPrerequisites.h>
#include <Velmor3D/mesh/SmoothingGroup.h>
#include <Velmor3D/render_system/Buffer3D.h>
#include <Velmor3D/render_system/Renderable.h>
#include <Velmor3D/render_system/SubmeshRenderer.h>
#include <VelmorUtils/ComboBox.h>
#include <VelmorUtils/Point.h>
#include <VelmorUtils/SharedPool.h>
#include <VelmorUtils/SharedPtr.h>
#include <VelmorUtils/Sphere.h>
#include <VelmorUtils/String.h>
#include <VelmorUtils/Vertex.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Velmor3D
{
class Material;

// The part of a mesh drawn with one material: its vertices, its faces sorted into smoothing groups, one
// normal and one tangent per vertex, and the flat arrays of triangles, lines, normals, tangents and
// texture coordinates that the render system draws, once per pass of the material.
class VELMOR3D_API Submesh : public Renderable<Submesh, SubmeshRenderer>
{
    friend class IcosaedricMesh;
    friend class LoopWorkingSet;
    friend class PNTrianglesSubdiviser;

public:
    using Point3 = Velmor::Math::Point<float, 3>;
    using Point3Ptr = Velmor::Templates::SharedPtr<Point3>;
    using Point3PtrArray = std::vector<Point3Ptr>;
    using VertexPtr = Velmor::Templates::SharedPtr<Velmor::Math::Vertex>;
    using VertexPtrArray = std::vector<VertexPtr>;
    using FacePtr = Velmor::Templates::SharedPtr<Face>;
    using SmoothGroupPtr = Velmor::Templates::SharedPtr<SmoothingGroup>;
    using SmoothGroupPtrArray = std::vector<SmoothGroupPtr>;
    using MaterialPtr = Velmor::Templates::SharedPtr<Material>;

    // The default material and nbSmoothGroups empty groups numbered from 1; the render system must exist.
    explicit Submesh(unsigned int p_uiNbSmoothGroups = 0);
    // The copy shares the renderer, the buffers, the groups, the vertices and their normals and tangents.
    Submesh(const Submesh& p_other) = default;
    Submesh& operator=(const Submesh& p_other) = default;
    ~Submesh() override;

    // Drops the geometry, the containers and the subdividers; the material and the buffers stay.
    void Cleanup();

    // The vertex takes the next index and gets a normal and a tangent of its own.
    VertexPtr AddVertex(VertexPtr p_pVertex);
    VertexPtr AddVertex(const Velmor::Math::Vertex& p_vertex);
    VertexPtr AddVertex(float p_x, float p_y, float p_z);
    VertexPtr AddVertex(const float* p_xyz);
    unsigned int GetNbVertex() const { return static_cast<unsigned int>(m_vertices.size()); }
    // Null for an index out of range.
    VertexPtr GetVertex(unsigned int p_uiIndex) const;
    const VertexPtrArray& GetVertices() const { return m_vertices; }
    // The index of the first vertex at that position, -1 when there is none.
    int IsInMyVertex(const Velmor::Math::Vertex& p_vertex) const;

    // Numbered after the groups already there.
    SmoothGroupPtr AddSmoothingGroup();
    // Its number and faces unchanged.
    void AddSmoothGroup(SmoothGroupPtr p_pGroup);
    unsigned int GetNbSmoothGroups() const { return static_cast<unsigned int>(m_smoothGroups.size()); }
    // Null for an index out of range.
    SmoothGroupPtr GetSmoothGroup(unsigned int p_uiIndex) const;
    const SmoothGroupPtrArray& GetSmoothGroups() const { return m_smoothGroups; }

    // Appended to the group at that position, and the buffers grow for one more triangle. Null, adding
    // nothing, for a group out of range or a corner that is not a vertex of this submesh.
    FacePtr AddFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                    unsigned int p_uiGroupIndex);
    FacePtr AddFace(unsigned int p_uiA, unsigned int p_uiB, unsigned int p_uiC, unsigned int p_uiGroupIndex);
    // The faces (a, b, c) and (c, d, a), with the texture coordinates (u, v) of components 0 and 1:
    // a (min u, min v), b (max u, min v), c (max u, max v), d (min u, max v). A face that cannot be
    // added is left out.
    void AddQuadFace(unsigned int p_uiA, unsigned int p_uiB, unsigned int p_uiC, unsigned int p_uiD,
                     unsigned int p_uiGroupIndex, const Point3& p_minUV, const Point3& p_maxUV);
    void AddQuadFace(VertexPtr p_pA, VertexPtr p_pB, VertexPtr p_pC, VertexPtr p_pD,
                     unsigned int p_uiGroupIndex, const Point3& p_minUV, const Point3& p_maxUV);
    // A triangle fan over the vertices in order, in group 0, placed straight into the buffers, which then
    // hold the fan only. Does nothing with fewer than three vertices or no group.
    void ComputeFacesFromPolygonVertex();
    unsigned int GetNbFaces() const;

    // "DefaultMaterial" names the material manager's default material. A name the manager does not hold
    // leaves the submesh without material, its material name unchanged, and logs it.
    void SetMaterial(const Velmor::String& p_name);
    void SetMaterial(MaterialPtr p_pMaterial);
    // Null once the material is destroyed.
    MaterialPtr GetMaterial() const { return m_pMaterial.lock(); }
    // Empty without material.
    Velmor::String GetMaterialName() const;

    // The flat normal and tangent of every face.
    void SetFlatNormals();
    // The smooth normals and tangents of every group in order, from the faces' flat ones.
    void SetSmoothNormals();
    void SetNormals();
    // Refills the positions and texture coordinates of the triangles and, while a window may draw them
    // (RenderWindow::AreLinesWanted), of their edges; otherwise the edges' buffers are emptied, and filled
    // when the submesh is first drawn as lines.
    void GenerateBuffers();
    // Appends one face to the position and texture-coordinate buffers.
    void SetBuffersForFace(const FacePtr& p_pFace);
    // Refills the triangle normals and, with shaders, the tangents, sized on what GenerateBuffers wrote;
    // the smooth mode needs SetNormals first. Any other mode leaves them empty.
    void CreateNormalsBuffer(NormalsMode p_eMode);
    NormalsMode GetNormalsMode() const { return m_eNormalsMode; }
    // The render system creates its device buffers from the seven buffers.
    void CreateBuffers();
    // The box and sphere around the vertices; both null without a vertex.
    void ComputeContainers();
    Velmor::Templates::SharedPtr<Velmor::Math::ComboBox> GetComboBox() const { return m_pBox; }
    Velmor::Templates::SharedPtr<Velmor::Math::Sphere> GetSphere() const { return m_pSphere; }

    // Once per pass of the material, between the pass's Apply and Remove. Without material (none was
    // found, or it has been destroyed) nothing is drawn. Drawn as lines, it fills and initialises the
    // buffers of its edges first when GenerateBuffers left them out.
    void Apply(eDRAW_TYPE p_eDisplayMode) override;

    // One pass of the mode's subdivider about the centre, then the buffers and the normals rebuilt. A mode
    // without a subdivider here only rebuilds.
    void Subdivide(SubdivisionMode p_eMode, Point3Ptr p_pCentre);

    // A deep copy on the default material: vertices, groups and faces (with their flat normals, tangents
    // and texture coordinates) of its own; its buffers are sized but not filled, its smooth normals wait
    // for SetNormals.
    Velmor::Templates::SharedPtr<Submesh> Clone() const;

    // The submesh record of the mesh file: material name, vertices, groups with their faces.
    bool Write(Velmor::Utils::File& p_file) const override;
    // Starts over from an empty submesh. A record the file cannot hold, or a face over a vertex the record
    // does not have, fails the read, leaving what was read so far and the buffers unfilled.
    bool Read(Velmor::Utils::File& p_file) override;

protected:
    // One pass, with neither the buffers nor the normals rebuilt.
    void _subdividePNTriangles(Point3Ptr p_pCentre);
    void _subdivideLoop(Point3Ptr p_pCentre);

private:
    // The renderer may replace its buffers when it cleans up.
    void _retakeBuffers();
    // The buffers that GenerateBuffers fills.
    std::array<Buffer3D<float>*, 4> _positionsAndTexCoords() const;
    // AddFace without the growth of the buffers, for a caller adding many faces that then grows them once:
    // the face in its group, or null.
    Face* _addFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                   unsigned int p_uiGroupIndex);
    // The same, the corners taking those texture coordinates.
    Face* _addFace(const VertexPtr& p_pA, const Velmor::Math::Point<float, 2>& p_tA, const VertexPtr& p_pB,
                   const Velmor::Math::Point<float, 2>& p_tB, const VertexPtr& p_pC,
                   const Velmor::Math::Point<float, 2>& p_tC, unsigned int p_uiGroupIndex);
    // The faces of a quad, as AddQuadFace adds them.
    void _addQuadFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                      const VertexPtr& p_pD, unsigned int p_uiGroupIndex, const Point3& p_minUV,
                      const Point3& p_maxUV);
    // The vertex at that position, or an empty pointer, without a copy.
    const VertexPtr& _vertexAt(unsigned int p_uiIndex) const;
    // As much as that many AddFace calls would grow them; the edges' buffers only while lines are wanted.
    void _growBuffersForFaces(unsigned int p_uiCount);
    void _growBuffers(unsigned int p_uiCount, bool p_bLines);
    // Room for that many vertices in all, made together.
    void _reserveVertices(size_t p_count);
    // The face's corners to the triangle buffers, its edges to the line buffers.
    void _addTriangle(const Face& p_face);
    void _addLines(const Face& p_face);
    // The line buffers hold the edges of every face, with room for those the triangle buffers have room for.
    void _fillLines();
    bool _isMyVertex(const VertexPtr& p_pVertex) const;
    bool _readVertices(Velmor::Utils::File& p_file, uint32_t p_count);
    bool _readGroups(Velmor::Utils::File& p_file);
    bool _readFaces(Velmor::Utils::File& p_file, uint32_t p_count, unsigned int p_uiGroupIndex);

    Velmor::Templates::WeakPtr<Material> m_pMaterial;
    Velmor::String m_strMaterialName;
    SmoothGroupPtrArray m_smoothGroups;
    Velmor::Templates::SharedPtr<Velmor::Math::ComboBox> m_pBox;
    Velmor::Templates::SharedPtr<Velmor::Math::Sphere> m_pSphere;
    VertexPtrArray m_vertices;
    Point3PtrArray m_tangents;
    Point3PtrArray m_normals;
    Velmor::Templates::SharedPtr<VertexBuffer> m_triangles;
    Velmor::Templates::SharedPtr<NormalsBuffer> m_trianglesNormals;
    Velmor::Templates::SharedPtr<VertexAttribsBuffer<float>> m_trianglesTangents;
    Velmor::Templates::SharedPtr<TextureBuffer> m_trianglesTexCoords;
    Velmor::Templates::SharedPtr<VertexBuffer> m_lines;
    Velmor::Templates::SharedPtr<NormalsBuffer> m_linesNormals;
    Velmor::Templates::SharedPtr<TextureBuffer> m_linesTexCoords;
    std::map<SubdivisionMode, Velmor::Templates::SharedPtr<Subdiviser>> m_subdivisers;
    NormalsMode m_eNormalsMode = eFlat;
    // Whether the line buffers follow the faces as the triangle buffers do.
    bool m_bLinesFilled = true;
    // The vertices, their normals and tangents and the faces the submesh makes, made many at a time; a
    // copy of the submesh makes its own.
    Velmor::Templates::SharedPool<Velmor::Math::Vertex> m_vertexPool;
    Velmor::Templates::SharedPool<Point3> m_pointPool;
    Velmor::Templates::SharedPool<Face> m_facePool;
};
} // namespace Velmor3D
