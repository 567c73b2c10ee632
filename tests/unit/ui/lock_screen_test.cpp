/*
 * Checks the lock screen that covers a running session and the slider that opens it again. The
 * fixture starts a session first, because the lock control accepts input only while one runs.
 * Locking dims the interface and keeps swipes from changing the settings, while the session timer
 * goes on. Dragging the slider to its end unlocks, and letting go earlier sends the handle back.
 * The tests use the frequency as a probe: a swipe that gets through moves it by 0.25 from 5.5.
 */
#include "ui/lock_screen.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/info_panel_controller.hpp"
#include "ui/unlock_slider.hpp"

namespace tobrel {
namespace {

class LockScreenTest : public test::SimFixture {
protected:
    void SetUp() override {
        launch();
        sim().tap("startBttn");
        sim().frame();
    }

    bool lockScreenShown() { return widget<Node>("lockScreen").shown(); }
    Slider& unlockSlider() { return widget<Slider>("unlockSlider"); }
    bool lockUsable() { return widget<Button>("lockButton").acceptsInput(); }
    void lock() {
        sim().tap("lockButton");
        sim().frame();
    }
    // A finger on the unlock slider that drags it to `value`.
    void dragSliderTo(float value) {
        // The finger stays down after the drag, so each test decides when, or whether, the slider
        // hears of the release.
        sim().scene().pointerDown("unlockSlider");
        sim().setSlider("unlockSlider", value);
    }
    void release() { sim().scene().pointerUp("unlockSlider"); }
};

// The start button also pauses, so the control is tried in three states: running, paused and
// stopped.
TEST_F(LockScreenTest, TheLockControlIsUsableOnlyDuringARun) {
    EXPECT_TRUE(lockUsable());
    sim().tap("startBttn");  // pause
    EXPECT_FALSE(lockUsable());
    sim().tap("lockButton");
    EXPECT_FALSE(lockScreenShown());
    sim().tap("stopBttn");
    EXPECT_FALSE(lockUsable());
}

TEST_F(LockScreenTest, LockingCoversTheScreenAndKeepsTouchesAway) {
    EXPECT_FALSE(lockScreenShown());
    lock();
    EXPECT_TRUE(lockScreenShown());
    EXPECT_TRUE(app().screenLocked());
    EXPECT_TRUE(app().uiDimmed());
    EXPECT_FALSE(lockUsable());
    EXPECT_EQ(unlockSlider().value(), unlockSlider().minValue());

    // Neither a swipe nor a touch reaches the interface; the session goes on.
    const float elapsed = app().sessionTotalElapsedTime();
    flick(0.0f, 0.25f);
    flick(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f);
    EXPECT_EQ(settings().Duration(), 300);
    EXPECT_TRUE(app().uiDimmed());
    sim().advance(1.0);
    // One second passes under the lock; the margin of 0.1 s leaves room for frame steps.
    EXPECT_GT(app().sessionTotalElapsedTime(), elapsed + 0.9f);
    EXPECT_EQ(app().timerState(), TimerState::Running);
}

TEST_F(LockScreenTest, ASlideToTheEndUnlocks) {
    lock();
    dragSliderTo(1.0f);
    EXPECT_FALSE(lockScreenShown());
    EXPECT_FALSE(app().screenLocked());
    EXPECT_FALSE(app().uiDimmed());
    EXPECT_TRUE(lockUsable());
    // The slider is back at its minimum as soon as it unlocks, before the finger lifts.
    EXPECT_EQ(unlockSlider().value(), unlockSlider().minValue());
    release();
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
    // Locked again, the slider starts from its minimum.
    lock();
    EXPECT_TRUE(lockScreenShown());
    EXPECT_EQ(unlockSlider().value(), unlockSlider().minValue());
}

// The finger that unlocked is still on the screen, so its further movement must not count as a
// swipe. The next touch must count again, even when the slider never hears of the release.
TEST_F(LockScreenTest, TheUnlockingFingerNeverStartsASwipe) {
    for (bool releaseReachesTheSlider : {true, false}) {
        lock();
        dragSliderTo(1.0f);
        ASSERT_FALSE(app().screenLocked());
        // The finger goes on across the screen, fast, before it lifts.
        flick(0.0f, 0.25f);
        EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f) << releaseReachesTheSlider;
        if (releaseReachesTheSlider) release();
        sim().frame();
        flick(0.0f, -0.25f);
        EXPECT_FLOAT_EQ(settings().Frequency(), 5.25f) << releaseReachesTheSlider;
        // Puts the frequency back to 5.5 after the swipe down to 5.25, so that the second pass
        // starts from the same value.
        settings().setFrequency(5.5f);
    }
}

// Two things hold swipes back here, the unlocking finger and the open panel. Lifting the finger
// ends only the first, so the frequency moves to 5.75 only after the panel closes.
TEST_F(LockScreenTest, UnlockingOverAnOpenTextPanelLeavesSwipesHeldUntilItCloses) {
    component<InfoPanelController>().openHelpPage("TargetMode");
    lock();
    dragSliderTo(1.0f);
    release();
    ASSERT_FALSE(app().screenLocked());
    sim().frame();
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f) << "a swipe under the panel";
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
}

TEST_F(LockScreenTest, AReleaseShortOfTheEndSlidesTheHandleBack) {
    lock();
    // Just short of the end at 1.0, so nearly there does not unlock.
    dragSliderTo(0.99f);
    release();
    EXPECT_TRUE(lockScreenShown());
    EXPECT_TRUE(app().screenLocked());
    // 0.25 s at 60 frames per second: still on its way after 14 frames, home after 16.
    sim().frames(14);
    EXPECT_GT(unlockSlider().value(), unlockSlider().minValue());
    EXPECT_LT(unlockSlider().value(), 0.99f);
    sim().frames(2);
    EXPECT_EQ(unlockSlider().value(), unlockSlider().minValue());
    EXPECT_TRUE(lockScreenShown());
    EXPECT_TRUE(app().screenLocked());
    EXPECT_FALSE(lockUsable());
    // Swipes are allowed again, but ignored while locked.
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f);
}

TEST_F(LockScreenTest, ASessionThatEndsWhileLockedStillCompletes) {
    settings().setDuration(2);
    lock();
    // A little past the two seconds set above, so the session ends under the lock. It must
    // complete exactly once.
    sim().advance(2.1);
    EXPECT_EQ(app().timerState(), TimerState::Completed);
    EXPECT_EQ(sim().completedEvents(), 1);
    EXPECT_TRUE(widget<Button>("stopBttn").interactable());
    EXPECT_TRUE(widget<Button>("shareBttn").interactable());
    dragSliderTo(1.0f);
    // Unlocked after the end: the lock control stays unusable.
    EXPECT_FALSE(lockScreenShown());
    EXPECT_FALSE(lockUsable());
}

TEST_F(LockScreenTest, UnlockingAPausedSessionLeavesTheLockControlUnusable) {
    lock();
    // Going to the background pauses the session, and coming back does not resume it. Unlocking
    // therefore finds no run, and the lock control stays unusable.
    sim().setBackground(true);
    sim().setBackground(false);
    ASSERT_EQ(app().timerState(), TimerState::Paused);
    dragSliderTo(1.0f);
    EXPECT_FALSE(app().screenLocked());
    EXPECT_FALSE(lockUsable());
}

}  // namespace
}  // namespace tobrel
