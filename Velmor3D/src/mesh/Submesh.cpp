/*
 * Holds a mesh part as shared vertices and smoothing groups of triangular faces, and turns them
 * into the flat float arrays the renderer draws. Faces enter through _addFace, which checks that
 * the vertices belong here, and its callers grow the buffers to match. GenerateBuffers then fills
 * positions and texture coordinates, CreateNormalsBuffer follows their order, and Apply draws once
 * for each material pass. Line data can wait until a line mode is drawn, which m_bLinesFilled
 * tracks. Read and Write carry the same geometry through a binary file.
 */
#include "../scene/BinaryReading.h"

#include <Velmor3D/mesh/LoopSubdiviser.h>
#include <Velmor3D/mesh/PNTrianglesSubdiviser.h>
#include <Velmor3D/mesh/Submesh.h>
#include <Velmor3D/render_system/Log.h>
#include <Velmor3D/render_system/RenderSystem.h>
#include <Velmor3D/render_system/RenderWindow.h>
#include <Velmor3D/scene/Material.h>
#include <Velmor3D/scene/MaterialManager.h>
#include <Velmor3D/scene/Pass.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using Velmor::String;
using Velmor::Math::ComboBox;
using Velmor::Math::Sphere;
using Velmor::Math::Vertex;
using Velmor::Templates::SharedPool;
using Velmor::Templates::SharedPtr;
using Velmor::Utils::File;
using namespace Velmor3D::BinaryReading;

