/*
 * Checks how elapsed time becomes movement in animations, key frames, moving objects and groups.
 * An animation adds the elapsed time to its own and picks the key frames it reaches; a key frame
 * turns that time into a ratio, and a moving object applies this share of its turn and translation
 * to the object. Movement is added to wherever the object already is, so the expected positions
 * sum up the whole history of a test. Time is passed in as plain numbers, with no clock involved,
 * which lets the tests name exact positions.
 */
#include "AnimationTesting.h"

#include <Velmor3D/scene/AnimatedObjectGroup.h>
#include <Velmor3D/scene/Animation.h>
#include <Velmor3D/scene/KeyFrame.h>
#include <Velmor3D/scene/MovingObject.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace AnimationTesting;
using Velmor::Math::IdentityQuaternion;
using Velmor3D::AnimatedObjectGroup;
using Velmor3D::Animation;
using Velmor3D::KeyFrame;
using Velmor3D::MovingObject;

namespace
{
// The scale given to moving objects; the checks here look at position and rotation only.
const Point3 g_noScale(1.0f, 1.0f, 1.0f);

// An object that two key frames slide: (0, 1) by (1, 0, 0), then (1, 2) by (0, 10, 0), so that where it
// ends tells which key frame was applied at which ratio.
class SlidingAnimation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AddKeyFrame hands back the new key frame to be filled, or null when its start is taken.
        // The second one starts just where the first ends, so time 1 belongs to the border of
        // both.
        m_pFirst = m_animation.AddKeyFrame(0.0f, 1.0f);
        m_pSecond = m_animation.AddKeyFrame(1.0f, 2.0f);
        m_pFirst->AddMovingObject(m_pObject, Point3(1.0f, 0.0f, 0.0f), g_noScale, IdentityQuaternion);
        m_pSecond->AddMovingObject(m_pObject, Point3(0.0f, 10.0f, 0.0f), g_noScale, IdentityQuaternion);
    }

    const Point3& Position() const { return m_pObject->GetPosition(); }

    ObjectPtr m_pObject = LooseObject("Box");
    Animation m_animation{"Slide"};
    // Both are held here as well, so a test can still reach a key frame it removed from the
    // animation.
    Animation::KeyFramePtr m_pFirst;
    Animation::KeyFramePtr m_pSecond;
};

// One run of the sliding animation: its settings, the updates it receives, and where the object
// and the state must end.
struct PlayCase
{
    std::string m_name;
    bool m_looped;
    // Multiplies the elapsed time: 0.75 s at scale 2 reaches time 1.5, halfway through the second
    // key frame.
    float m_scale;
    // Elapsed seconds, one Update call for each, in this order.
    std::vector<float> m_updates;
    Point3 m_position;
    Animation::eSTATE m_state;
};

// Makes gtest name the case in its messages instead of dumping its bytes.
void PrintTo(const PlayCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class AnimationPlay : public SlidingAnimation, public ::testing::WithParamInterface<PlayCase>
{
};
} // namespace

TEST_P(AnimationPlay, AppliesThePassedKeyFramesWholeAndTheCurrentOneInPart)
{
    m_animation.SetLooped(GetParam().m_looped);
    m_animation.SetScale(GetParam().m_scale);
    m_animation.Play();
    for (const float l_elapsed : GetParam().m_updates)
    {
        m_animation.Update(l_elapsed);
    }
    ExpectNear(Position(), GetParam().m_position);
    EXPECT_EQ(m_animation.GetState(), GetParam().m_state);
}

