/*
 * Saves meshes as .vmsh files, loads them back, and checks the bytes, the rebuilt meshes, the
 * return values and the log lines. CubeFile writes a reference cube whose byte offsets later tests
 * rely on, and ExpectSameFaces compares a loaded mesh with the one that was saved. Several tests
 * make saving fail, through a bad name, a missing or read-only folder, a size limit or a full
 * device, and most of them then look at what is left on disk. The parameterized test damages the
 * cube file by cutting it or overwriting four bytes, and expects a null mesh and a log line.
 */
#include "MeshEngine.h"

#include <FileSizeLimit.h>

#include <Velmor3D/mesh/MeshLoader.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

using Velmor3D::Face;
using Velmor3D::Mesh;
using Velmor3D::MeshLoader;

namespace
{
class MeshLoaderTest : public MeshEngine
{
protected:
    // The cube file: 16 bytes of mesh header, the material name record at 16, the vertex count at 35, the
    // group count at 135, the first group's number at 139 and face count at 143, its first face at 147.
    std::string CubeFile()
    {
        // The cube stays registered with the manager as "cube", so a test can fetch it by that
        // name to compare it or save it again.
        const MeshPtr l_pCube = Create(Mesh::eCube, {}, {2, 2, 2}, "cube");
        l_pCube->SetNormals(false);
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and so does
        // not compile in a function that returns a string.
        EXPECT_TRUE(MeshLoader().SaveToFile(m_folder.string(), l_pCube));
        return ReadBytes(PathOf("cube.vmsh"));
    }

    // Searches the whole log and compares only the start of each line, so the reason after the
    // path may be anything. A line shorter than the prefix does not match.
    bool LoggedFailureOf(const std::string& p_path) const
    {
        const std::string l_prefix = "MeshLoader :: LoadFromFile - " + p_path + " - ";
        for (const std::string& l_line : LogLines())
        {
            if (l_line.compare(0, l_prefix.size(), l_prefix) == 0)
            {
                return true;
            }
        }
        return false;
    }

    // The written mesh must already have its smooth normals, since they are dereferenced without a
    // null check. A failed ASSERT leaves only this function, so the calling test goes on.
    static void ExpectSameFaces(const Mesh& p_read, const Mesh& p_written)
    {
        // Counts are asserted before each loop because the loops run to the written mesh's counts
        // and could index past the end of a smaller mesh.
        ASSERT_EQ(p_read.GetNbSubmeshes(), p_written.GetNbSubmeshes());
        for (unsigned int l_submesh = 0; l_submesh < p_written.GetNbSubmeshes(); ++l_submesh)
        {
            const auto& l_read = *p_read.GetSubmesh(l_submesh);
            const auto& l_written = *p_written.GetSubmesh(l_submesh);
            EXPECT_EQ(l_read.GetMaterialName(), l_written.GetMaterialName());
            ASSERT_EQ(l_read.GetNbVertex(), l_written.GetNbVertex());
            for (unsigned int l_vertex = 0; l_vertex < l_written.GetNbVertex(); ++l_vertex)
            {
                // Compares bits, not values: 0.0 and -0.0 differ here, and a NaN matches an
                // identical NaN.
                EXPECT_EQ(std::memcmp(l_read.GetVertex(l_vertex)->GetConstPtr(),
                                      l_written.GetVertex(l_vertex)->GetConstPtr(), 3 * sizeof(float)),
                          0);
            }
            ASSERT_EQ(l_read.GetNbSmoothGroups(), l_written.GetNbSmoothGroups());
            for (unsigned int l_group = 0; l_group < l_written.GetNbSmoothGroups(); ++l_group)
            {
                const auto& l_readGroup = *l_read.GetSmoothGroup(l_group);
                const auto& l_writtenGroup = *l_written.GetSmoothGroup(l_group);
                EXPECT_EQ(l_readGroup.number, l_writtenGroup.number);
                ASSERT_EQ(l_readGroup.faces.size(), l_writtenGroup.faces.size());
                for (size_t l_face = 0; l_face < l_writtenGroup.faces.size(); ++l_face)
                {
                    const Face& l_readFace = *l_readGroup.faces[l_face];
                    const Face& l_writtenFace = *l_writtenGroup.faces[l_face];
                    EXPECT_EQ(l_readFace.faceNormal, l_writtenFace.faceNormal);
                    for (size_t l_corner = 0; l_corner < 3; ++l_corner)
                    {
                        const Face::Corner& l_readCorner = l_readFace.corners[l_corner];
                        const Face::Corner& l_writtenCorner = l_writtenFace.corners[l_corner];
                        EXPECT_EQ(l_readCorner.vertex->index, l_writtenCorner.vertex->index);
                        // The corner must refer to the submesh's own vertex, not to a copy with
                        // the same index.
                        EXPECT_EQ(l_readCorner.vertex,
                                  l_read.GetVertex(unsigned(l_readCorner.vertex->index)));
                        ASSERT_FALSE(l_readCorner.smoothNormal.null());
                        EXPECT_EQ(*l_readCorner.smoothNormal, *l_writtenCorner.smoothNormal);
                        EXPECT_EQ(l_readCorner.texCoord, l_writtenCorner.texCoord);
                    }
                }
            }
        }
    }
};
} // namespace