namespace Velmor3D
{
namespace
{
const char* const DefaultMaterialName = "DefaultMaterial";

// The record sizes serve both to check a count against the file and to step through what was read,
// so they must agree with what Write puts out.
constexpr uint32_t VertexRecordSize = 3 * sizeof(float);
// The group number and the face count.
constexpr uint32_t GroupHeaderSize = 2 * sizeof(uint32_t);
// The three corner indices, then the face's own record.
constexpr uint32_t FaceRecordSize = 3 * sizeof(uint32_t) + Face::sm_recordSize;
// 12 bytes of corner indices and 84 of the face's own record. A change to Face::sm_recordSize
// stops the build here, as existing mesh files would no longer fit.
static_assert(FaceRecordSize == 96, "the face record of the mesh file");
// Records are read this many at a time, which bounds what a read holds besides the submesh.
constexpr uint32_t RecordsPerRead = 4096;

void AddPoint(Buffer3D<float>& p_buffer, const Velmor::Math::Point<float, 3>& p_point)
{
    p_buffer.AddArray(p_point.GetConstPtr(), 3 * sizeof(float));
}

// Two of the three components are stored, so a corner takes 2 floats here and 3 in the position
// buffer.
void AddTexCoord(Buffer3D<float>& p_buffer, const Velmor::Math::Point<float, 3>& p_texCoord)
{
    p_buffer.AddArray(p_texCoord.GetConstPtr(), 2 * sizeof(float));
}

// A smooth normal or tangent not computed yet counts as (0, 0, 0).
void AddPoint(Buffer3D<float>& p_buffer, const Face::Point3Ptr& p_pPoint)
{
    AddPoint(p_buffer, p_pPoint.get() ? *p_pPoint : Face::Point3());
}

// One growth for many faces, stopping where growing face by face would: before the size wraps.
void GrowForFaces(Buffer3D<float>& p_buffer, unsigned int p_perFace, unsigned int p_count)
{
    // The number of whole faces that still fit below the largest unsigned int. With 20 floats left
    // and 9 per face it is 2, so a request for 5 grows the buffer by 18.
    const unsigned int l_room = (std::numeric_limits<unsigned int>::max() - p_buffer.GetSize()) / p_perFace;
    p_buffer.IncreaseSize(p_perFace * std::min(p_count, l_room));
}

bool WriteText(File& p_file, const String& p_text)
{
    // The length goes first as 32 bits, then the bytes without a terminator. An empty text is its
    // zero length alone.
    const uint32_t l_length = static_cast<uint32_t>(p_text.size());
    return p_file.Write(l_length) == sizeof(l_length) &&
           (l_length == 0 || p_file.WriteArray(p_text.data(), l_length) == l_length);
}

// The result is false in every case, so a caller can log the cause and fail in one statement.
bool ReadFailure(File& p_file, const char* p_cause)
{
    Log::LogMessage("Submesh :: Read - " + p_file.GetFileFullPath() + " - " + p_cause);
    return false;
}
} // namespace

// The buffer members share what m_pRenderer holds, so m_pRenderer must be declared before them in
// the class: members are initialised in declaration order, whatever the order of this list.
Submesh::Submesh(unsigned int p_uiNbSmoothGroups)
    : m_pMaterial(MaterialManager::GetDefaultMaterial()), m_strMaterialName(DefaultMaterialName),
      m_triangles(m_pRenderer->GetTriangles()), m_trianglesNormals(m_pRenderer->GetTrianglesNormals()),
      m_trianglesTangents(m_pRenderer->GetTrianglesTangents()),
      m_trianglesTexCoords(m_pRenderer->GetTrianglesTexCoords()), m_lines(m_pRenderer->GetLines()),
      m_linesNormals(m_pRenderer->GetLinesNormals()), m_linesTexCoords(m_pRenderer->GetLinesTexCoords())
{
    for (unsigned int l_index = 0; l_index < p_uiNbSmoothGroups; ++l_index)
    {
        AddSmoothingGroup();
    }
}

Submesh::~Submesh()
{
    Cleanup();
}

// Drops the geometry and what was derived from it, but neither the material nor the buffers'
// contents. Read therefore empties the buffers itself.
void Submesh::Cleanup()
{
    m_subdivisers.clear();
    m_smoothGroups.clear();
    m_vertices.clear();
    m_normals.clear();
    m_tangents.clear();
    m_pBox.reset();
    m_pSphere.reset();
}

Submesh::VertexPtr Submesh::AddVertex(VertexPtr p_pVertex)
{
    if (!p_pVertex.null())
    {
        // The index is the vertex's position in m_vertices. _isMyVertex, Clone and Write rely on
        // it, so nothing may reorder or remove vertices without renumbering them.
        p_pVertex->index = static_cast<int32_t>(m_vertices.size());
        m_vertices.push_back(p_pVertex);
        // One tangent and one normal are added with each vertex, so the three arrays stay the same
        // length and one index serves them all.
        m_tangents.push_back(m_pointPool.Make());
        m_normals.push_back(m_pointPool.Make());
    }
    return p_pVertex;
}

Submesh::VertexPtr Submesh::AddVertex(const Vertex& p_vertex)
{
    return AddVertex(m_vertexPool.Make(p_vertex));
}

Submesh::VertexPtr Submesh::AddVertex(float p_x, float p_y, float p_z)
{
    return AddVertex(m_vertexPool.Make(p_x, p_y, p_z));
}

Submesh::VertexPtr Submesh::AddVertex(const float* p_xyz)
{
    return AddVertex(m_vertexPool.Make(Point3(p_xyz)));
}

Submesh::VertexPtr Submesh::GetVertex(unsigned int p_uiIndex) const
{
    return _vertexAt(p_uiIndex);
}

// Compares by value and returns the first match, or -1. The cost grows with the vertex count,
// unlike _isMyVertex, which tests the identity of a pointer.
int Submesh::IsInMyVertex(const Vertex& p_vertex) const
{
    for (size_t l_index = 0; l_index < m_vertices.size(); ++l_index)
    {
        if (*m_vertices[l_index] == p_vertex)
        {
            return static_cast<int>(l_index);
        }
    }
    return -1;
}

Submesh::SmoothGroupPtr Submesh::AddSmoothingGroup()
{
    // Numbers start at 1 while positions start at 0: the first group has number 1 and is reached
    // with group index 0.
    SmoothGroupPtr l_pGroup(new SmoothingGroup(GetNbSmoothGroups() + 1));
    m_smoothGroups.push_back(l_pGroup);
    return l_pGroup;
}

// The group keeps its own number, and no buffer room is made for faces it already has. Clone adds
// its groups empty and then adds the faces one by one.
void Submesh::AddSmoothGroup(SmoothGroupPtr p_pGroup)
{
    if (!p_pGroup.null())
    {
        m_smoothGroups.push_back(p_pGroup);
    }
}

Submesh::SmoothGroupPtr Submesh::GetSmoothGroup(unsigned int p_uiIndex) const
{
    return p_uiIndex < m_smoothGroups.size() ? m_smoothGroups[p_uiIndex] : SmoothGroupPtr();
}

Submesh::FacePtr Submesh::AddFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                                  unsigned int p_uiGroupIndex)
{
    // A group index out of range, or a vertex that is null or of another submesh, gives a null
    // face and leaves the buffers as they were.
    if (!_addFace(p_pA, p_pB, p_pC, p_uiGroupIndex))
    {
        return FacePtr();
    }
    _growBuffersForFaces(1);
    return m_smoothGroups[p_uiGroupIndex]->faces.back();
}

Submesh::FacePtr Submesh::AddFace(unsigned int p_uiA, unsigned int p_uiB, unsigned int p_uiC,
                                  unsigned int p_uiGroupIndex)
{
    // An index out of range becomes a null vertex in _vertexAt, which _addFace then refuses.
    return AddFace(_vertexAt(p_uiA), _vertexAt(p_uiB), _vertexAt(p_uiC), p_uiGroupIndex);
}

