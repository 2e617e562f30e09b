/*
 * Checks the manager's static interface: creating and finding groups by name, sharing out the
 * elapsed time, and writing and reading the number of groups as bytes. No test holds a manager
 * object. Each works on the shared one that the fixture's root provides, so the order of calls
 * within a test decides what the manager contains. The parameterised part feeds Read whole, short
 * and extreme counts, and looks at its result as well as at the groups found afterwards.
 */
#include "AnimationTesting.h"
#include "MaterialEngine.h"

#include <Velmor3D/scene/Animation.h>
#include <Velmor3D/scene/AnimationManager.h>
#include <VelmorUtils/File.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace AnimationTesting;
using Velmor::Math::IdentityQuaternion;
using Velmor::Utils::File;
using Velmor3D::Animation;
using Velmor3D::AnimationManager;

namespace
{
// A root, which makes the manager, and the log in the scratch folder; the root's end empties the manager.
class AnimationManagerTest : public MaterialEngine
{
protected:
    // A group with one stopped animation that slides its own object along x by one unit a second.
    AnimationManager::GroupPtr SlidingGroup(const std::string& p_name, ObjectPtr& p_pObject)
    {
        const AnimationManager::GroupPtr l_pGroup = AnimationManager::CreateAnimatedObjectGroup(p_name);
        Velmor::Templates::SharedPtr<Animation> l_pAnimation(new Animation("Slide"));
        p_pObject = LooseObject(p_name + "Box");
        // 1000 units in 1000 s make one unit a second, and the key frame is far too long to end
        // during a test.
        l_pAnimation->AddKeyFrame(0.0f, 1000.0f)
            ->AddMovingObject(p_pObject, Point3(1000.0f, 0.0f, 0.0f), Point3(1.0f, 1.0f, 1.0f),
                              IdentityQuaternion);
        l_pGroup->AddAnimation(l_pAnimation);
        l_pGroup->AddObject(p_pObject);
        return l_pGroup;
    }

    // The file name is fixed, so a test has one such file at a time.
    std::string FileWith(const std::string& p_bytes)
    {
        const std::string l_path = PathOf("groups.bin");
        WriteBytes(l_path, p_bytes);
        return l_path;
    }
};
} // namespace

TEST_F(AnimationManagerTest, CreatesAGroupPerNameAndRefusesATakenOne)
{
    const AnimationManager::GroupPtr l_pWalkers = AnimationManager::CreateAnimatedObjectGroup("Walkers");
    const AnimationManager::GroupPtr l_pRunners = AnimationManager::CreateAnimatedObjectGroup("Runners");
    ASSERT_FALSE(l_pWalkers.null());
    ASSERT_FALSE(l_pRunners.null());
    EXPECT_EQ(l_pWalkers->GetName(), "Walkers");
    // A taken name gives a null pointer, and the lookups below show that the first group keeps it.
    EXPECT_TRUE(AnimationManager::CreateAnimatedObjectGroup("Walkers").null());
    EXPECT_EQ(AnimationManager::GetElementByName("Walkers"), l_pWalkers);
    EXPECT_EQ(AnimationManager::GetElementByName("Runners"), l_pRunners);
    // The whole log is compared, so the order counts and the two lookups must add no line.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"AnimatedObjectGroup Walkers added",
                                                    "AnimatedObjectGroup Runners added",
                                                    "Can't add AnimatedObjectGroup Walkers"}));
}

TEST_F(AnimationManagerTest, UpdateAdvancesEveryGroupByTheTimeSinceThePreviousUpdate)
{
    ObjectPtr l_pWalker;
    ObjectPtr l_pRunner;
    const AnimationManager::GroupPtr l_pWalkers = SlidingGroup("Walkers", l_pWalker);
    const AnimationManager::GroupPtr l_pRunners = SlidingGroup("Runners", l_pRunner);
    // Taken before the first Update, so that l_spent covers at least the interval the manager
    // measures and can serve as the upper bound.
    const auto l_start = std::chrono::steady_clock::now();
    // Uses up the time since any earlier update while the animations are still stopped. Otherwise
    // the next Update would count it too and could pass l_spent.
    AnimationManager::Update();
    l_pWalkers->StartAllAnimations();
    l_pRunners->StartAllAnimations();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    AnimationManager::Update();
    const float l_spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - l_start).count();
    // The object is one unit on per second of animation time.
    EXPECT_GE(l_pWalker->GetPosition()[0], 0.05f);
    EXPECT_LE(l_pWalker->GetPosition()[0], l_spent);
    // One Update hands both groups the same elapsed time, so the positions agree however long the
    // sleep took.
    EXPECT_FLOAT_EQ(l_pRunner->GetPosition()[0], l_pWalker->GetPosition()[0]);
}

TEST_F(AnimationManagerTest, WritesTheGroupCount)
{
    AnimationManager::CreateAnimatedObjectGroup("Walkers");
    AnimationManager::CreateAnimatedObjectGroup("Runners");
    const std::string l_path = PathOf("groups.bin");
    {
        File l_file(l_path, File::eWrite | File::eBinary);
        EXPECT_TRUE(AnimationManager::Write(l_file));
    }
    // The count 2 takes four bytes, lowest first. The length is given because a string made from
    // the bare literal would end at the first zero byte.
    EXPECT_EQ(ReadBytes(l_path), std::string("\x02\x00\x00\x00", 4));

    WriteBytes(l_path, "");
    File l_readOnly(l_path, File::eRead | File::eBinary);
    EXPECT_FALSE(AnimationManager::Write(l_readOnly));
}

namespace
{
struct ReadCase
{
    std::string m_name;
    // The entire content of the file, which may be shorter than a count.
    std::string m_bytes;
    bool m_result;
    // Whether a group with the empty name exists after the read.
    bool m_unnamedGroup;
};

// gtest finds this through the type's namespace and prints the case name instead of raw bytes.
void PrintTo(const ReadCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class AnimationManagerRead : public AnimationManagerTest, public ::testing::WithParamInterface<ReadCase>
{
};
} // namespace

// The groups store nothing but their count, so each one read has the empty name.
TEST_P(AnimationManagerRead, AddsAtMostOneUnnamedGroup)
{
    // Present before the read, so that the last check shows Read keeps existing groups, even when
    // it fails.
    AnimationManager::CreateAnimatedObjectGroup("Walkers");
    File l_file(FileWith(GetParam().m_bytes), File::eRead | File::eBinary);
    EXPECT_EQ(AnimationManager::Read(l_file), GetParam().m_result);
    EXPECT_EQ(AnimationManager::HasElement(""), GetParam().m_unnamedGroup);
    EXPECT_TRUE(AnimationManager::HasElement("Walkers"));
}

// Fewer than four bytes is a failure, while a full count of zero succeeds and adds nothing. With a
// count of two, the second group would need the empty name again, yet Read still returns true. The
// largest count ends the same way.
INSTANTIATE_TEST_SUITE_P(
    AnimationManager, AnimationManagerRead,
    ::testing::Values(ReadCase{"NoCount", "", false, false},
                      ReadCase{"TruncatedCount", std::string("\x02\x00", 2), false, false},
                      ReadCase{"NoGroup", std::string("\x00\x00\x00\x00", 4), true, false},
                      ReadCase{"OneGroup", std::string("\x01\x00\x00\x00", 4), true, true},
                      ReadCase{"TwoGroups", std::string("\x02\x00\x00\x00", 4), true, true},
                      ReadCase{"LargestCount", std::string("\xFF\xFF\xFF\xFF", 4), true, true}),
    [](const ::testing::TestParamInfo<ReadCase>& p_info) { return p_info.param.m_name; });