TEST_F(MeshLoaderTest, CubeFileByteForByte)
{
    const std::string l_bytes = CubeFile();
    // The damaged-file cases depend on this size: the last of them keeps 1338 bytes, one short of
    // the whole.
    ASSERT_EQ(l_bytes.size(), 1339u);
    // Numbers are stored low byte first: the name length 4, the name, then the type at offset 8.
    // The explicit 12 is needed because a plain literal would end at its first zero byte.
    EXPECT_EQ(l_bytes.substr(0, 12), std::string("\x04\x00\x00\x00"
                                                 "cube"
                                                 "\x04\x00\x00\x00",
                                                 12));
    // 0x0f is 15, the letters in DefaultMaterial, so the record takes 4 + 15 = 19 bytes and the
    // vertex count follows at 16 + 19 = 35.
    EXPECT_EQ(l_bytes.substr(16, 19), std::string("\x0f\x00\x00\x00"
                                                  "DefaultMaterial",
                                                  19));

    const MeshPtr l_pRead = MeshLoader().LoadFromFile(PathOf("cube.vmsh"));
    ASSERT_FALSE(l_pRead.null());
    EXPECT_EQ(l_pRead->GetName(), "cube");
    EXPECT_EQ(l_pRead->GetMeshType(), Mesh::eCube);
    EXPECT_EQ(l_pRead->GetNbFaces(), 12u);
    // Loading builds a separate mesh and leaves the manager's cube in place, so the comparison
    // below is between two different objects.
    EXPECT_NE(Velmor3D::MeshManager::GetElementByName("cube"), l_pRead);
    ExpectSameFaces(*l_pRead, *Velmor3D::MeshManager::GetElementByName("cube"));
    EXPECT_EQ(LogLines().back(), "Reading mesh cube");
}