void Submesh::AddQuadFace(unsigned int p_uiA, unsigned int p_uiB, unsigned int p_uiC, unsigned int p_uiD,
                          unsigned int p_uiGroupIndex, const Point3& p_minUV, const Point3& p_maxUV)
{
    _addQuadFace(_vertexAt(p_uiA), _vertexAt(p_uiB), _vertexAt(p_uiC), _vertexAt(p_uiD), p_uiGroupIndex,
                 p_minUV, p_maxUV);
}

void Submesh::AddQuadFace(VertexPtr p_pA, VertexPtr p_pB, VertexPtr p_pC, VertexPtr p_pD,
                          unsigned int p_uiGroupIndex, const Point3& p_minUV, const Point3& p_maxUV)
{
    _addQuadFace(p_pA, p_pB, p_pC, p_pD, p_uiGroupIndex, p_minUV, p_maxUV);
}

// Cuts the polygon into triangles that all share vertex 0. Five vertices give (0, 1, 2), (0, 2, 3)
// and (0, 3, 4), always two fewer than the vertices. Such a fan suits a convex polygon whose
// vertices come in order around it.
void Submesh::ComputeFacesFromPolygonVertex()
{
    if (m_vertices.size() < 3 || m_smoothGroups.empty())
    {
        return;
    }
    // Emptied here, the buffers hold exactly the fan, its lines too whatever the windows draw: the fan is
    // not all the group holds, so nothing could build its lines later.
    for (Buffer3D<float>* l_pBuffer : _positionsAndTexCoords())
    {
        l_pBuffer->Cleanup();
    }
    std::vector<const Face*> l_fan{_addFace(m_vertices[0], m_vertices[1], m_vertices[2], 0)};
    for (size_t l_index = 2; l_index + 1 < m_vertices.size(); ++l_index)
    {
        l_fan.push_back(_addFace(m_vertices[0], m_vertices[l_index], m_vertices[l_index + 1], 0));
    }
    // The room is made once for the whole fan, with lines forced on, before any corner is
    // appended.
    _growBuffers(static_cast<unsigned int>(l_fan.size()), true);
    for (const Face* l_pFace : l_fan)
    {
        _addTriangle(*l_pFace);
        _addLines(*l_pFace);
    }
    // Stops Apply from calling _fillLines, which would rebuild the lines from every face of the
    // groups.
    m_bLinesFilled = true;
}

unsigned int Submesh::GetNbFaces() const
{
    size_t l_count = 0;
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        l_count += l_pGroup->faces.size();
    }
    return static_cast<unsigned int>(l_count);
}

void Submesh::SetMaterial(const String& p_name)
{
    // The default name goes to GetDefaultMaterial and any other to a search by name. When nothing
    // is found the material becomes null but m_strMaterialName keeps the former name, which Write
    // uses when it has no material to ask.
    const MaterialPtr l_pMaterial = p_name == DefaultMaterialName ? MaterialManager::GetDefaultMaterial()
                                                                  : MaterialManager::GetElementByName(p_name);
    m_pMaterial = l_pMaterial;
    if (l_pMaterial.null())
    {
        Log::LogMessage("Material null");
    }
    else
    {
        m_strMaterialName = p_name;
    }
}

void Submesh::SetMaterial(MaterialPtr p_pMaterial)
{
    m_pMaterial = p_pMaterial;
    if (!p_pMaterial.null())
    {
        m_strMaterialName = p_pMaterial->GetName();
    }
}

String Submesh::GetMaterialName() const
{
    // The material's own name, which follows a renaming of it.
    const MaterialPtr l_pMaterial = GetMaterial();
    return l_pMaterial.null() ? String() : l_pMaterial->GetName();
}

void Submesh::SetFlatNormals()
{
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        for (const FacePtr& l_pFace : l_pGroup->faces)
        {
            l_pFace->SetFlatNormal();
        }
    }
}

void Submesh::SetSmoothNormals()
{
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        // Each group gets the arrays of the whole submesh, since face corners refer to vertices by
        // their position in the submesh and not in the group.
        l_pGroup->SetNormals(GetNbVertex(), m_normals, m_tangents);
    }
}

void Submesh::SetNormals()
{
    SetFlatNormals();
    SetSmoothNormals();
}

