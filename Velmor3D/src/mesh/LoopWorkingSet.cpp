/*
 * Performs a Loop subdivision on flat, index-based arrays. The constructor takes the faces out of
 * the submesh and numbers their edges; Divide replaces each divisible face by four and records
 * which middles lie beside each other; Smooth then moves old and new vertices to weighted averages
 * and frees the arrays. Original vertices keep their index, and the middle of edge e has index
 * m_nbVertices + e in all per-vertex arrays. Positions are read from saved copies, so the order of
 * the moves doesn't matter.
 */
#include <Velmor3D/mesh/LoopWorkingSet.h>
#include <VelmorUtils/Angle.h>

#include <algorithm>
#include <cmath>

using Velmor::Math::PiMult2;
using Point2 = Velmor::Math::Point<float, 2>;

namespace Velmor3D
{
namespace
{
// tFrom + 0.5 (tTo - tFrom) on u and v.
Point2 Middle(const LoopWorkingSet::Point3& p_from, const LoopWorkingSet::Point3& p_to)
{
    return Point2(p_from[0] + 0.5f * (p_to[0] - p_from[0]), p_from[1] + 0.5f * (p_to[1] - p_from[1]));
}

Point2 UV(const LoopWorkingSet::Point3& p_texCoord)
{
    return Point2(p_texCoord[0], p_texCoord[1]);
}

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
template <class T>
void Release(std::vector<T>& p_vector)
{
    std::vector<T>().swap(p_vector);
}
} // namespace

LoopWorkingSet::LoopWorkingSet(Submesh* p_pSubmesh)
    : m_submesh(p_pSubmesh), m_nbVertices(static_cast<uint32_t>(p_pSubmesh->GetNbVertex())),
      m_vertices(p_pSubmesh->GetVertices()), m_valences(m_nbVertices, 0)
{
    m_savedCopies.reserve(m_nbVertices);
    for (const VertexPtr& l_pVertex : m_vertices)
    {
        // The positions before smoothing; _move overwrites the vertices while their neighbours
        // still need the old values.
        m_savedCopies.push_back(*l_pVertex);
    }
    m_faceEdges.reserve(p_pSubmesh->GetNbFaces());
    std::vector<DivisibleFace> l_divisible;
    l_divisible.reserve(p_pSubmesh->GetNbFaces());
    const Submesh::SmoothGroupPtrArray& l_groups = p_pSubmesh->GetSmoothGroups();
    for (size_t l_group = 0; l_group < l_groups.size(); ++l_group)
    {
        SmoothingGroup::FacePtrArray l_faces;
        // The group is left empty. Divide refills it, or the destructor does if Divide was never
        // called.
        l_faces.swap(l_groups[l_group]->faces);
        for (SmoothingGroup::FacePtr& l_pFace : l_faces)
        {
            m_faceEdges.emplace_back();
            FaceEdges& l_entry = m_faceEdges.back();
            l_entry.face.swap(l_pFace);
            l_entry.group = static_cast<int32_t>(l_group);
            DivisibleFace l_face;
            if (_corners(*l_entry.face, l_face.corners))
            {
                // An index rather than a pointer, which ties the compact list of divisible faces
                // to the full list, where faces that can't be divided also have an entry.
                l_face.entry = static_cast<uint32_t>(m_faceEdges.size() - 1);
                l_divisible.push_back(l_face);
            }
        }
    }
    _getEdges(l_divisible);
}

LoopWorkingSet::~LoopWorkingSet()
{
    // After Divide the groups already hold their new faces, and putting the old ones back would
    // double the surface.
    if (m_bDivided)
    {
        return;
    }
    const Submesh::SmoothGroupPtrArray& l_groups = m_submesh->GetSmoothGroups();
    for (const FaceEdges& l_entry : m_faceEdges)
    {
        // A negative group turns into a huge size_t, so this one comparison refuses it as well.
        if (size_t(l_entry.group) < l_groups.size())
        {
            l_groups[size_t(l_entry.group)]->faces.push_back(l_entry.face);
        }
    }
}

// Finds the distinct edges by sorting instead of hashing. Take faces (0, 1, 2) and (2, 1, 3):
// their six face edges are 0-1, 1-2, 0-2, 1-2, 1-3 and 2-3. Face edge 3 repeats face edge 1, so
// five edges come out, numbered 0 to 4, and the second face gets edges 1, 3 and 4.
void LoopWorkingSet::_getEdges(const std::vector<DivisibleFace>& p_faces)
{
    // The face edges, k = 3 × face + corner, filed under their lower end with their higher end, k
    // ascending under each end.
    const size_t l_count = 3 * p_faces.size();
    const auto l_ends = [&p_faces](size_t k)
    {
        const std::array<uint32_t, 3>& l_corners = p_faces[k / 3].corners;
        const uint32_t l_a = l_corners[k % 3];
        const uint32_t l_b = l_corners[(k + 1) % 3];
        return EdgeEnds{std::min(l_a, l_b), std::max(l_a, l_b)};
    };
    std::vector<uint32_t> l_firstUnder(size_t(m_nbVertices) + 1, 0);
    for (size_t k = 0; k < l_count; ++k)
    {
        // Counting one place further on makes the running sum below yield the start of each
        // vertex's range. In the example the counts 2, 3, 1, 0 become the starts 0, 2, 5, 6, 6,
        // the last being the total.
        ++l_firstUnder[l_ends(k)[0] + 1];
    }
    for (uint32_t l_vertex = 0; l_vertex < m_nbVertices; ++l_vertex)
    {
        l_firstUnder[l_vertex + 1] += l_firstUnder[l_vertex];
    }
    std::vector<uint64_t> l_under(l_count);
    {
        // A separate set of write positions, because the starts themselves are needed again to
        // delimit the ranges for sorting.
        std::vector<uint32_t> l_next(l_firstUnder.begin(), l_firstUnder.end() - 1);
        for (size_t k = 0; k < l_count; ++k)
        {
            const EdgeEnds l_edge = l_ends(k);
            // The higher end fills the upper 32 bits and k the lower, so a plain integer sort
            // orders by end and then by k. This needs k to fit in 32 bits.
            l_under[l_next[l_edge[0]]++] = uint64_t(l_edge[1]) << 32 | k;
        }
    }
    // Sorted by higher end, the face edges of one edge come together, the first that meets it first.
    std::vector<uint32_t> l_firstOfEdge(l_count);
    for (uint32_t l_vertex = 0; l_vertex < m_nbVertices; ++l_vertex)
    {
        const auto l_begin = l_under.begin() + l_firstUnder[l_vertex];
        const auto l_end = l_under.begin() + l_firstUnder[l_vertex + 1];
        std::sort(l_begin, l_end);
        for (auto l_run = l_begin; l_run != l_end;)
        {
            auto l_after = l_run;
            while (l_after != l_end && *l_after >> 32 == *l_run >> 32)
            {
                // The narrowing casts keep the lower half, k. Every member of the run is mapped to
                // the smallest k in it.
                l_firstOfEdge[uint32_t(*l_after++)] = uint32_t(*l_run);
            }
            l_run = l_after;
        }
    }
    Release(l_under);
    Release(l_firstUnder);
    // The edges are numbered in the order the faces meet them; they are copied when the list grows.
    m_edges.reserve(l_count / 2 + 1);
    m_ends.reserve(l_count / 2 + 1);
    for (size_t k = 0; k < l_count; ++k)
    {
        std::array<uint32_t, 3>& l_edges = m_faceEdges[p_faces[k / 3].entry].edges;
        const uint32_t l_first = l_firstOfEdge[k];
        // An earlier face edge has the same ends. Its k is smaller, so this loop has already given
        // it its number.
        if (l_first != k)
        {
            l_edges[k % 3] = m_faceEdges[p_faces[l_first / 3].entry].edges[l_first % 3];
            // Divide sets aside two neighbour slots per user of an edge, so the user count has to
            // match the number of divisible faces on it.
            m_edges[l_edges[k % 3]].AddFace();
            continue;
        }
        const std::array<uint32_t, 3>& l_corners = p_faces[k / 3].corners;
        const uint32_t l_a = l_corners[k % 3];
        const uint32_t l_b = l_corners[(k + 1) % 3];
        l_edges[k % 3] = static_cast<uint32_t>(m_edges.size());
        m_edges.emplace_back(m_vertices[l_a], m_vertices[l_b], true);
        m_ends.push_back(l_ends(k));
        // Only a new edge raises the valences, so a vertex's valence is its number of distinct
        // edges, not of faces.
        ++m_valences[l_a];
        ++m_valences[l_b];
    }
}

void LoopWorkingSet::Divide()
{
    if (m_bDivided)
    {
        return;
    }
    // Set before the work starts: from here on the destructor must not hand the old faces back,
    // and a second call must do nothing.
    m_bDivided = true;
    const uint32_t l_nbEdges = static_cast<uint32_t>(m_edges.size());
    // Each middle gets its place up front, by edge number; _divide relies on these places being
    // there, and null until filled.
    m_vertices.resize(size_t(m_nbVertices) + l_nbEdges);
    m_savedCopies.resize(m_vertices.size());
    m_valences.resize(m_vertices.size(), 0);
    m_submesh->_reserveVertices(m_submesh->GetVertices().size() + l_nbEdges);
    // Two middles for every face on an edge: those of the face's other two edges.
    m_firstNeighbour.resize(size_t(l_nbEdges) + 1);
    m_firstNeighbour[0] = 0;
    for (uint32_t l_edge = 0; l_edge < l_nbEdges; ++l_edge)
    {
        // Running offsets into one shared array: edges with 2 and 1 faces give 0, 4, 6, so edge 1
        // owns slots 4 and 5.
        m_firstNeighbour[l_edge + 1] = m_firstNeighbour[l_edge] + 2 * uint32_t(m_edges[l_edge].GetUsers());
    }
    m_neighbours.resize(m_firstNeighbour[l_nbEdges]);
    // Until the neighbours are sorted, a middle's valence counts the neighbours found so far.
    int32_t* const l_found = m_valences.data() + m_nbVertices;
    const auto l_join = [&](uint32_t p_edge, uint32_t p_other1, uint32_t p_other2)
    {
        uint32_t* const l_slot = &m_neighbours[m_firstNeighbour[p_edge] + uint32_t(l_found[p_edge])];
        l_slot[0] = m_nbVertices + p_other1;
        l_slot[1] = m_nbVertices + p_other2;
        l_found[p_edge] += 2;
    };

    const Submesh::SmoothGroupPtrArray& l_groups = m_submesh->GetSmoothGroups();
    std::vector<size_t> l_groupFaces(l_groups.size(), 0);
    for (const FaceEdges& l_entry : m_faceEdges)
    {
        if (size_t(l_entry.group) < l_groups.size())
        {
            // A divided face gives four, any other goes back as it is. The totals let each group
            // reserve its memory once.
            l_groupFaces[size_t(l_entry.group)] += l_entry.IsDivisible() ? 4 : 1;
        }
    }
    for (size_t l_group = 0; l_group < l_groups.size(); ++l_group)
    {
        l_groups[l_group]->faces.reserve(l_groups[l_group]->faces.size() + l_groupFaces[l_group]);
    }

    unsigned int l_added = 0;
    for (FaceEdges& l_entry : m_faceEdges)
    {
        const bool l_bInGroup = size_t(l_entry.group) < l_groups.size();
        const unsigned int l_groupIndex = static_cast<unsigned int>(l_entry.group);
        if (!l_entry.IsDivisible())
        {
            if (l_bInGroup)
            {
                l_groups[l_groupIndex]->faces.push_back(l_entry.face);
            }
            l_entry.face.reset();
            continue;
        }
        const std::array<uint32_t, 3>& l_edges = l_entry.edges;
        // The middles are made and joined before the group is tested, because Smooth goes through
        // all edges and needs a vertex for each, even where a face has no group to go to.
        const VertexPtr l_pPQ = _divide(l_edges[0]);
        const VertexPtr l_pQR = _divide(l_edges[1]);
        const VertexPtr l_pRP = _divide(l_edges[2]);
        l_join(l_edges[0], l_edges[1], l_edges[2]);
        l_join(l_edges[1], l_edges[0], l_edges[2]);
        l_join(l_edges[2], l_edges[0], l_edges[1]);
        if (!l_bInGroup)
        {
            l_entry.face.reset();
            continue;
        }
        const Face::Corner& l_p = l_entry.face->corners[0];
        const Face::Corner& l_q = l_entry.face->corners[1];
        const Face::Corner& l_r = l_entry.face->corners[2];
        const Point2 l_tP = UV(l_p.texCoord);
        const Point2 l_tQ = UV(l_q.texCoord);
        const Point2 l_tR = UV(l_r.texCoord);
        const Point2 l_tPQ = Middle(l_p.texCoord, l_q.texCoord);
        const Point2 l_tQR = Middle(l_q.texCoord, l_r.texCoord);
        const Point2 l_tRP = Middle(l_r.texCoord, l_p.texCoord);
        const auto l_add = [&](const VertexPtr& p_pA, const Point2& p_tA, const VertexPtr& p_pB,
                               const Point2& p_tB, const VertexPtr& p_pC, const Point2& p_tC)
        {
            if (m_submesh->_addFace(p_pA, p_tA, p_pB, p_tB, p_pC, p_tC, l_groupIndex))
            {
                ++l_added;
            }
        };
        // Three corner faces and the central one, all listed in the turning direction of P, Q, R
        // so that they face the same way as the face they replace.
        l_add(l_p.vertex, l_tP, l_pPQ, l_tPQ, l_pRP, l_tRP);
        l_add(l_pPQ, l_tPQ, l_q.vertex, l_tQ, l_pQR, l_tQR);
        l_add(l_pQR, l_tQR, l_r.vertex, l_tR, l_pRP, l_tRP);
        l_add(l_pPQ, l_tPQ, l_pQR, l_tQR, l_pRP, l_tRP);
        // Lets go of the old face as soon as its four parts exist, which keeps the peak memory
        // down. The corner references above are invalid after this if it was the last owner.
        l_entry.face.reset();
    }
    // Done once with the number of faces really added, not once per face.
    m_submesh->_growBuffersForFaces(l_added);
    Release(m_faceEdges);

    for (uint32_t l_edge = 0; l_edge < l_nbEdges; ++l_edge)
    {
        uint32_t* const l_first = m_neighbours.data() + m_firstNeighbour[l_edge];
        uint32_t* const l_last = l_first + l_found[l_edge];
        // Sorting lets std::unique drop repeats, which arise when faces on the same edge share
        // another middle. An edge between two ordinary faces has four middles beside it and thus
        // valence 6; a border edge has two and valence 4.
        std::sort(l_first, l_last);
        // With its two ends.
        l_found[l_edge] = 2 + static_cast<int32_t>(std::unique(l_first, l_last) - l_first);
    }
}

void LoopWorkingSet::Smooth(const Point3& p_centre)
{
    if (!m_bDivided)
    {
        return;
    }
    const uint32_t l_nbEdges = static_cast<uint32_t>(m_edges.size());
    // Each vertex's neighbours are the middles of its edges, summed in the order of the edges, which is
    // the order of the middles' indices.
    std::vector<Point3> l_sums(m_nbVertices);
    for (uint32_t l_edge = 0; l_edge < l_nbEdges; ++l_edge)
    {
        // This edge pass adds each middle to both ends, so no list of edges per vertex is needed.
        const Point3 l_middle = m_savedCopies[m_nbVertices + l_edge] - p_centre;
        l_sums[m_ends[l_edge][0]] += l_middle;
        l_sums[m_ends[l_edge][1]] += l_middle;
    }
    for (uint32_t l_index = 0; l_index < m_nbVertices; ++l_index)
    {
        // A vertex that belongs to no divisible face has no neighbours and stays where it is.
        if (m_valences[l_index] > 0)
        {
            _move(l_index, l_sums[l_index], p_centre);
        }
    }
    Release(l_sums);
    // A middle's neighbours: the ends of its edge, then the middles beside it, ascending.
    for (uint32_t l_edge = 0; l_edge < l_nbEdges; ++l_edge)
    {
        const uint32_t l_middle = m_nbVertices + l_edge;
        Point3 l_sum = m_savedCopies[m_ends[l_edge][0]] - p_centre;
        l_sum += m_savedCopies[m_ends[l_edge][1]] - p_centre;
        const uint32_t* const l_first = m_neighbours.data() + m_firstNeighbour[l_edge];
        // Reads only the distinct neighbours; slots left over after the removal of repeats lie
        // beyond this bound.
        for (const uint32_t* l_at = l_first; l_at != l_first + (m_valences[l_middle] - 2); ++l_at)
        {
            l_sum += m_savedCopies[*l_at] - p_centre;
        }
        _move(l_middle, l_sum, p_centre);
    }
    // The edge list is empty from now on, so another call to Smooth finds nothing to move.
    _release();
}

int32_t LoopWorkingSet::GetValence(unsigned int p_uiIndex) const
{
    // Middles are included once Divide has run; after Smooth the array is gone and the answer is 0
    // for any index.
    return p_uiIndex < m_valences.size() ? m_valences[p_uiIndex] : 0;
}

float LoopWorkingSet::Weight(int32_t p_iValence)
{
    // n (1 - alpha(n)) / alpha(n), rounded to six significant digits.
    static const float sm_weights[20] = {1.13333f, -0.358974f, -0.333333f, 0.129032f, 0.945783f,
                                         2.0f,     3.19889f,   4.47885f,   5.79946f,  7.13634f,
                                         8.47535f, 9.80865f,   11.1322f,   12.4441f,  13.7439f,
                                         15.0317f, 16.3082f,   17.574f,    18.83f,    20.0769f};
    if (p_iValence < 1)
    {
        return 0.0f;
    }
    if (p_iValence <= 20)
    {
        // Entry n - 1 belongs to valence n. Valence 6 checks against the formula below: the cosine
        // is 0.5, the term 4, alpha 0.75, and 6 × 0.25 / 0.75 = 2.
        return sm_weights[p_iValence - 1];
    }
    // Twice the usual alpha of the scheme: the neighbours are the middles of the edges, not their far
    // ends, and the larger alpha makes up for it.
    const float l_n = float(p_iValence);
    const float l_term = 3.0f + 2.0f * std::cos(PiMult2 / l_n);
    const float l_alpha = 1.25f - l_term * l_term / 32.0f;
    return l_n * (1.0f - l_alpha) / l_alpha;
}

// Tells whether a face can be divided and gives its vertex indices. A vertex's stored index counts
// only if it is in range and leads back to that very vertex, since the arrays are addressed with
// it. Two equal corners are refused because they would form an edge from a vertex to itself. After
// a false result the indices may be partly filled.
bool LoopWorkingSet::_corners(const Face& p_face, std::array<uint32_t, 3>& p_corners) const
{
    for (size_t l_corner = 0; l_corner < 3; ++l_corner)
    {
        const VertexPtr& l_pVertex = p_face.corners[l_corner].vertex;
        if (l_pVertex.null() || l_pVertex->index < 0 || uint32_t(l_pVertex->index) >= m_nbVertices ||
            m_vertices[size_t(l_pVertex->index)] != l_pVertex)
        {
            return false;
        }
        p_corners[l_corner] = uint32_t(l_pVertex->index);
    }
    return p_corners[0] != p_corners[1] && p_corners[1] != p_corners[2] && p_corners[2] != p_corners[0];
}

LoopWorkingSet::VertexPtr LoopWorkingSet::_divide(uint32_t p_edge)
{
    const VertexPtr l_pMiddle = m_edges[p_edge].Divide(m_submesh, 0.5f);
    VertexPtr& l_pKnown = m_vertices[m_nbVertices + p_edge];
    // Only the first face on the edge gets here with an empty place; the next ones receive the
    // same middle.
    if (l_pKnown.null())
    {
        l_pKnown = l_pMiddle;
        // Saved now, before Smooth moves anything, as the middle is also a neighbour in other
        // averages.
        m_savedCopies[m_nbVertices + p_edge] = *l_pMiddle;
    }
    return l_pMiddle;
}

// New position = (weight × old + sum of neighbours) / (weight + n). With valence 6 and weight 2,
// the old position counts for 2/8 and each neighbour for 1/8. The centre cancels out of the
// formula, apart from rounding. The divisor equals n / alpha, which is above 0 for a valence of at
// least 1, so callers must not pass a vertex without neighbours.
void LoopWorkingSet::_move(uint32_t p_index, const Point3& p_neighbourSum, const Point3& p_centre)
{
    const float l_n = float(m_valences[p_index]);
    const float l_weight = Weight(m_valences[p_index]);
    Point3& l_vertex = *m_vertices[p_index];
    l_vertex =
        p_centre + ((m_savedCopies[p_index] - p_centre) * l_weight + p_neighbourSum) / (l_weight + l_n);
}

// m_bDivided stays true, so the destructor still leaves the groups alone.
void LoopWorkingSet::_release()
{
    m_nbVertices = 0;
    Release(m_vertices);
    Release(m_savedCopies);
    Release(m_valences);
    Release(m_edges);
    Release(m_ends);
    Release(m_faceEdges);
    Release(m_firstNeighbour);
    Release(m_neighbours);
}
} // namespace Velmor3D