TEST_F(MeshLoaderTest, RoundTripKeepsEveryByte)
{
    const MeshPtr l_pMesh = Create(Mesh::eCustom, {}, {}, "custom");
    // The type is stored as a value of its own, so it must survive even on hand-made geometry that
    // is no torus.
    l_pMesh->SetMeshType(Mesh::eTorus);
    const auto l_pSubmesh = l_pMesh->CreateSubmesh(0);
    // Line feeds and end-of-file bytes inside the values must come back unchanged.
    float l_special = 0.0f;
    const uint32_t l_bits = 0x0A1A0A1Au;
    // Copying the bits gives a float whose bytes alternate between 0x1A and 0x0A. Assigning the
    // integer would convert its value and lose that pattern.
    std::memcpy(&l_special, &l_bits, sizeof(l_special));
    l_pSubmesh->AddVertex(l_special, 0, 0);
    l_pSubmesh->AddVertex(0, 1, 0);
    l_pSubmesh->AddVertex(1, 0, 0);
    l_pSubmesh->AddVertex(1, 1, 0);
    // The numbers 7 and 3 are neither the groups' positions nor in rising order, so a reader or
    // writer that renumbers or sorts them is caught.
    l_pSubmesh->AddSmoothingGroup()->number = 7;
    l_pSubmesh->AddSmoothingGroup()->number = 3;
    l_pSubmesh->AddFace(0, 1, 2, 0)->SetTexCoordV2(0.25f, 0.75f);
    l_pSubmesh->AddFace(2, 1, 3, 1);
    l_pSubmesh->AddFace(3, 1, 0, 1);
    l_pMesh->CreateSubmesh(2);
    l_pMesh->SetNormals(false);
    ASSERT_TRUE(MeshLoader().SaveToFile(m_folder.string(), l_pMesh));
    const std::string l_bytes = ReadBytes(PathOf("custom.vmsh"));

    const MeshPtr l_pRead = MeshLoader().LoadFromFile(PathOf("custom.vmsh"));
    ASSERT_FALSE(l_pRead.null());
    EXPECT_EQ(l_pRead->GetMeshType(), Mesh::eTorus);
    ExpectSameFaces(*l_pRead, *l_pMesh);
    // Saving the loaded mesh again also covers what ExpectSameFaces does not compare. The file
    // name comes from the mesh name, so the second file needs its own folder to sit beside the
    // first.
    std::filesystem::create_directory(PathOf("again"));
    ASSERT_TRUE(MeshLoader().SaveToFile(PathOf("again"), l_pRead));
    EXPECT_EQ(ReadBytes(PathOf("again/custom.vmsh")), l_bytes);
}

TEST_F(MeshLoaderTest, TheNameEndsAtItsFirstZeroByte)
{
    // A name length of 3, the bytes a, 0 and b, then a zero type and a zero submesh count: 4 + 3 +
    // 4 + 4 = 15 bytes. The reader must still consume all three name bytes, or the b would become
    // part of the type.
    WriteBytes(PathOf("named.vmsh"), std::string("\x03\x00\x00\x00"
                                                 "a\0b"
                                                 "\x00\x00\x00\x00"
                                                 "\x00\x00\x00\x00",
                                                 15));
    const MeshPtr l_pMesh = MeshLoader().LoadFromFile(PathOf("named.vmsh"));
    ASSERT_FALSE(l_pMesh.null());
    EXPECT_EQ(l_pMesh->GetName(), "a");
    EXPECT_EQ(l_pMesh->GetNbSubmeshes(), 0u);
}

TEST_F(MeshLoaderTest, TheExtensionChoosesTheReader)
{
    // The same valid bytes go under every name, and they load as .vmsh at the end, so the nulls
    // come from the extension and not from a broken mesh.
    const std::string l_bytes = CubeFile();
    MeshLoader l_loader;
    for (const char* l_name : {"model.MD2", "model.txt", "model", "model.md2", "model.3ds", "model.obj"})
    {
        WriteBytes(PathOf(l_name), l_bytes);
        EXPECT_TRUE(l_loader.LoadFromExtFile(PathOf(l_name)).null()) << l_name;
    }
    WriteBytes(PathOf("model.vmsh"), l_bytes);
    EXPECT_FALSE(l_loader.LoadFromExtFile(PathOf("model.vmsh")).null());
}

TEST_F(MeshLoaderTest, MissingFilesAndFoldersFailWithALogLine)
{
    EXPECT_TRUE(MeshLoader().LoadFromFile(PathOf("missing.vmsh")).null());
    EXPECT_TRUE(LoggedFailureOf(PathOf("missing.vmsh")));
    // Saving does not create the missing folder.
    EXPECT_FALSE(MeshLoader().SaveToFile(PathOf("missing"), Create(Mesh::eCube, {}, {1, 1, 1}, "c")));
    EXPECT_EQ(LogLines().back(),
              "MeshLoader :: SaveToFile - can't create the mesh file " + PathOf("missing") + "/c.vmsh");
    EXPECT_FALSE(MeshLoader().SaveToFile(m_folder.string(), MeshPtr()));
}