// Rewrites positions and texture coordinates from all faces, at the size reached while faces were
// added. Normals are left to CreateNormalsBuffer, which must come after.
void Submesh::GenerateBuffers()
{
    m_triangles->InitialiseBuffer(m_triangles->GetSize(), 0);
    m_trianglesTexCoords->InitialiseBuffer(m_trianglesTexCoords->GetSize(), 0);
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        for (const FacePtr& l_pFace : l_pGroup->faces)
        {
            _addTriangle(*l_pFace);
        }
    }
    // Cleared before the choice, so lines built from earlier faces no longer count as filled.
    // Either _fillLines sets it again now, or the empty buffers wait for Apply to need them.
    m_bLinesFilled = false;
    if (RenderWindow::AreLinesWanted())
    {
        _fillLines();
    }
    else
    {
        m_lines->Cleanup();
        m_linesTexCoords->Cleanup();
    }
}

// Appends to what the buffers already contain and makes no room of its own. The face must not be
// null.
void Submesh::SetBuffersForFace(const FacePtr& p_pFace)
{
    _addTriangle(*p_pFace);
    _addLines(*p_pFace);
}

void Submesh::CreateNormalsBuffer(NormalsMode p_eMode)
{
    m_eNormalsMode = p_eMode;
    const bool l_bShaders = RenderSystem::UseShaders();
    // One normal goes with each position, so the size comes from what the triangle buffer has
    // filled. Calling this before the triangles are filled would give empty buffers.
    const unsigned int l_count = m_triangles->GetFilled();
    m_trianglesNormals->InitialiseBuffer(l_count, 0);
    if (l_bShaders)
    {
        m_trianglesTangents->InitialiseBuffer(l_count, 0);
    }
    // Other modes keep the buffers just sized above but get no values written.
    if (p_eMode != eFlat && p_eMode != eSmooth)
    {
        return;
    }
    // Groups, faces and corners are walked in the same order as in GenerateBuffers and
    // _addTriangle, since a normal is matched to its position only by its place in the buffer.
    // Flat mode repeats the face's normal for its three corners.
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        for (const FacePtr& l_pFace : l_pGroup->faces)
        {
            for (const Face::Corner& l_corner : l_pFace->corners)
            {
                if (p_eMode == eSmooth)
                {
                    AddPoint(*m_trianglesNormals, l_corner.smoothNormal);
                }
                else
                {
                    AddPoint(*m_trianglesNormals, l_pFace->faceNormal);
                }
            }
            if (!l_bShaders)
            {
                continue;
            }
            for (const Face::Corner& l_corner : l_pFace->corners)
            {
                if (p_eMode == eSmooth)
                {
                    AddPoint(*m_trianglesTangents, l_corner.smoothTangent);
                }
                else
                {
                    AddPoint(*m_trianglesTangents, l_pFace->faceTangent);
                }
            }
        }
    }
}

void Submesh::CreateBuffers()
{
    m_pRenderer->Initialise();
}