// A single update to 1.5 passes the first key frame, which adds its whole (1, 0, 0), and is
// halfway through the second, which adds (0, 5, 0). Two updates of 0.25 reach the ratios 0.25 and
// 0.5, and both are added, giving 0.75. At exactly 1.0 the first is whole and the second has added
// nothing. After a loop the object is not put back: 0.5 more takes x from 1 to 1.5.
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationPlay,
    ::testing::Values(
        PlayCase{"WithinTheFirst", false, 1.0f, {0.5f}, Point3(0.5f, 0.0f, 0.0f), Animation::ePlaying},
        PlayCase{"AtTheEndOfTheFirst", false, 1.0f, {1.0f}, Point3(1.0f, 0.0f, 0.0f), Animation::ePlaying},
        PlayCase{
            "HalfwayThroughTheSecond", false, 1.0f, {1.5f}, Point3(1.0f, 5.0f, 0.0f), Animation::ePlaying},
        PlayCase{
            "TwiceAsFastAtScaleTwo", false, 2.0f, {0.75f}, Point3(1.0f, 5.0f, 0.0f), Animation::ePlaying},
        // Each update moves on from where the previous one left the object, by the ratio reached.
        PlayCase{
            "UpdatesAccumulate", false, 1.0f, {0.25f, 0.25f}, Point3(0.75f, 0.0f, 0.0f), Animation::ePlaying},
        PlayCase{"PastTheEndStops", false, 1.0f, {2.5f}, Point3(1.0f, 10.0f, 0.0f), Animation::eStopped},
        PlayCase{"StoppedMovesNoFurther",
                 false,
                 1.0f,
                 {2.5f, 0.5f},
                 Point3(1.0f, 10.0f, 0.0f),
                 Animation::eStopped},
        PlayCase{"PastTheEndLoops", true, 1.0f, {2.5f}, Point3(1.0f, 10.0f, 0.0f), Animation::ePlaying},
        // The time beyond the last key frame is dropped: the loop starts again at 0.
        PlayCase{"LoopedGoesOnFromTheFirstAtTimeZero",
                 true,
                 1.0f,
                 {2.5f, 0.5f},
                 Point3(1.5f, 10.0f, 0.0f),
                 Animation::ePlaying}),
    [](const ::testing::TestParamInfo<PlayCase>& p_info) { return p_info.param.m_name; });

TEST_F(SlidingAnimation, PlayedAgainAfterItsEndItStartsFromTheFirstKeyFrameAtTimeZero)
{
    m_animation.Play();
    m_animation.Update(2.5f);
    ASSERT_EQ(m_animation.GetState(), Animation::eStopped);
    m_animation.Play();
    m_animation.Update(0.5f);
    // The first run left the object at (1, 10, 0). The replay adds half of the first key frame to
    // that, since neither the end nor Play moves the object back.
    ExpectNear(Position(), Point3(1.5f, 10.0f, 0.0f));
}

TEST_F(SlidingAnimation, PauseFreezesItAndStopRewindsIt)
{
    m_animation.Play();
    m_animation.Update(0.5f);
    m_animation.Pause();
    // A paused animation ignores the elapsed time, so the object stays where the first update put
    // it.
    m_animation.Update(1.0f);
    ExpectNear(Position(), Point3(0.5f, 0.0f, 0.0f));
    m_animation.Play();
    m_animation.Pause();
    // Stop is called from the pause, so the rewind is checked from that state and not only from
    // playing.
    m_animation.Stop();
    m_animation.Play();
    m_animation.Update(0.25f);
    // From time 0: a ratio of 0.25, not 0.75.
    ExpectNear(Position(), Point3(0.75f, 0.0f, 0.0f));
}

TEST_F(SlidingAnimation, RemovingTheCurrentKeyFrameMakesTheNextOneCurrent)
{
    // Removed before any update, while the first key frame is the current one.
    m_animation.RemoveKeyFrame(0.0f);
    m_animation.Play();
    m_animation.Update(1.5f);
    // Time still starts at 0, so 1.5 is halfway through the remaining key frame (1, 2). An x of 0
    // shows that the removed one was not applied.
    ExpectNear(Position(), Point3(0.0f, 5.0f, 0.0f));
}