TEST_F(MeshLoaderTest, NamesThatLeaveTheFolderAreNotWritten)
{
    std::filesystem::create_directory(PathOf("meshes"));
    for (const char* l_name : {"../outside", "..\\outside"})
    {
        EXPECT_FALSE(MeshLoader().SaveToFile(PathOf("meshes"), Create(Mesh::eCube, {}, {1, 1, 1}, l_name)));
        // A null mesh would also make SaveToFile return false, so the log line is what shows that
        // the name was refused.
        EXPECT_EQ(LogLines().back(),
                  "MeshLoader :: SaveToFile - the mesh name " + std::string(l_name) + " is not a file name");
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("outside.vmsh")));
    // Where a backslash is an ordinary character, the second name would give a file inside the
    // folder, which the check above would miss.
    EXPECT_TRUE(std::filesystem::is_empty(PathOf("meshes")));
}

TEST_F(MeshLoaderTest, AMeshFileThatDoesNotReachTheDiskLeavesThePreviousOneOrNone)
{
    const std::string l_previous = CubeFile();
    const MeshPtr l_pCube = Velmor3D::MeshManager::GetElementByName("cube");
    // A submesh more, so that a file written in full would differ from the previous one.
    l_pCube->CreateSubmesh(0);
    const std::string l_folder = PathOf("others");
    std::filesystem::create_directory(l_folder);
    {
        // Less than a stream buffer: only the last write of the file can meet the limit.
        FileSizeLimit l_fullDisk(l_previous.size() / 2);
        // The failure only shows when the buffered bytes are flushed, so a save must not report
        // success before that. One folder holds an earlier file and the other is empty, to check
        // both outcomes.
        EXPECT_FALSE(MeshLoader().SaveToFile(m_folder.string(), l_pCube));
        EXPECT_FALSE(MeshLoader().SaveToFile(l_folder, l_pCube));
        EXPECT_FALSE(Velmor3D::MeshManager::Write(l_folder + "/scene.vscn"));
    }
    EXPECT_EQ(ReadBytes(PathOf("cube.vmsh")), l_previous);
    EXPECT_TRUE(std::filesystem::is_empty(l_folder));
    EXPECT_TRUE(MeshLoader().LoadFromFile(l_folder + "/cube.vmsh").null());
}

TEST_F(MeshLoaderTest, AMeshFileOnAFullDeviceIsAFailure)
{
    const MeshPtr l_pCube = Create(Mesh::eCube, {}, {2, 2, 2}, "cube");
    l_pCube->SetNormals(false);
    // On Linux /dev/full opens normally but refuses every write for lack of space. This reaches
    // the "can't write" message, where a missing folder gives "can't create".
    std::filesystem::create_symlink("/dev/full", PathOf("cube.vmsh"));
    EXPECT_FALSE(MeshLoader().SaveToFile(m_folder.string(), l_pCube));
    EXPECT_EQ(LogLines().back(),
              "MeshLoader :: SaveToFile - can't write the mesh file " + PathOf("cube.vmsh"));
    EXPECT_FALSE(Velmor3D::MeshManager::Write(PathOf("scene.vscn")));
    // Cleaning up after the failure must not remove or replace what already stood at the target
    // path.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("cube.vmsh")));
}

TEST_F(MeshLoaderTest, AMeshFileInAReadOnlyFolderIsAFailureThatLeavesNoFile)
{
    const MeshPtr l_pCube = Create(Mesh::eCube, {}, {2, 2, 2}, "cube");
    l_pCube->SetNormals(false);
    const std::string l_folder = PathOf("locked");
    if (!MakeReadOnlyFolder(l_folder))
    {
        GTEST_SKIP() << "this process may write in a read-only folder (root): the size limit covers the "
                        "failure instead";
    }
    EXPECT_FALSE(MeshLoader().SaveToFile(l_folder, l_pCube));
    EXPECT_EQ(LogLines().back(),
              "MeshLoader :: SaveToFile - can't create the mesh file " + l_folder + "/cube.vmsh");
    EXPECT_FALSE(Velmor3D::MeshManager::Write(l_folder + "/scene.vscn"));
    EXPECT_TRUE(std::filesystem::is_empty(l_folder));
}