void Submesh::ComputeContainers()
{
    m_pBox.reset();
    m_pSphere.reset();
    if (m_vertices.empty())
    {
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values of 5 and 8 give 5 to
    // 8, where a start at zero would give 0 to 8.
    Point3 l_min = *m_vertices[0];
    Point3 l_max = *m_vertices[0];
    for (const VertexPtr& l_pVertex : m_vertices)
    {
        for (size_t l_axis = 0; l_axis < 3; ++l_axis)
        {
            l_min[l_axis] = std::min(l_min[l_axis], (*l_pVertex)[l_axis]);
            l_max[l_axis] = std::max(l_max[l_axis], (*l_pVertex)[l_axis]);
        }
    }
    m_pBox.reset(new ComboBox(l_min, l_max));
    // The sphere is built from the box, so the box must exist first. With no vertices both stay
    // null.
    m_pSphere.reset(new Sphere(*m_pBox));
}

void Submesh::Apply(eDRAW_TYPE p_eDisplayMode)
{
    const MaterialPtr l_pMaterial = GetMaterial();
    if (l_pMaterial.null())
    {
        return;
    }
    // Lines that GenerateBuffers left out are built on the first draw in a line mode. They are
    // initialised here too, because an earlier CreateBuffers had no line data to work on. Later
    // draws skip this through the flag.
    if (!m_bLinesFilled && (p_eDisplayMode == eLines || p_eDisplayMode == eLineStrip))
    {
        _fillLines();
        m_lines->Initialise();
        m_linesTexCoords->Initialise();
    }
    for (const Material::PassPtr& l_pPass : l_pMaterial->GetPasses())
    {
        // The pass is applied before the draw and removed after it, so its state does not carry
        // over to the next pass.
        l_pPass->Apply(p_eDisplayMode);
        m_pRenderer->Draw(p_eDisplayMode, l_pPass);
        l_pPass->Remove();
    }
}

// The buffers are filled after the subdivision because it changes the faces they are made from. An
// unknown mode leaves the geometry alone but still refreshes buffers and normals. The normals
// buffer is not rebuilt here.
void Submesh::Subdivide(SubdivisionMode p_eMode, Point3Ptr p_pCentre)
{
    if (p_eMode == ePNTriangles)
    {
        _subdividePNTriangles(p_pCentre);
    }
    else if (p_eMode == eLoop)
    {
        _subdivideLoop(p_pCentre);
    }
    GenerateBuffers();
    SetNormals();
}

void Submesh::_subdividePNTriangles(Point3Ptr p_pCentre)
{
    _retakeBuffers();
    // A reference to the stored slot, so the subdiviser made here is kept for later calls until
    // Cleanup drops it.
    SharedPtr<Subdiviser>& l_pSubdiviser = m_subdivisers[ePNTriangles];
    if (l_pSubdiviser.null())
    {
        l_pSubdiviser.reset(new PNTrianglesSubdiviser(this));
    }
    l_pSubdiviser->Subdivide(p_pCentre);
}

void Submesh::_subdivideLoop(Point3Ptr p_pCentre)
{
    _retakeBuffers();
    // Its working set is made for one pass.
    LoopSubdiviser(this).Subdivide(p_pCentre);
}

// After the renderer's Cleanup the members are fetched anew, so that this class and the renderer
// go on working with the same buffers. A buffer added to the constructor must be added here too.
void Submesh::_retakeBuffers()
{
    m_pRenderer->Cleanup();
    m_triangles = m_pRenderer->GetTriangles();
    m_trianglesNormals = m_pRenderer->GetTrianglesNormals();
    m_trianglesTangents = m_pRenderer->GetTrianglesTangents();
    m_trianglesTexCoords = m_pRenderer->GetTrianglesTexCoords();
    m_lines = m_pRenderer->GetLines();
    m_linesNormals = m_pRenderer->GetLinesNormals();
    m_linesTexCoords = m_pRenderer->GetLinesTexCoords();
}

// Copies vertices, groups, faces, flat normals and texture coordinates. The clone has the default
// material from the constructor, and its buffers have room but no contents until GenerateBuffers
// is called on it.
SharedPtr<Submesh> Submesh::Clone() const
{
    SharedPtr<Submesh> l_pClone(new Submesh(0));
    for (const VertexPtr& l_pVertex : m_vertices)
    {
        l_pClone->AddVertex(*l_pVertex);
    }
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        l_pClone->AddSmoothGroup(SmoothGroupPtr(new SmoothingGroup(l_pGroup->number)));
        const unsigned int l_groupIndex = l_pClone->GetNbSmoothGroups() - 1;
        for (const FacePtr& l_pFace : l_pGroup->faces)
        {
            VertexPtr l_copies[3];
            for (size_t l_corner = 0; l_corner < 3; ++l_corner)
            {
                const VertexPtr& l_pVertex = l_pFace->corners[l_corner].vertex;
                if (_isMyVertex(l_pVertex))
                {
                    // Vertices were copied in order, so the same index finds the copy. A corner
                    // whose vertex is not of this submesh stays null, AddFace refuses it and the
                    // face is left out.
                    l_copies[l_corner] = l_pClone->m_vertices[size_t(l_pVertex->index)];
                }
            }
            const FacePtr l_pCopy = l_pClone->AddFace(l_copies[0], l_copies[1], l_copies[2], l_groupIndex);
            if (!l_pCopy.null())
            {
                l_pCopy->faceNormal = l_pFace->faceNormal;
                l_pCopy->faceTangent = l_pFace->faceTangent;
                for (size_t l_corner = 0; l_corner < 3; ++l_corner)
                {
                    l_pCopy->corners[l_corner].texCoord = l_pFace->corners[l_corner].texCoord;
                }
            }
        }
    }
    return l_pClone;
}

// Writes the name, the vertices, then each group's number and face count followed by its faces.
// Every step depends on l_ok, so the first short write ends the output and nothing is written
// after the gap. Read expects exactly this order.
bool Submesh::Write(File& p_file) const
{
    const MaterialPtr l_pMaterial = GetMaterial();
    bool l_ok = WriteText(p_file, l_pMaterial.null() ? m_strMaterialName : l_pMaterial->GetName());
    const uint32_t l_vertexCount = GetNbVertex();
    l_ok = l_ok && p_file.Write(l_vertexCount) == sizeof(l_vertexCount);
    for (size_t l_index = 0; l_ok && l_index < m_vertices.size(); ++l_index)
    {
        l_ok = m_vertices[l_index]->Write(p_file);
    }
    const uint32_t l_groupCount = GetNbSmoothGroups();
    l_ok = l_ok && p_file.Write(l_groupCount) == sizeof(l_groupCount);
    for (size_t l_group = 0; l_ok && l_group < m_smoothGroups.size(); ++l_group)
    {
        const SmoothingGroup& l_smoothGroup = *m_smoothGroups[l_group];
        const uint32_t l_header[2] = {l_smoothGroup.number,
                                      static_cast<uint32_t>(l_smoothGroup.faces.size())};
        l_ok = p_file.WriteArray(l_header, 2) == sizeof(l_header);
        for (size_t l_face = 0; l_ok && l_face < l_smoothGroup.faces.size(); ++l_face)
        {
            const Face& l_faceRef = *l_smoothGroup.faces[l_face];
            uint32_t l_indices[3];
            for (size_t l_corner = 0; l_corner < 3; ++l_corner)
            {
                // Corners are saved as vertex positions, which Read can look up because the
                // vertices come earlier in the file.
                l_indices[l_corner] = static_cast<uint32_t>(l_faceRef.corners[l_corner].vertex->index);
            }
            l_ok = p_file.WriteArray(l_indices, 3) == sizeof(l_indices) && l_faceRef.Write(p_file);
        }
    }
    return l_ok;
}

