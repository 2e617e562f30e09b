#pragma once

#include <Velmor3D/mesh/Mesh.h>
#include <Velmor3D/mesh/MeshManager.h>
#include <Velmor3D/render_system/Log.h>

#include <RecordingEngine.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// The recording engine with the log in the scratch folder; the meshes go before the plug-in does.
class MeshEngine : public RecordingEngine
{
protected:
    using MeshPtr = Velmor3D::MeshManager::MeshPtr;
    using Point3 = Velmor::Math::Point<float, 3>;

    void SetUp() override
    {
        RecordingEngine::SetUp();
        Velmor3D::Log::SetFileName(PathOf("engine.log"));
    }

    void TearDown() override
    {
        Velmor3D::MeshManager::Clear();
        Velmor3D::Log::SetFileName("");
        RecordingEngine::TearDown();
    }

    std::vector<std::string> LogLines() const
    {
        std::istringstream l_stream(ReadBytes(PathOf("engine.log")));
        std::vector<std::string> l_lines;
        for (std::string l_line; std::getline(l_stream, l_line);)
        {
            l_lines.push_back(l_line);
        }
        return l_lines;
    }

    static MeshPtr Create(Velmor3D::Mesh::eTYPE p_eType, const std::vector<unsigned int>& p_counts,
                          const std::vector<float>& p_sizes, const std::string& p_name = "m")
    {
        return Velmor3D::MeshManager::CreateMesh(p_name, p_counts, p_sizes, p_eType);
    }

    // The positions of a face's corners.
    static std::vector<Point3> Corners(const Velmor3D::Face& p_face)
    {
        return {*p_face.corners[0].vertex, *p_face.corners[1].vertex, *p_face.corners[2].vertex};
    }

    // (p3 - p1) × (p2 - p1): the side a face is seen from.
    static Point3 FlatNormal(const Velmor3D::Face& p_face)
    {
        const std::vector<Point3> l_p = Corners(p_face);
        return (l_p[2] - l_p[0]).CrossProduct(l_p[1] - l_p[0]);
    }

    // Every face of a mesh, in group order.
    static std::vector<Velmor3D::SmoothingGroup::FacePtr> Faces(const Velmor3D::Mesh& p_mesh)
    {
        std::vector<Velmor3D::SmoothingGroup::FacePtr> l_faces;
        for (unsigned int l_submesh = 0; l_submesh < p_mesh.GetNbSubmeshes(); ++l_submesh)
        {
            for (const auto& l_pGroup : p_mesh.GetSubmesh(l_submesh)->GetSmoothGroups())
            {
                l_faces.insert(l_faces.end(), l_pGroup->faces.begin(), l_pGroup->faces.end());
            }
        }
        return l_faces;
    }
};

// Component by component, within the tolerance.
inline ::testing::AssertionResult Near(const Velmor::Math::Point<float, 3>& p_actual,
                                       const Velmor::Math::Point<float, 3>& p_expected,
                                       float p_tolerance = 1e-5f)
{
    for (size_t i = 0; i < 3; ++i)
    {
        if (!(std::fabs(p_actual[i] - p_expected[i]) <= p_tolerance))
        {
            return ::testing::AssertionFailure()
                   << "(" << p_actual[0] << ", " << p_actual[1] << ", " << p_actual[2] << ") is not ("
                   << p_expected[0] << ", " << p_expected[1] << ", " << p_expected[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// The indices of a face's corners.
inline std::vector<int> Indices(const Velmor3D::Face& p_face)
{
    return {p_face.corners[0].vertex->index, p_face.corners[1].vertex->index,
            p_face.corners[2].vertex->index};
}

// A face as a test expects it: the indices of its corners and their texture coordinates.
struct ExpectedFace
{
    std::vector<int> indices;
    std::vector<Velmor::Math::Point<float, 3>> texCoords;
};

// The faces, in order, are those.
inline void ExpectFaces(const std::vector<Velmor3D::SmoothingGroup::FacePtr>& p_faces,
                        const std::vector<ExpectedFace>& p_expected)
{
    ASSERT_EQ(p_faces.size(), p_expected.size());
    for (size_t l_face = 0; l_face < p_expected.size(); ++l_face)
    {
        EXPECT_EQ(Indices(*p_faces[l_face]), p_expected[l_face].indices) << "face " << l_face;
        for (size_t l_corner = 0; l_corner < 3; ++l_corner)
        {
            EXPECT_TRUE(
                Near(p_faces[l_face]->corners[l_corner].texCoord, p_expected[l_face].texCoords[l_corner]))
                << "face " << l_face << " corner " << l_corner;
        }
    }
}
