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