// The former geometry is gone before the first byte is read, so a failure leaves the submesh with
// whatever had been loaded by then, and its buffers unfilled.
bool Submesh::Read(File& p_file)
{
    Cleanup();
    for (Buffer3D<float>* l_pBuffer : _positionsAndTexCoords())
    {
        l_pBuffer->Cleanup();
    }
    String l_name;
    if (!ReadText(p_file, l_name))
    {
        return ReadFailure(p_file, "the material name is cut short or longer than the file");
    }
    const MaterialPtr l_pMaterial = MaterialManager::GetElementByName(l_name);
    // A name with no known material leaves the current material in place.
    if (!l_pMaterial.null())
    {
        m_pMaterial = l_pMaterial;
        m_strMaterialName = l_name;
    }
    uint32_t l_vertexCount = 0;
    // The count is tested at 12 bytes a vertex before _readVertices reserves memory for it, so a
    // damaged count fails here instead of asking for a huge allocation.
    if (p_file.Read(l_vertexCount) != sizeof(l_vertexCount) ||
        !FileCanHold(p_file, l_vertexCount, VertexRecordSize))
    {
        return ReadFailure(p_file, "the vertex count is missing or more than the file holds");
    }
    if (!_readVertices(p_file, l_vertexCount) || !_readGroups(p_file))
    {
        return false;
    }
    GenerateBuffers();
    return true;
}

bool Submesh::_readVertices(File& p_file, uint32_t p_count)
{
    _reserveVertices(p_count);
    std::vector<float> l_coords;
    for (uint32_t l_done = 0; l_done < p_count;)
    {
        // For 10000 vertices the reads take 4096, 4096 and 1808.
        const uint32_t l_count = std::min(p_count - l_done, RecordsPerRead);
        l_coords.resize(3 * size_t(l_count));
        // ReadArray gives bytes, and the division drops an incomplete vertex: 30 bytes count as 2
        // vertices. Those are still added before the failure is reported.
        const size_t l_read = p_file.ReadArray(l_coords.data(), l_coords.size()) / VertexRecordSize;
        for (size_t l_index = 0; l_index < l_read; ++l_index)
        {
            AddVertex(&l_coords[3 * l_index]);
        }
        if (l_read < l_count)
        {
            return ReadFailure(p_file, "a vertex is cut short");
        }
        l_done += l_count;
    }
    return true;
}

bool Submesh::_readGroups(File& p_file)
{
    uint32_t l_groupCount = 0;
    if (p_file.Read(l_groupCount) != sizeof(l_groupCount) ||
        !FileCanHold(p_file, l_groupCount, GroupHeaderSize))
    {
        return ReadFailure(p_file, "the group count is missing or more than the file holds");
    }
    for (uint32_t l_group = 0; l_group < l_groupCount; ++l_group)
    {
        uint32_t l_header[2] = {0, 0};
        if (p_file.ReadArray(l_header, 2) != sizeof(l_header) ||
            !FileCanHold(p_file, l_header[1], FaceRecordSize))
        {
            return ReadFailure(p_file, "a group's face count is missing or more than the file holds");
        }
        // The number from the file replaces the one just given. The loop counter can serve as the
        // group's index because Read emptied the groups first.
        AddSmoothingGroup()->number = l_header[0];
        if (!_readFaces(p_file, l_header[1], l_group))
        {
            return false;
        }
    }
    return true;
}

