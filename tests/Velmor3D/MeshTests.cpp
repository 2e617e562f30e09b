/*
 * Checks how meshes are created, named, bounded, subdivided, cloned, and written or read as a
 * folder of files. Most tests create a mesh through the manager with a list of counts and a list
 * of sizes, then look at the mesh, the manager's registry or the log. The parameterized test
 * covers requests that must be refused. The tests on bounds and buffers depend on the order of
 * calls, because a new cube has no bounding sphere until a later step computes one.
 */
#include "MeshEngine.h"

#include <Velmor3D/mesh/CubicMesh.h>
#include <Velmor3D/mesh/MeshLoader.h>
#include <Velmor3D/mesh/PlaneMesh.h>
#include <VelmorUtils/File.h>

#include <filesystem>

using Velmor3D::Mesh;
using Velmor3D::MeshLoader;
using Velmor3D::MeshManager;
using Velmor3D::PlaneMesh;

namespace
{
class MeshTest : public MeshEngine
{
};

// A request CreateMesh must refuse. The message is the whole line expected in the log, so it
// contains "m", the default name given by Create.
struct RefusedCase
{
    const char* name;
    Mesh::eTYPE type;
    std::vector<unsigned int> counts;
    std::vector<float> sizes;
    const char* message;
};

void PrintTo(const RefusedCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

// MeshEngine already brings in the GoogleTest base class, so only the parameter interface is
// added.
class RefusedMesh : public MeshEngine, public ::testing::WithParamInterface<RefusedCase>
{
};
} // namespace

TEST_P(RefusedMesh, GivesNullAndLogs)
{
    const RefusedCase& l_case = GetParam();
    EXPECT_TRUE(Create(l_case.type, l_case.counts, l_case.sizes).null());
    EXPECT_FALSE(MeshManager::HasElement("m"));
    // Comparing the whole log also catches a second line about the same refusal.
    EXPECT_EQ(LogLines(), std::vector<std::string>{l_case.message});
}

// The messages give what is needed first and what was given second: a cone with counts {4} and
// sizes {1} needs 1 and 2 but got 1 and 1. Too few counts and too few sizes are tried separately,
// so a check of only one list would be caught.
INSTANTIATE_TEST_SUITE_P(
    MeshManager, RefusedMesh,
    ::testing::Values(RefusedCase{"UndefinedType",
                                  static_cast<Mesh::eTYPE>(9),
                                  {1},
                                  {1, 1, 1},
                                  "Can't create mesh m - Undefined mesh type"},
                      RefusedCase{"SphereWithoutSize",
                                  Mesh::eSphere,
                                  {8},
                                  {},
                                  "Can't create mesh m - 1 counts and 1 sizes needed, 1 and 0 given"},
                      RefusedCase{"TorusWithOneCount",
                                  Mesh::eTorus,
                                  {8},
                                  {1, 2},
                                  "Can't create mesh m - 2 counts and 2 sizes needed, 1 and 2 given"},
                      RefusedCase{"IcosaedronWithoutCount",
                                  Mesh::eIcosaedron,
                                  {},
                                  {1},
                                  "Can't create mesh m - 1 counts and 1 sizes needed, 0 and 1 given"},
                      RefusedCase{"ProjectionWithoutCount",
                                  Mesh::eProjection,
                                  {},
                                  {1},
                                  "Can't create mesh m - 1 counts and 1 sizes needed, 0 and 1 given"},
                      RefusedCase{"ConeWithoutCount",
                                  Mesh::eCone,
                                  {},
                                  {1, 1},
                                  "Can't create mesh m - 1 counts and 2 sizes needed, 0 and 2 given"},
                      RefusedCase{"ConeWithOneSize",
                                  Mesh::eCone,
                                  {4},
                                  {1},
                                  "Can't create mesh m - 1 counts and 2 sizes needed, 1 and 1 given"},
                      RefusedCase{"CylinderWithoutSizes",
                                  Mesh::eCylinder,
                                  {4},
                                  {},
                                  "Can't create mesh m - 1 counts and 2 sizes needed, 1 and 0 given"},
                      RefusedCase{"CubeWithTwoSizes",
                                  Mesh::eCube,
                                  {},
                                  {1, 2},
                                  "Can't create mesh m - 0 counts and 3 sizes needed, 0 and 2 given"},
                      RefusedCase{"PlaneWithOneCount",
                                  Mesh::ePlane,
                                  {1},
                                  {1, 1},
                                  "Can't create mesh m - 2 counts and 2 sizes needed, 1 and 2 given"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p_info) { return std::string(p_info.param.name); });

// A duplicate name is not an error for the caller: the second mesh is created and usable, but
// looking the name up still gives the first.
TEST_F(MeshTest, ANameAlreadyTakenKeepsTheFirstMesh)
{
    const MeshPtr l_pFirst = Create(Mesh::eCube, {}, {1, 2, 3});
    const MeshPtr l_pSecond = Create(Mesh::eCube, {}, {1, 2, 3});
    ASSERT_FALSE(l_pFirst.null());
    ASSERT_FALSE(l_pSecond.null());
    EXPECT_NE(l_pFirst, l_pSecond);
    EXPECT_EQ(l_pSecond->GetMeshType(), Mesh::eCube);
    EXPECT_EQ(MeshManager::GetElementByName("m"), l_pFirst);
}

TEST_F(MeshTest, PlaneReadsItsNumbersByPosition)
{
    // Four different numbers, so that swapping width with length or one subdivision count with the
    // other would show.
    const MeshPtr l_pMesh = Create(Mesh::ePlane, {2, 3}, {10, 20});
    // Casting to a reference throws std::bad_cast if the manager made another class, which fails
    // the test at this line.
    const PlaneMesh& l_plane = dynamic_cast<const PlaneMesh&>(*l_pMesh);
    EXPECT_FLOAT_EQ(l_plane.GetWidth(), 10.0f);
    EXPECT_FLOAT_EQ(l_plane.GetLength(), 20.0f);
    EXPECT_EQ(l_plane.GetSubDivisionsX(), 2u);
    EXPECT_EQ(l_plane.GetSubDivisionsY(), 3u);
    EXPECT_EQ(l_pMesh->GetMeshType(), Mesh::ePlane);
}

TEST_F(MeshTest, ContainersCoverTheSubmeshes)
{
    const MeshPtr l_pMesh = Create(Mesh::eCustom, {}, {});
    ASSERT_EQ(l_pMesh->GetMeshType(), Mesh::eCustom);
    // With no submesh there is nothing to bound, so both containers stay null.
    l_pMesh->ComputeContainers();
    EXPECT_TRUE(l_pMesh->GetComboBox().null());
    EXPECT_TRUE(l_pMesh->GetSphere().null());

    // A submesh without added vertices is enough to get containers: a box collapsed at the origin
    // and a sphere of radius 0.
    l_pMesh->CreateSubmesh(1);
    l_pMesh->ComputeContainers();
    ASSERT_FALSE(l_pMesh->GetComboBox().null());
    EXPECT_TRUE(Near(l_pMesh->GetComboBox()->GetMin(), {0, 0, 0}));
    EXPECT_TRUE(Near(l_pMesh->GetComboBox()->GetMax(), {0, 0, 0}));
    EXPECT_FLOAT_EQ(l_pMesh->GetSphere()->GetRadius(), 0.0f);

    const auto l_pFirst = l_pMesh->CreateSubmesh(1);
    l_pFirst->AddVertex(0, 0, 0);
    l_pFirst->AddVertex(1, 1, 1);
    const auto l_pSecond = l_pMesh->CreateSubmesh(1);
    l_pSecond->AddVertex(-1, 2, 0);
    l_pSecond->AddVertex(0, 3, 5);
    l_pMesh->ComputeContainers();
    // The box spans both submeshes: x runs from -1 in the second to 1 in the first, while y up to
    // 3 and z up to 5 come from the second. The sphere's centre is the middle of the box, (0, 3/2,
    // 5/2).
    EXPECT_TRUE(Near(l_pMesh->GetComboBox()->GetMin(), {-1, 0, 0}));
    EXPECT_TRUE(Near(l_pMesh->GetComboBox()->GetMax(), {1, 3, 5}));
    EXPECT_TRUE(Near(l_pMesh->GetSphere()->GetCenter(), {0, 1.5f, 2.5f}));
    EXPECT_EQ(l_pMesh->GetNbVertex(), 4u);
}

TEST_F(MeshTest, IndicesPastTheEndChangeNothing)
{
    const MeshPtr l_pMesh = Create(Mesh::eCube, {}, {1, 1, 1});
    l_pMesh->CreateBuffers();
    // The number of submeshes is the first index past the end, the closest invalid one.
    EXPECT_TRUE(l_pMesh->GetSubmesh(l_pMesh->GetNbSubmeshes()).null());
    EXPECT_FALSE(l_pMesh->Subdivide(l_pMesh->GetNbSubmeshes(), Velmor3D::eLoop));
    EXPECT_TRUE(l_pMesh->IsOk());
    // A valid Subdivide computes missing containers, so a null sphere shows that the refused call
    // stopped before that step.
    EXPECT_TRUE(l_pMesh->GetSphere().null());
}

TEST_F(MeshTest, BuffersMakeTheMeshOkAndSubdivisionKeepsIt)
{
    const MeshPtr l_pMesh = Create(Mesh::eCube, {}, {2, 2, 2});
    l_pMesh->SetNormals(false);
    l_pMesh->CreateNormalsBuffers(Velmor3D::eSmooth);
    EXPECT_EQ(l_pMesh->GetNormalsMode(), Velmor3D::eSmooth);
    ASSERT_FALSE(l_pMesh->GetSphere().null());
    // Drops the calls recorded during setup, so the count below belongs to CreateBuffers alone:
    // one Initialise for the cube's single submesh.
    CallRecorder::Instance().Clear();
    l_pMesh->CreateBuffers();
    EXPECT_TRUE(l_pMesh->IsOk());
    EXPECT_EQ(CallRecorder::Instance().CallsTo("SubmeshRenderer::Initialise").size(), 1u);
    EXPECT_TRUE(l_pMesh->Subdivide(0, Velmor3D::eLoop));
    EXPECT_TRUE(l_pMesh->IsOk());
}

TEST_F(MeshTest, SubdivisionComputesMissingContainers)
{
    const MeshPtr l_pMesh = Create(Mesh::eCube, {}, {2, 2, 2});
    ASSERT_TRUE(l_pMesh->GetSphere().null());
    EXPECT_TRUE(l_pMesh->Subdivide(0, Velmor3D::ePNTriangles));
    ASSERT_FALSE(l_pMesh->GetSphere().null());
    // Subdividing computes the bounds but does not make the mesh ok, since CreateBuffers was never
    // called. In the test above, where it was, the mesh stays ok.
    EXPECT_FALSE(l_pMesh->IsOk());
}

TEST_F(MeshTest, CloneIsAPlainDeepCopyOutsideTheManager)
{
    const MeshPtr l_pCube = Create(Mesh::eCube, {}, {2, 2, 2}, "cube");
    const MeshPtr l_pClone = l_pCube->Clone("copy");
    // The clone keeps the cube type as a value but is not a CubicMesh object, so code must not
    // cast by the type alone.
    EXPECT_EQ(dynamic_cast<Velmor3D::CubicMesh*>(l_pClone.get()), nullptr);
    EXPECT_EQ(l_pClone->GetName(), "copy");
    EXPECT_EQ(l_pClone->GetMeshType(), Mesh::eCube);
    EXPECT_EQ(l_pClone->GetNbSubmeshes(), 1u);
    EXPECT_EQ(l_pClone->GetNbVertex(), 8u);
    EXPECT_EQ(l_pClone->GetNbFaces(), 12u);
    EXPECT_FALSE(l_pClone->GetComboBox().null());
    (*l_pClone->GetSubmesh(0)->GetVertex(0))[0] = 42.0f;
    // The cube of size 2 is centred on the origin, so its first vertex has x = -2 / 2 = -1. Had
    // the clone shared its vertices, this would read 42.
    EXPECT_FLOAT_EQ((*l_pCube->GetSubmesh(0)->GetVertex(0))[0], -1.0f);
    EXPECT_FALSE(MeshManager::HasElement("copy"));
}

TEST_F(MeshTest, WriteGoesInNameOrderAndStopsAtTheFirstFailure)
{
    // Created as b then a, so that name order differs from creation order.
    Create(Mesh::eCube, {}, {1, 1, 1}, "b");
    Create(Mesh::eCube, {}, {1, 1, 1}, "a");
    const std::string l_scene = PathOf("scene.vscn");
    ASSERT_TRUE(MeshManager::Write(l_scene));
    EXPECT_TRUE(std::filesystem::is_regular_file(PathOf("a.vmsh")));
    EXPECT_TRUE(std::filesystem::is_regular_file(PathOf("b.vmsh")));

    std::filesystem::remove(PathOf("a.vmsh"));
    std::filesystem::remove(PathOf("b.vmsh"));
    // A directory in the place of a.vmsh makes that save fail. No b.vmsh afterwards proves both
    // that a is tried first and that writing stops there; in creation order b would already be on
    // disk.
    std::filesystem::create_directory(PathOf("a.vmsh"));
    EXPECT_FALSE(MeshManager::Write(l_scene));
    EXPECT_FALSE(std::filesystem::exists(PathOf("b.vmsh")));
}

TEST_F(MeshTest, ReadLoadsTheFilesNamedVmsh)
{
    const std::string l_folder = PathOf("meshes");
    std::filesystem::create_directory(l_folder);
    MeshLoader l_loader;
    ASSERT_TRUE(l_loader.SaveToFile(l_folder, Create(Mesh::eCube, {}, {1, 1, 1}, "a")));
    ASSERT_TRUE(l_loader.SaveToFile(l_folder, Create(Mesh::ePlane, {1, 1}, {1, 1}, "b")));
    // The mesh is still expected below, so .vmsh need not be the end of the file name. Its name
    // "b" was stored in the file when it was saved.
    std::filesystem::rename(l_folder + "/b.vmsh", l_folder + "/b.vmsh.old");
    WriteBytes(l_folder + "/c.txt", "not a mesh");
    // Neither the text file nor this directory may count as a mesh, or the first Read would fail.
    std::filesystem::create_directory(l_folder + "/d.vmsh");
    // Empties the registry so that a and b can only come from the files.
    MeshManager::Clear();

    // No scene.vscn is created here: the path serves to find the folder.
    EXPECT_TRUE(MeshManager::Read(l_folder + "/scene.vscn"));
    ASSERT_TRUE(MeshManager::HasElement("a"));
    ASSERT_TRUE(MeshManager::HasElement("b"));
    EXPECT_EQ(MeshManager::GetElementByName("a")->GetMeshType(), Mesh::eCube);
    EXPECT_EQ(MeshManager::GetElementByName("b")->GetNbFaces(), 8u);

    // Too short for a mesh: the first four letters, read as the name length, give 0x726F6873, with
    // a single byte left after them.
    WriteBytes(l_folder + "/e.vmsh", "short");
    EXPECT_FALSE(MeshManager::Read(l_folder + "/scene.vscn"));
}