TEST_F(SlidingAnimation, RemovingTheCurrentLastKeyFrameEndsThePlay)
{
    m_animation.Play();
    m_animation.Update(1.5f);
    // Time is 1.5 and no key frame follows the removed one, so the next Update has nothing to
    // apply and stops the animation.
    m_animation.RemoveKeyFrame(1.0f);
    m_animation.Update(0.1f);
    ExpectNear(Position(), Point3(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(m_animation.GetState(), Animation::eStopped);
}

TEST_F(SlidingAnimation, RemovingAnotherKeyFrameLeavesTheCurrentOne)
{
    m_animation.Play();
    m_animation.Update(0.5f);
    m_animation.RemoveKeyFrame(1.0f);
    // No key frame starts at 7, and the call changes nothing.
    m_animation.RemoveKeyFrame(7.0f);
    m_animation.Update(1.0f);
    // The first update added 0.5. The second reaches time 1.5, past the end of the key frame left,
    // which adds its whole 1 and makes 1.5.
    ExpectNear(Position(), Point3(1.5f, 0.0f, 0.0f));
    // It stops at the end of the last remaining key frame, at time 1, although GetLength still
    // gives 2.
    EXPECT_EQ(m_animation.GetState(), Animation::eStopped);
    EXPECT_FLOAT_EQ(m_animation.GetLength(), 2.0f) << "the length is the latest end ever added";
}

TEST_F(SlidingAnimation, AKeyFrameOfNoLengthIsAppliedWhole)
{
    // Start and end are equal, so elapsed time over duration would be a division by zero. The
    // whole movement is expected instead.
    const Animation::KeyFramePtr l_pInstant = m_animation.AddKeyFrame(2.0f, 2.0f);
    l_pInstant->AddMovingObject(m_pObject, Point3(0.0f, 0.0f, 3.0f), g_noScale, IdentityQuaternion);
    m_animation.Play();
    m_animation.Update(2.5f);
    ExpectNear(Position(), Point3(1.0f, 10.0f, 3.0f));

    KeyFrame l_alone(4.0f, 4.0f);
    l_alone.AddMovingObject(m_pObject, Point3(0.0f, 0.0f, 1.0f), g_noScale, IdentityQuaternion);
    // The same rule without an animation around it: at its only instant the key frame adds all of
    // its 1 to the z of 3.
    l_alone.Update(4.0f, 1.0f);
    ExpectNear(Position(), Point3(1.0f, 10.0f, 4.0f));
}

TEST(Animation, AKeyFrameStartingWhereAnotherStartsIsRefused)
{
    Animation l_animation("Walk");
    EXPECT_FLOAT_EQ(l_animation.GetLength(), 0.0f);
    EXPECT_FALSE(l_animation.AddKeyFrame(0.0f, 2.0f).null());
    // The refused key frame must not touch the length either, which stays 2 and does not become 3.
    EXPECT_TRUE(l_animation.AddKeyFrame(0.0f, 3.0f).null());
    EXPECT_FLOAT_EQ(l_animation.GetLength(), 2.0f);
    EXPECT_FALSE(l_animation.AddKeyFrame(3.0f, 5.0f).null());
    // Only equal starts clash: (1, 4) overlaps both others and is accepted. It ends before 5, so
    // the length stays.
    EXPECT_FALSE(l_animation.AddKeyFrame(1.0f, 4.0f).null());
    EXPECT_FLOAT_EQ(l_animation.GetLength(), 5.0f);
}

TEST(Animation, WithoutKeyFramesItPlaysWithoutMovingAnything)
{
    // Looping is the delicate case, as there is no first key frame to go back to and Update must
    // still return.
    for (const bool l_looped : {false, true})
    {
        Animation l_animation("Empty");
        l_animation.SetLooped(l_looped);
        l_animation.Play();
        l_animation.Update(1.0f);
        l_animation.Update(1.0f);
        EXPECT_EQ(l_animation.GetState(), l_looped ? Animation::ePlaying : Animation::eStopped)
            << (l_looped ? "looped" : "not looped");
    }
}

namespace
{
using Action = void (Animation::*)();

// A sequence of calls on a fresh animation and the state it must end in.
struct StateCase
{
    std::string m_name;
    // Member functions of Animation, called in this order; an empty list checks the initial state.
    std::vector<Action> m_actions;
    Animation::eSTATE m_state;
};

void PrintTo(const StateCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class AnimationState : public ::testing::TestWithParam<StateCase>
{
};
} // namespace

TEST_P(AnimationState, FollowsPlayPauseAndStop)
{
    Animation l_animation("Walk");
    l_animation.AddKeyFrame(0.0f, 1.0f);
    // No Update runs in between, so the state comes from these calls alone.
    for (const Action l_action : GetParam().m_actions)
    {
        (l_animation.*l_action)();
    }
    EXPECT_EQ(l_animation.GetState(), GetParam().m_state);
}

// Pause acts only on a playing animation, while Stop ends in the stopped state from each of the
// three.
INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationState,
    ::testing::Values(
        StateCase{"StartsStopped", {}, Animation::eStopped},
        StateCase{"PauseLeavesAStoppedOneStopped", {&Animation::Pause}, Animation::eStopped},
        StateCase{"StopLeavesAStoppedOneStopped", {&Animation::Stop}, Animation::eStopped},
        StateCase{"Plays", {&Animation::Play}, Animation::ePlaying},
        StateCase{"PausesWhenPlaying", {&Animation::Play, &Animation::Pause}, Animation::ePaused},
        StateCase{"PlaysOnFromAPause",
                  {&Animation::Play, &Animation::Pause, &Animation::Play},
                  Animation::ePlaying},
        StateCase{
            "StopsFromAPause", {&Animation::Play, &Animation::Pause, &Animation::Stop}, Animation::eStopped},
        StateCase{"StopsWhenPlaying", {&Animation::Play, &Animation::Stop}, Animation::eStopped}),
    [](const ::testing::TestParamInfo<StateCase>& p_info) { return p_info.param.m_name; });

namespace
{
// An object at (1, 2, 3), turned by 30 degrees about x, moved by a rotation of 90 degrees about z and a
// translation of (2, 0, 4).
struct MoveCase
{
    std::string m_name;
    // The share of the movement to apply: 0 is none, 1 the whole.
    float m_ratio;
    float m_weight;
    // The orientation and position expected after one update, not the ones it starts from.
    Quaternion m_orientation;
    Point3 m_position;
};

void PrintTo(const MoveCase& p_case, std::ostream* p_stream)
{
    *p_stream << p_case.m_name;
}

class MovingObjectUpdate : public ::testing::TestWithParam<MoveCase>
{
};
} // namespace

TEST_P(MovingObjectUpdate, TurnsAndTranslatesTheObjectByTheRatio)
{
    const ObjectPtr l_pObject = LooseObject("Box");
    // A start other than the identity, so that composing the turn on the wrong side would give
    // another rotation.
    l_pObject->SetOrientation(TurnAboutX(30.0f));
    l_pObject->SetPosition(Point3(1.0f, 2.0f, 3.0f));
    MovingObject l_moving(l_pObject, Point3(2.0f, 0.0f, 4.0f), g_noScale, TurnAboutZ(90.0f));
    l_moving.Update(GetParam().m_ratio, GetParam().m_weight);
    ExpectSameRotation(l_pObject->GetOrientation(), GetParam().m_orientation);
    ExpectNear(l_pObject->GetPosition(), GetParam().m_position);
}

// Half the movement is a turn of 45 degrees and a translation of (1, 0, 2), from (1, 2, 3) to (2,
// 2, 5). The translation is added as given, not turned by the object's orientation. A weight of -3
// ends in the same rotation as a weight of 1, compared without regard to the quaternion's sign. A
// weight of zero leaves out the turn but keeps the translation.
INSTANTIATE_TEST_SUITE_P(MovingObject, MovingObjectUpdate,
                         ::testing::Values(
                             // The turn composes on the right of the object's own orientation.
                             MoveCase{"WholeAtRatioOne", 1.0f, 1.0f, TurnAboutX(30.0f) * TurnAboutZ(90.0f),
                                      Point3(3.0f, 2.0f, 7.0f)},
                             MoveCase{"NothingAtRatioZero", 0.0f, 1.0f, TurnAboutX(30.0f),
                                      Point3(1.0f, 2.0f, 3.0f)},
                             MoveCase{"HalfAtRatioHalf", 0.5f, 1.0f, TurnAboutX(30.0f) * TurnAboutZ(45.0f),
                                      Point3(2.0f, 2.0f, 5.0f)},
                             MoveCase{"OnlyTheSignOfTheWeightCounts", 1.0f, -3.0f,
                                      TurnAboutX(30.0f) * TurnAboutZ(90.0f), Point3(3.0f, 2.0f, 7.0f)},
                             MoveCase{"AWeightOfZeroKeepsTheOrientation", 1.0f, 0.0f, TurnAboutX(30.0f),
                                      Point3(3.0f, 2.0f, 7.0f)}),
                         [](const ::testing::TestParamInfo<MoveCase>& p_info)
                         { return p_info.param.m_name; });

TEST(MovingObject, MadeEmptyItMovesWhatItIsGivenLater)
{
    MovingObject l_moving;
    // There is no object yet, and Update must simply return.
    l_moving.Update(1.0f, 1.0f);
    const ObjectPtr l_pObject = LooseObject("Box");
    l_moving.SetObject(l_pObject);
    l_moving.Update(1.0f, 1.0f);
    // The defaults are a zero translation and no turn, so even a full update leaves the new object
    // as it was.
    ExpectNear(l_pObject->GetPosition(), Point3(0.0f, 0.0f, 0.0f));
    ExpectSameRotation(l_pObject->GetOrientation(), IdentityQuaternion);
    l_moving.SetTranslate(Point3(1.0f, 0.0f, 0.0f));
    l_moving.SetRotate(TurnAboutZ(90.0f));
    l_moving.Update(1.0f, 1.0f);
    EXPECT_EQ(l_moving.GetObject(), l_pObject);
    ExpectNear(l_pObject->GetPosition(), Point3(1.0f, 0.0f, 0.0f));
    ExpectSameRotation(l_pObject->GetOrientation(), TurnAboutZ(90.0f));
}

TEST(KeyFrame, MovesEachObjectNameOnce)
{
    const ObjectPtr l_pFirst = LooseObject("Box");
    // Another object with the same name: the key frame goes by the name and not by the pointer.
    const ObjectPtr l_pNamesake = LooseObject("Box");
    KeyFrame l_keyFrame(0.0f, 2.0f);
    l_keyFrame.AddMovingObject(l_pFirst, Point3(2.0f, 0.0f, 0.0f), g_noScale, IdentityQuaternion);
    l_keyFrame.AddMovingObject(l_pNamesake, Point3(0.0f, 2.0f, 0.0f), g_noScale, IdentityQuaternion);
    l_keyFrame.AddMovingObject(ObjectPtr(), Point3(0.0f, 2.0f, 0.0f), g_noScale, IdentityQuaternion);
    // Time 1 is halfway through (0, 2), so the first object moves by half of 2. The namesake would
    // be at (0, 1, 0) had it been accepted, and the null object is passed over.
    l_keyFrame.Update(1.0f, 1.0f);
    ExpectNear(l_pFirst->GetPosition(), Point3(1.0f, 0.0f, 0.0f));
    ExpectNear(l_pNamesake->GetPosition(), Point3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(l_keyFrame.GetTo(), 2.0f);

    l_keyFrame.RemoveMovingObject("Box");
    l_keyFrame.RemoveMovingObject("Absent");
    // Were the object still listed, this update would add the whole 2 and take x to 3.
    l_keyFrame.Update(2.0f, 1.0f);
    ExpectNear(l_pFirst->GetPosition(), Point3(1.0f, 0.0f, 0.0f));
}

namespace
{
// A group whose two animations each slide one object along x by 1 over (0, 1).
class AnimatedGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* l_name : {"Walk", "Run"})
        {
            Velmor::Templates::SharedPtr<Animation> l_pAnimation(new Animation(l_name));
            // The names become "Walker" and "Runer"; AddsAnObjectOncePerName relies on the first.
            // The objects are not added to the group here, only to the key frames.
            const ObjectPtr l_pObject = LooseObject(std::string(l_name) + "er");
            l_pAnimation->AddKeyFrame(0.0f, 1.0f)
                ->AddMovingObject(l_pObject, Point3(1.0f, 0.0f, 0.0f), g_noScale, IdentityQuaternion);
            m_group.AddAnimation(l_pAnimation);
            // The same animation the group holds, so a test can read the state that the group's
            // calls set.
            m_animations.push_back(l_pAnimation);
            m_objects.push_back(l_pObject);
        }
    }

    // The indices follow the order of the names in SetUp.
    Animation& Walk() { return *m_animations[0]; }
    Animation& Run() { return *m_animations[1]; }

    AnimatedObjectGroup m_group{"Walkers"};
    std::vector<Velmor::Templates::SharedPtr<Animation>> m_animations;
    std::vector<ObjectPtr> m_objects;
};
} // namespace