// Each face is added before its record is read, so that a failure leaves it in the group with what its
// record held, as reading the fields one by one would.
bool Submesh::_readFaces(File& p_file, uint32_t p_count, unsigned int p_uiGroupIndex)
{
    m_facePool.Reserve(p_count);
    m_smoothGroups[p_uiGroupIndex]->faces.reserve(p_count);
    // The corners' own smooth normals, which the face records carry, go together when SetNormals gives
    // the corners the submesh's.
    SharedPool<Point3> l_cornerNormals;
    l_cornerNormals.Reserve(3 * size_t(p_count));
    std::vector<unsigned char> l_records;
    unsigned int l_added = 0;
    bool l_ok = true;
    for (uint32_t l_done = 0; l_ok && l_done < p_count;)
    {
        const uint32_t l_count = std::min(p_count - l_done, RecordsPerRead);
        l_records.resize(size_t(l_count) * FaceRecordSize);
        const size_t l_read = p_file.ReadArray(l_records.data(), l_records.size());
        for (size_t l_face = 0; l_ok && l_face < l_count; ++l_face)
        {
            const size_t l_start = l_face * FaceRecordSize;
            // The bytes of this face that were really read. If a read for three faces returns 230
            // bytes, the first two have 96 and the third 38: 12 for its indices and 26 for its
            // record, so it is added and then reported as cut short. With fewer than 12 it is not
            // added.
            const size_t l_size = l_read > l_start ? std::min<size_t>(l_read - l_start, FaceRecordSize) : 0;
            uint32_t l_indices[3] = {0, 0, 0};
            if (l_size < sizeof(l_indices))
            {
                l_ok = ReadFailure(p_file, "a face is cut short");
                break;
            }
            // Copied because a byte array need not be aligned for 32-bit values.
            std::memcpy(l_indices, &l_records[l_start], sizeof(l_indices));
            // Must come before m_vertices is subscripted below. It also means _addFace cannot
            // refuse the vertices, so its result is used without a null test.
            if (std::any_of(std::begin(l_indices), std::end(l_indices),
                            [this](uint32_t p_index) { return p_index >= m_vertices.size(); }))
            {
                l_ok = ReadFailure(p_file, "a face names a vertex the submesh does not have");
                break;
            }
            Face* const l_pFace = _addFace(m_vertices[l_indices[0]], m_vertices[l_indices[1]],
                                           m_vertices[l_indices[2]], p_uiGroupIndex);
            ++l_added;
            if (!l_pFace->_readRecord(&l_records[l_start + sizeof(l_indices)], l_size - sizeof(l_indices),
                                      &l_cornerNormals))
            {
                l_ok = ReadFailure(p_file, "a face is cut short");
            }
        }
        l_done += l_count;
    }
    // Grows by the faces really added, even after a failure, so that the room matches what the
    // group holds.
    _growBuffersForFaces(l_added);
    return l_ok;
}

// Puts a face at the end of its group, or returns null without changing anything. The pointer is
// not an owner, since the group keeps the face. Buffers are not grown here, so each caller must do
// it, which lets many faces share one growth.
Face* Submesh::_addFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                        unsigned int p_uiGroupIndex)
{
    if (p_uiGroupIndex >= m_smoothGroups.size() || !_isMyVertex(p_pA) || !_isMyVertex(p_pB) ||
        !_isMyVertex(p_pC))
    {
        return nullptr;
    }
    SmoothingGroup::FacePtrArray& l_faces = m_smoothGroups[p_uiGroupIndex]->faces;
    l_faces.push_back(m_facePool.Make(p_pA, p_pB, p_pC));
    return l_faces.back().get();
}

Face* Submesh::_addFace(const VertexPtr& p_pA, const Velmor::Math::Point<float, 2>& p_tA,
                        const VertexPtr& p_pB, const Velmor::Math::Point<float, 2>& p_tB,
                        const VertexPtr& p_pC, const Velmor::Math::Point<float, 2>& p_tC,
                        unsigned int p_uiGroupIndex)
{
    Face* l_pFace = _addFace(p_pA, p_pB, p_pC, p_uiGroupIndex);
    if (l_pFace)
    {
        l_pFace->SetTexCoordV1(p_tA);
        l_pFace->SetTexCoordV2(p_tB);
        l_pFace->SetTexCoordV3(p_tC);
    }
    return l_pFace;
}

// Splits the quad along A-C into (A, B, C) and (C, D, A), both turning the same way. A takes the
// minimum UV, C the maximum, and B and D one component of each. Each half is checked and counted
// by itself.
void Submesh::_addQuadFace(const VertexPtr& p_pA, const VertexPtr& p_pB, const VertexPtr& p_pC,
                           const VertexPtr& p_pD, unsigned int p_uiGroupIndex, const Point3& p_minUV,
                           const Point3& p_maxUV)
{
    const Velmor::Math::Point<float, 2> l_a(p_minUV[0], p_minUV[1]);
    const Velmor::Math::Point<float, 2> l_b(p_maxUV[0], p_minUV[1]);
    const Velmor::Math::Point<float, 2> l_c(p_maxUV[0], p_maxUV[1]);
    const Velmor::Math::Point<float, 2> l_d(p_minUV[0], p_maxUV[1]);
    unsigned int l_added = _addFace(p_pA, l_a, p_pB, l_b, p_pC, l_c, p_uiGroupIndex) ? 1 : 0;
    l_added += _addFace(p_pC, l_c, p_pD, l_d, p_pA, l_a, p_uiGroupIndex) ? 1 : 0;
    _growBuffersForFaces(l_added);
}