namespace
{
// A change to the cube file: cut at a length, or four bytes replaced at an offset.
struct HostileCase
{
    const char* name;
    size_t length;
    // With Unchanged here, value is ignored.
    size_t offset;
    uint32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase. Failures then print the case name instead of raw bytes.
void PrintTo(const HostileCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.name;
}

// substr stops at the end of the string, so this length keeps all of it.
constexpr size_t Whole = SIZE_MAX;
constexpr size_t Unchanged = SIZE_MAX;

// MeshLoaderTest already derives from the GoogleTest base class, so only the parameter interface
// is added. TestWithParam would bring that base in twice.
class HostileMeshFile : public MeshLoaderTest, public ::testing::WithParamInterface<HostileCase>
{
};
} // namespace

TEST_P(HostileMeshFile, GivesNullAndALogLine)
{
    const HostileCase& l_case = GetParam();
    std::string l_bytes = CubeFile();
    if (l_case.offset != Unchanged)
    {
        // Patching comes before cutting, so the four bytes always land inside the full 1339-byte
        // file, whatever length the case keeps.
        std::memcpy(&l_bytes[l_case.offset], &l_case.value, sizeof(l_case.value));
    }
    l_bytes = l_bytes.substr(0, l_case.length);
    const std::string l_path = PathOf(std::string(l_case.name) + ".vmsh");
    WriteBytes(l_path, l_bytes);
    EXPECT_TRUE(MeshLoader().LoadFromFile(l_path).null());
    EXPECT_TRUE(LoggedFailureOf(l_path));
}

// Most cut cases end inside the field they name: 10 bytes leave half of the type at 8 to 11, and
// 100 bytes leave five 12-byte vertices and one stray byte after offset 39. Count cases claim more
// than the file holds: 0x40000000 vertices of 12 bytes make 3 * 2^32 bytes, which would wrap to 0
// in a 32-bit size. The cube has 8 vertices, so index 8 is the first invalid one.
INSTANTIATE_TEST_SUITE_P(
    MeshLoader, HostileMeshFile,
    ::testing::Values(
        HostileCase{"empty", 0, Unchanged, 0}, HostileCase{"truncated-name-length", 2, Unchanged, 0},
        HostileCase{"name-length-of-all-ones", Whole, 0, 0xFFFFFFFFu},
        HostileCase{"truncated-name", 6, Unchanged, 0}, HostileCase{"truncated-type", 10, Unchanged, 0},
        HostileCase{"unknown-type", Whole, 8, 9}, HostileCase{"negative-type", Whole, 8, 0xFFFFFFFFu},
        HostileCase{"truncated-submesh-count", 14, Unchanged, 0},
        HostileCase{"huge-submesh-count-in-a-short-file", 40, 12, 0x7FFFFFFFu},
        HostileCase{"one-submesh-too-many", Whole, 12, 2},
        HostileCase{"truncated-material-name", 25, Unchanged, 0},
        HostileCase{"material-name-length-of-all-ones", Whole, 16, 0xFFFFFFFFu},
        HostileCase{"truncated-vertex-list", 100, Unchanged, 0},
        HostileCase{"vertex-count-past-the-end", Whole, 35, 0x40000000u},
        HostileCase{"truncated-group-count", 137, Unchanged, 0},
        HostileCase{"group-count-past-the-end", Whole, 135, 0x7FFFFFFFu},
        HostileCase{"face-count-past-the-end", Whole, 143, 0x7FFFFFFFu},
        HostileCase{"truncated-face-record", 200, Unchanged, 0},
        HostileCase{"face-index-equal-to-the-vertex-count", Whole, 151, 8},
        HostileCase{"face-index-of-all-ones", Whole, 147, 0xFFFFFFFFu},
        HostileCase{"one-byte-short", 1338, Unchanged, 0}),
    [](const ::testing::TestParamInfo<HostileCase>& p_info)
    {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so
        // "one-byte-short" becomes "one_byte_short".
        std::string l_name = p_info.param.name;
        for (char& l_char : l_name)
        {
            l_char = l_char == '-' ? '_' : l_char;
        }
        return l_name;
    });