TEST_F(AnimatedGroup, StartsPausesAndStopsItsAnimationsByNameOrAll)
{
    EXPECT_EQ(m_group.GetName(), "Walkers");
    m_group.StartAnimation("Walk");
    // The group has no such animation and ignores the call.
    m_group.StartAnimation("Absent");
    EXPECT_EQ(Walk().GetState(), Animation::ePlaying);
    // Starting by name leaves the other animation alone.
    EXPECT_EQ(Run().GetState(), Animation::eStopped);
    m_group.PauseAnimation("Walk");
    EXPECT_EQ(Walk().GetState(), Animation::ePaused);
    m_group.StopAnimation("Walk");
    EXPECT_EQ(Walk().GetState(), Animation::eStopped);

    m_group.StartAllAnimations();
    EXPECT_EQ(Walk().GetState(), Animation::ePlaying);
    EXPECT_EQ(Run().GetState(), Animation::ePlaying);
    m_group.PauseAllAnimations();
    EXPECT_EQ(Walk().GetState(), Animation::ePaused);
    EXPECT_EQ(Run().GetState(), Animation::ePaused);
    m_group.StopAllAnimations();
    EXPECT_EQ(Walk().GetState(), Animation::eStopped);
    EXPECT_EQ(Run().GetState(), Animation::eStopped);
}