const Submesh::VertexPtr& Submesh::_vertexAt(unsigned int p_uiIndex) const
{
    // The function returns a reference, so the null answer needs an object that outlives the call.
    static const VertexPtr sm_none;
    return p_uiIndex < m_vertices.size() ? m_vertices[p_uiIndex] : sm_none;
}

void Submesh::_growBuffersForFaces(unsigned int p_uiCount)
{
    _growBuffers(p_uiCount, RenderWindow::AreLinesWanted());
}

void Submesh::_growBuffers(unsigned int p_uiCount, bool p_bLines)
{
    // A face has 3 corners, hence 9 floats of position and 6 of texture coordinates. Its 3 edges
    // have 6 ends, hence 18 and 12 for lines.
    GrowForFaces(*m_triangles, 9, p_uiCount);
    GrowForFaces(*m_trianglesTexCoords, 6, p_uiCount);
    if (RenderSystem::UseShaders())
    {
        GrowForFaces(*m_trianglesTangents, 9, p_uiCount);
    }
    if (p_bLines)
    {
        GrowForFaces(*m_lines, 18, p_uiCount);
        GrowForFaces(*m_linesTexCoords, 12, p_uiCount);
    }
}

void Submesh::_reserveVertices(size_t p_count)
{
    if (p_count > m_vertices.size())
    {
        // Only the vertices still to come need pool room, and each needs two points, for its
        // normal and its tangent. Going from 40 to 100 reserves 60 vertices and 120 points.
        m_vertexPool.Reserve(p_count - m_vertices.size());
        m_pointPool.Reserve(2 * (p_count - m_vertices.size()));
    }
    m_vertices.reserve(p_count);
    m_normals.reserve(p_count);
    m_tangents.reserve(p_count);
}

// Both buffers advance together, so the same corner position in each describes the same corner.
// Shared vertices are repeated for every face using them.
void Submesh::_addTriangle(const Face& p_face)
{
    for (const Face::Corner& l_corner : p_face.corners)
    {
        AddTexCoord(*m_trianglesTexCoords, l_corner.texCoord);
        AddPoint(*m_triangles, *l_corner.vertex);
    }
}

void Submesh::_addLines(const Face& p_face)
{
    for (size_t l_first = 0; l_first < 3; ++l_first)
    {
        const Face::Corner& l_from = p_face.corners[l_first];
        // The remainder closes the outline: the edges are 0-1, 1-2 and 2-0. Each is written as a
        // separate pair of ends, so an edge shared by two faces appears twice.
        const Face::Corner& l_to = p_face.corners[(l_first + 1) % 3];
        AddTexCoord(*m_linesTexCoords, l_from.texCoord);
        AddPoint(*m_lines, *l_from.vertex);
        AddTexCoord(*m_linesTexCoords, l_to.texCoord);
        AddPoint(*m_lines, *l_to.vertex);
    }
}

void Submesh::_fillLines()
{
    // Two line ends for every triangle corner, whose room the triangle buffers have.
    m_lines->InitialiseBuffer(2 * m_triangles->GetSize(), 0);
    m_linesTexCoords->InitialiseBuffer(2 * m_trianglesTexCoords->GetSize(), 0);
    for (const SmoothGroupPtr& l_pGroup : m_smoothGroups)
    {
        for (const FacePtr& l_pFace : l_pGroup->faces)
        {
            _addLines(*l_pFace);
        }
    }
    m_bLinesFilled = true;
}

std::array<Buffer3D<float>*, 4> Submesh::_positionsAndTexCoords() const
{
    // The pointers do not own the buffers and should not be kept across _retakeBuffers, which may
    // replace them.
    return {m_triangles.get(), m_trianglesTexCoords.get(), m_lines.get(), m_linesTexCoords.get()};
}

// The index gives the place to look and the pointer comparison decides, as a vertex of another
// submesh can carry the same index. The sign is tested before the cast, which would turn -1 into a
// huge number.
bool Submesh::_isMyVertex(const VertexPtr& p_pVertex) const
{
    return !p_pVertex.null() && p_pVertex->index >= 0 && size_t(p_pVertex->index) < m_vertices.size() &&
           m_vertices[size_t(p_pVertex->index)] == p_pVertex;
}
} // namespace Velmor3D
