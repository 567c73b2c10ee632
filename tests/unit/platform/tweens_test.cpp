/*
 * Drives the tween engine by hand, one frame at a time, and checks the values it writes into
 * interface nodes. A tween is created with a target, an end value and a duration, reads its start
 * value in the first advance after that, and moves with the following ones. That is why many tests
 * call step(0.0f) before a step that takes time. The later tests cover what happens when tweens
 * compete for one value, are stopped or completed early, or can be handed to the host as a motion
 * so that frames may pause.
 */
#include "platform/tweens.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"

namespace tobrel {
namespace {

TEST(Tweens, EasingCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Times outside 0 to 1 are held at the ends. Out-quad at 0.5 gives 1 - 0.5 * 0.5 = 0.75;
    // in-quint gives 0.5 to the fifth power, 1/32.
    const Case cases[] = {
        {Ease::OutQuad, 0.0f, 0.0f}, {Ease::OutQuad, 0.5f, 0.75f}, {Ease::OutQuad, 1.0f, 1.0f},
        {Ease::OutQuad, 1.5f, 1.0f}, {Ease::OutQuad, -1.0f, 0.0f}, {Ease::InQuint, 0.5f, 1.0f / 32.0f},
        {Ease::InQuint, 1.0f, 1.0f}, {Ease::InQuint, 2.0f, 1.0f},  {Ease::InQuint, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(applyEase(c.ease, c.t), c.expected) << "t " << c.t;
    }
}

class TweensTest : public ::testing::Test {
protected:
    Tweens tweens;
    OpacityGroup group{"hudGroup"};
    Label label{"modeLabel"};
    Node node{"modeButton"};
    int completions = 0;
    float now = 0.0f;  // the clock

    // One frame of `dt` seconds.
    void step(float dt) {
        // The clock moves first, so advance sees the time at the end of the frame; motions take
        // their start time from it.
        now += dt;
        tweens.advance(dt, now);
    }
};

// The frame in which a tween is created does not count towards its duration: it takes its
// start value there, and the clock's later frames move it.
TEST_F(TweensTest, FadeFollowsTheDefaultEasingAndEndsExactlyOnTargetAtItsDuration) {
    auto fade = tweens.fade(group, 0.0f, 1.0f);
    fade->onComplete([this] { ++completions; });
    // A quarter of a second passes here without effect, because this is the frame that takes the
    // start value.
    step(0.25f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);  // half-way through, out-quad has covered 3/4
    EXPECT_EQ(completions, 0);
    step(0.5f);
    // Compared exactly: the last frame has to set the target itself, not a rounded result of the
    // curve.
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fade->isPlaying());
    EXPECT_TRUE(tweens.empty());
    // A finished tween must not report its end a second time.
    step(0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, QuinticEaseInHoldsNearTheStartValue) {
    tweens.fade(label, 0.0f, 1.0f, Ease::InQuint);
    step(0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(label.alpha(), 1.0f - 1.0f / 32.0f);
    step(0.5f);
    EXPECT_EQ(label.alpha(), 0.0f);
}

TEST_F(TweensTest, TakesItsStartValueWhenItFirstAdvances) {
    tweens.fade(group, 0.0f, 1.0f);
    // Set after the fade was created but before its first frame, so the fade starts from 0.5.
    // Halfway through, a quarter of that is left: 0.125.
    group.setAlpha(0.5f);
    step(0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.5f * 0.25f);
}

TEST_F(TweensTest, ALaterFadeOfTheSameGroupContinuesFromWhereTheEarlierStandsAndDecidesTheEnd) {
    tweens.fade(group, 0.0f, 1.0f);  // dim
    step(0.0f);
    step(0.5f);
    ASSERT_FLOAT_EQ(group.alpha(), 0.25f);
    tweens.fade(group, 1.0f, 1.0f);  // wake half a second later
    step(0.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    step(0.5f);
    // The second fade has 0.75 left to cover from 0.25, and three quarters of that brings it to
    // 0.8125.
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f + 0.75f * 0.75f);
    step(0.5f);
    EXPECT_EQ(group.alpha(), 1.0f);
    step(1.0f);
    EXPECT_EQ(group.alpha(), 1.0f);
}

TEST_F(TweensTest, AShorterLaterFadeIsNotUndoneByTheEarlierOne) {
    auto slow = tweens.fade(group, 0.0f, 2.0f);
    slow->onComplete([this] { ++completions; });
    step(0.0f);
    step(0.5f);
    tweens.fade(group, 1.0f, 0.25f);
    // The eight frames last 2 s, which together with the 0.5 s before runs beyond the slow fade's
    // own end. If it were still writing, it would pull the alpha back to 0.
    for (int i = 0; i < 8; ++i) step(0.25f);
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_FALSE(slow->isPlaying());
    EXPECT_EQ(completions, 0) << "a fade that was taken over does not report an end";
    EXPECT_TRUE(tweens.empty());
}

TEST_F(TweensTest, ASequenceKeepsItsOtherPartsWhenOneOfItsValuesIsTakenOver) {
    auto seq = tweens.sequence();
    joinMoveLocalY(*seq, node, 100.0f, 1.0f);
    joinFade(*seq, group, 0.0f, 1.0f);
    seq->onComplete([this] { ++completions; });
    step(0.0f);
    step(0.5f);
    // Takes only the alpha away from the sequence; the move goes on to its end at 1 s.
    tweens.fade(group, 1.0f, 0.25f);
    step(0.0f);
    step(0.25f);
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_EQ(completions, 0);
    step(0.25f);
    EXPECT_EQ(node.localPosition().y, 100.0f);
    EXPECT_EQ(group.alpha(), 1.0f);
    // Losing one part does not silence the sequence: it still reports once, when its time is up.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, SequencePartsRunTogetherAndTheSequenceEndsWithItsLongestPart) {
    node.setLocalPosition({30.0f, 10.0f});
    auto seq = tweens.sequence();
    joinMoveLocalY(*seq, node, 110.0f, 0.5f);
    joinFade(*seq, group, 0.0f, 1.0f);
    seq->onComplete([this] { ++completions; });
    step(0.0f);
    step(0.25f);
    // The move lasts 0.5 s and is halfway, at 85. The fade lasts 1 s and is only a quarter
    // through, where out-quad has covered 0.25 * 1.75 = 0.4375.
    EXPECT_FLOAT_EQ(node.localPosition().y, 10.0f + 100.0f * 0.75f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f - (0.25f * 1.75f));
    step(0.25f);
    EXPECT_EQ(node.localPosition(), (Vec2{30.0f, 110.0f})) << "the move keeps x";
    // The shorter part has arrived, but the sequence waits for the fade.
    EXPECT_EQ(completions, 0);
    step(0.5f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, StopLeavesTheValueWhereItStandsWithoutCompletion) {
    auto fade = tweens.fade(group, 0.0f, 1.0f);
    fade->onComplete([this] { ++completions; });
    step(0.0f);
    step(0.5f);
    fade->stop();
    step(1.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.empty());
    fade->complete();
    EXPECT_FLOAT_EQ(group.alpha(), 0.25f) << "a stopped tween cannot be completed any more";
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, CompleteJumpsEveryPartToItsEndAndReportsOnce) {
    auto seq = tweens.sequence();
    joinMoveLocalY(*seq, node, -40.0f, 0.3f);
    joinFade(*seq, group, 0.0f, 0.3f);
    seq->onComplete([this] { ++completions; });
    step(0.0f);
    step(0.1f);
    seq->complete();
    EXPECT_EQ(node.localPosition().y, -40.0f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
    seq->complete();
    // Neither a second complete() nor another frame may call the callback again.
    step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweens.empty());
}

TEST_F(TweensTest, ATweenStartedByACompletionCallbackFirstMovesInTheNextFrame) {
    group.setAlpha(0.0f);
    tweens.fade(group, 1.0f, 0.25f)->onComplete([this] {
        ++completions;
        // Created while advance is still running, and on the same group whose fade is just ending.
        tweens.fade(group, 0.0f, 0.25f);
    });
    step(0.0f);
    step(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(group.alpha(), 1.0f);
    step(0.25f);
    EXPECT_EQ(group.alpha(), 1.0f) << "the new fade takes its start value in this frame";
    step(0.25f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_TRUE(tweens.empty());
}

TEST_F(TweensTest, AZeroDurationJumpsToTheEndOnItsFirstFrame) {
    tweens.fade(group, 0.0f, 0.0f)->onComplete([this] { ++completions; });
    // The one case where the first frame also finishes the tween: with no length, there is nothing
    // left for a later frame.
    step(0.0f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tweens.empty());
}

TEST_F(TweensTest, SliderValueMovesThroughTheSlidersNotification) {
    Slider slider{"unlockSlider"};
    slider.setValue(1.0f);
    float notified = -1.0f;
    // Listeners hear each value the tween sets, so code that follows the slider needs no separate
    // signal.
    slider.onValueChanged.push_back([&](float v) { notified = v; });
    tweens.sliderValue(slider, slider.minValue(), 0.5f);
    step(0.0f);
    step(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_FLOAT_EQ(notified, 0.25f);
    step(0.25f);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(notified, 0.0f);
}

// A group's fade is handed to the host as a motion from the frame it starts in: the host plays
// it, so no frame is needed until the host wakes a little before its end; the frames, when they
// run, set the very values the motion gives. At its end, or when stopped or taken over, the
// motion goes.
TEST_F(TweensTest, AGroupsFadePlaysAsAMotionThatNeedsNoFrameUntilItsEnd) {
    // A clock that does not start at 0 shows that the motion's start is a clock time, here 10.25,
    // and not time since creation.
    now = 10.0f;
    group.setAlpha(0.8f);
    auto fade = tweens.fade(group, 0.0f, 1.0f);
    EXPECT_TRUE(tweens.needsFrames()) << "it takes its start value in a frame";
    step(0.25f);
    ASSERT_TRUE(group.alphaMotion().has_value());
    EXPECT_EQ(*group.alphaMotion(), (Motion{0.8f, 0.0f, 0.0f, 1.0f, 1.0f, 10.25f, MotionCurve::OutQuad}));
    EXPECT_FALSE(tweens.needsFrames());
    ASSERT_TRUE(tweens.wakeTime().has_value());
    // The wake comes ahead of the end at 11.25 by the margin, so that frames are running again
    // when the final value is due.
    EXPECT_FLOAT_EQ(*tweens.wakeTime(), 11.25f - Tweens::MOTION_END_MARGIN);
    // valueAt takes the share of the duration; with a fade of 1 s that equals the seconds since
    // its start.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        step(0.25f);
        EXPECT_NEAR(group.alpha(), group.alphaMotion()->valueAt(t), 1e-6f) << t;
    }
    step(0.25f);
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_FALSE(group.alphaMotion().has_value());
    EXPECT_FALSE(tweens.wakeTime().has_value());

    tweens.fade(group, 1.0f, 1.0f);
    step(0.1f);
    ASSERT_TRUE(group.alphaMotion().has_value());
    tweens.fade(group, 0.0f, 0.5f);  // taken over: the later fade's motion shows
    step(0.1f);
    ASSERT_TRUE(group.alphaMotion().has_value());
    EXPECT_EQ(group.alphaMotion()->seconds, 0.5f);
    // The motion's low is the value at the start of its course, even though this fade goes down
    // from there.
    EXPECT_EQ(group.alphaMotion()->low, group.alpha());
    EXPECT_FLOAT_EQ(*tweens.wakeTime(), now + 0.5f - Tweens::MOTION_END_MARGIN);
    fade = tweens.fade(group, 1.0f, 1.0f);
    step(0.1f);
    fade->stop();
    EXPECT_FALSE(group.alphaMotion().has_value()) << "stopped";
    EXPECT_FALSE(tweens.wakeTime().has_value());
}

// What the host cannot play needs the frames: another easing, a label's fade, a move, a fade
// of no length; a sequence needs them while any of its parts does.
TEST_F(TweensTest, WhatTheHostCannotPlayNeedsTheFrames) {
    // Every case lasts 1 s, so the same steps fit them all. In the last one the fade alone could
    // go to the host, but the move beside it keeps the frames running.
    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"quintic ease", [&] { tweens.fade(group, 0.0f, 1.0f, Ease::InQuint); }},
        {"a label", [&] { tweens.fade(label, 0.0f, 1.0f); }},
        {"a move", [&] { tweens.moveLocalY(node, 50.0f, 1.0f); }},
        {"a move with a fade",
         [&] {
             auto seq = tweens.sequence();
             joinMoveLocalY(*seq, node, 50.0f, 1.0f);
             joinFade(*seq, group, 0.0f, 1.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        step(0.0f);
        step(0.5f);
        EXPECT_TRUE(tweens.needsFrames());
        // Brings the total to 1.25 s, past every end, so the next case starts with no tweens left
        // over.
        for (int i = 0; i < 3; ++i) step(0.25f);
        EXPECT_TRUE(tweens.empty());
        EXPECT_FALSE(tweens.needsFrames());
        // The fades leave the group at 0; without this a later fade to 0 would have no way to go.
        group.setAlpha(1.0f);
    }
}

}  // namespace
}  // namespace tobrel