TEST_F(AnimatedGroup, UpdateAdvancesEveryAnimation)
{
    m_group.StartAllAnimations();
    // Each animation gets the full 0.5, not a share of it. The objects move although they were
    // never added to the group, because the key frames hold them.
    m_group.Update(0.5f);
    ExpectNear(m_objects[0]->GetPosition(), Point3(0.5f, 0.0f, 0.0f));
    ExpectNear(m_objects[1]->GetPosition(), Point3(0.5f, 0.0f, 0.0f));
}

TEST_F(AnimatedGroup, KeepsTheFirstAnimationOfAName)
{
    Velmor::Templates::SharedPtr<Animation> l_pNamesake(new Animation("Walk"));
    m_group.AddAnimation(l_pNamesake);
    // A null animation is ignored, like the namesake before it.
    m_group.AddAnimation(Velmor::Templates::SharedPtr<Animation>());
    m_group.StartAnimation("Walk");
    EXPECT_EQ(Walk().GetState(), Animation::ePlaying);
    // The name still leads to the first animation, so the namesake was never started.
    EXPECT_EQ(l_pNamesake->GetState(), Animation::eStopped);
}

TEST_F(AnimatedGroup, AddsAnObjectOncePerName)
{
    const AnimatedObjectGroup::AnimatedObjectPtr l_pAdded = m_group.AddObject(m_objects[0]);
    ASSERT_FALSE(l_pAdded.null());
    EXPECT_EQ(l_pAdded->GetObject(), m_objects[0]);
    // The added object comes with the group's animations, keyed by name: "Walk" and "Run".
    EXPECT_EQ(l_pAdded->GetAnimations().size(), 2u);
    EXPECT_EQ(l_pAdded->GetAnimations().at("Walk"), m_animations[0]);
    // A different object, refused with null because "Walker" is taken by m_objects[0].
    EXPECT_TRUE(m_group.AddObject(LooseObject("Walker")).null());
    EXPECT_TRUE(m_group.AddObject(ObjectPtr()).null());
    EXPECT_FALSE(m_group.AddObject(m_objects[1]).null());
}
