/*
 * Drives the simulated app with touch reports and key steps, then checks which setting changes, by
 * how much and in which frame. Each move is weighed by its speed and added to the travel of its
 * touch; enough travel makes a step, and the axis of the first step holds until the touch ends. A
 * step changes the settings, which reach the breather and the session timer with the frame, and it
 * can pause or complete a session. Tests that loop over cases on the app call launchFresh for
 * each, since settings and recognizer state would otherwise carry over.
 */
#include "input/swipe_recognizer.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/settings_properties.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

// Seconds between two reports, and also what a running session gains in one sim().frame(), as the
// resuming test below checks.
constexpr float FRAME = 1.0f / 60.0f;
// Screen size in pixels. The tests speak in fractions of it: 0.25 across is 270 px, 0.25 up is 480
// px.
constexpr float W = 1080.0f;
constexpr float H = 1920.0f;

// Reads every listed property in list order, so two snapshots compare value by value, and a step
// that also touched some other setting would show up.
std::vector<SettingValue> snapshot(const UserSettings& s) {
    std::vector<SettingValue> values;
    for (const auto& p : settingProperties()) values.push_back(p.get(s));
    return values;
}

// Launches the app before each test. The helpers send single reports where a test has to look at
// the state between the frames of a swipe; flick and drag serve where only the result counts.
class SwipeTest : public SimFixture {
protected:
    void SetUp() override { launch(); }

    // One frame in which the touch list holds `fingers` touches at (x, y), in screen
    // fractions, having moved by (dx, dy) in `dt` seconds.
    void report(TouchPhase phase, float x, float y, float dx = 0.0f, float dy = 0.0f, float dt = FRAME,
                int fingers = 1) {
        // Further fingers sit 0.08 of the width to the right of the one before, each with its own
        // id, and all share the same move, time and phase.
        std::vector<Touch> touches;
        for (int f = 0; f < fingers; ++f) {
            touches.push_back(
                {f, {(x + 0.08f * static_cast<float>(f)) * W, y * H}, {dx * W, dy * H}, dt, phase});
        }
        // The touches belong to the next frame only, so that frame has already handled them when
        // this returns.
        sim().touchNextFrame(std::move(touches));
        sim().frame();
    }
    void pressStart() { ASSERT_TRUE(press("startBttn")); }
    TimerState state() { return app().timerState(); }
    void runUntilCompleted() {
        framesUntil([&] { return state() == TimerState::Completed; });
    }
    const std::string& startIcon() { return widget<Image>("startBttnIcon").picture(); }
    // A Target session paused in its steady minute, then Normal mode, which drops that minute:
    // the paused session is past its length.
    void pauseASessionPastItsLength() {
        settings().setMode(Mode::Target);
        settings().setDuration(60);
        applySettings();
        pressStart();
        // 90 s lie past the 60 s ramp. Once Normal mode counts the 60 s alone, the session stands
        // about 30 s beyond its end.
        sim().advance(90.0);
        pressStart();
        settings().setMode(Mode::Normal);
        applySettings();
        // Changing the mode must leave the session paused, because the tests that use this helper
        // want the step itself to complete it.
        ASSERT_EQ(state(), TimerState::Paused);
    }
};

// One swipe, with its travel in screen fractions (y up), and the settings call it has to match.
struct StepCase {
    const char* name;
    Mode mode;
    int fingers;
    float dx;
    float dy;
    // Runs on a copy of the settings, never on the app's own, and does nothing where the swipe
    // must have no effect.
    std::function<void(UserSettings&)> step;
};

// Makes the expected result by calling the step directly on a copy, so the table fixes which step
// a swipe calls and not the size of that step. In Normal mode two fingers moving up do nothing,
// while two fingers moving sideways act as one.
TEST_F(SwipeTest, EachSwipeCallsTheStepOfItsAxisFingersAndMode) {
    const std::vector<StepCase> cases = {
        {"normal up", Mode::Normal, 1, 0.0f, 0.25f, [](UserSettings& s) { s.incrementFrequency(); }},
        {"normal down", Mode::Normal, 1, 0.0f, -0.25f, [](UserSettings& s) { s.decrementFrequency(); }},
        {"normal right", Mode::Normal, 1, 0.25f, 0.0f, [](UserSettings& s) { s.incrementDuration(); }},
        {"normal left", Mode::Normal, 1, -0.25f, 0.0f, [](UserSettings& s) { s.decrementDuration(0.0f); }},
        {"normal two up", Mode::Normal, 2, 0.0f, 0.25f, [](UserSettings&) {}},
        {"normal two right", Mode::Normal, 2, 0.25f, 0.0f, [](UserSettings& s) { s.incrementDuration(); }},
        {"yoga up", Mode::Yoga, 1, 0.0f, 0.25f, [](UserSettings& s) { s.incrementFrequency(); }},
        {"yoga two left", Mode::Yoga, 2, -0.25f, 0.0f, [](UserSettings& s) { s.decrementDuration(0.0f); }},
        {"advanced up", Mode::Advanced, 1, 0.0f, 0.25f, [](UserSettings& s) { s.incrementInhDuration(); }},
        {"advanced down", Mode::Advanced, 1, 0.0f, -0.25f, [](UserSettings& s) { s.decrementInhDuration(); }},
        {"advanced two up", Mode::Advanced, 2, 0.0f, 0.25f,
         [](UserSettings& s) { s.incrementExhDuration(); }},
        {"advanced two down", Mode::Advanced, 2, 0.0f, -0.25f,
         [](UserSettings& s) { s.decrementExhDuration(); }},
        {"advanced right", Mode::Advanced, 1, 0.25f, 0.0f, [](UserSettings& s) { s.incrementDuration(); }},
        {"target up", Mode::Target, 1, 0.0f, 0.25f, [](UserSettings& s) { s.incrementFrequency(); }},
        {"target two up", Mode::Target, 2, 0.0f, 0.25f,
         [](UserSettings& s) { s.incrementTargetFrequency(); }},
        {"target two down", Mode::Target, 2, 0.0f, -0.25f,
         [](UserSettings& s) { s.decrementTargetFrequency(); }},
        {"target right", Mode::Target, 1, 0.25f, 0.0f, [](UserSettings& s) { s.incrementDuration(); }},
        {"target left", Mode::Target, 1, -0.25f, 0.0f, [](UserSettings& s) { s.decrementDuration(0.0f); }},
        {"target two right", Mode::Target, 2, 0.25f, 0.0f,
         [](UserSettings& s) { s.incrementSteadyDuration(); }},
        {"target two left", Mode::Target, 2, -0.25f, 0.0f,
         [](UserSettings& s) { s.decrementSteadyDuration(0.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launchFresh();
        settings().setMode(c.mode);
        settings().setSteadyDuration(180);
        // Copied after the mode and steady duration are set, so both sides start out equal and
        // differ only by the step.
        UserSettings expected = settings();
        c.step(expected);
        flick(c.dx, c.dy, c.fingers);
        EXPECT_EQ(snapshot(settings()), snapshot(expected));
    }
}

// Sends single reports instead of a flick, so that nothing runs between the step and the checks.
TEST_F(SwipeTest, AStepReachesTheBreatherInTheSameFrame) {
    report(TouchPhase::Began, 0.4f, 0.4f);
    report(TouchPhase::Moved, 0.4f, 0.65f, 0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.75f);
    // The frame has already taken up the change. A key step, made between frames, leaves this flag
    // set.
    EXPECT_FALSE(app().settingsChangedPending());
    // At 5.75 breaths a minute a breath lasts 60 / 5.75 s and its inhale half of that, 30 / 5.75
    // s; the speed is the reciprocal, 5.75 / 30.
    EXPECT_FLOAT_EQ(breather().inhaleSpeed(), 5.75f / 30.0f);
}

TEST_F(SwipeTest, TouchesBeginningInTheBorderBandAreIgnoredUntilTheyEnd) {
    struct Case {
        float x;
        float y;  // pixels, y up
        float dx;
        float dy;  // screen fractions
        bool steps;
    };
    // Each pair straddles an edge of the band: 27 and 1053 px are 2.5% of the width from either
    // side, 48 px is 2.5% of the height from the bottom, and 1728 px is 10% from the top. A touch
    // at exactly 27 px counts as outside.
    const std::vector<Case> cases = {
        {26.0f, 960.0f, 0.25f, 0.0f, false},    {27.0f, 960.0f, 0.25f, 0.0f, true},
        {1054.0f, 960.0f, -0.25f, 0.0f, false}, {1052.0f, 960.0f, -0.25f, 0.0f, true},
        {540.0f, 47.0f, 0.0f, 0.25f, false},    {540.0f, 49.0f, 0.0f, 0.25f, true},
        {540.0f, 1729.0f, 0.0f, -0.25f, false}, {540.0f, 1727.0f, 0.0f, -0.25f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        launchFresh();
        const auto before = snapshot(settings());
        // A quarter of the screen in two frames is 7.5 screens a second, which carries full
        // weight, so only the starting point decides whether a step follows.
        sim().drag({c.x, c.y}, {c.x + c.dx * W, c.y + c.dy * H}, 2.0 * FRAME);
        EXPECT_EQ(snapshot(settings()) != before, c.steps);
        // Holds for the ignored touches too: the end of the drag clears the mark.
        EXPECT_FALSE(app().swipes().isSwipeFromScreenBorder());
    }
}

TEST_F(SwipeTest, OnANarrowScreenTheBandFollowsTheWidth) {
    sim::SimOptions narrow = options();
    narrow.width = 800;
    launch(narrow);
    report(TouchPhase::Began, 10.0f / 800.0f, 0.5f);
    report(TouchPhase::Moved, 0.3f, 0.5f, 0.3f - 10.0f / 800.0f, 0.0f);
    // The finger is still down, so the mark still stands, and the long move inward has made no
    // duration step.
    EXPECT_TRUE(app().swipes().isSwipeFromScreenBorder());
    EXPECT_EQ(settings().Duration(), 300);
}

// The lower bound of each speed range belongs to it: 0.99 still weighs 0.05, while exactly 1
// weighs 0.25 and exactly 2 weighs 1.
TEST(SwipeRecognizer, SpeedMultiplierWeighsSlowMovesLess) {
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.05f}, {0.99f, 0.05f}, {1.0f, 0.25f}, {1.99f, 0.25f}, {2.0f, 1.0f}, {40.0f, 1.0f},
    };
    for (const auto& [speed, weight] : cases) {
        EXPECT_EQ(SwipeRecognizer::speedToMultiplier(speed), weight) << speed;
    }
}

// Weights of 0.05 and 1 give the factor of twenty. The cases also bracket the step distance: two
// fast frames, 0.167 of the screen, are too short, and the medium drag's 0.1875 is enough. A step
// distance outside that range breaks this test.
TEST_F(SwipeTest, SlowDragsNeedTwentyTimesTheTravelOfFastOnes) {
    // Starting at 0.2 of the height keeps clear of the bottom band and leaves room for the longest
    // drag, 0.8 upward.
    const Vec2 from{0.4f * W, 0.2f * H};
    const Vec2 up{from.x, from.y + 0.5f * H};
    struct Case {
        const char* name;
        Vec2 to;
        int frames;
        float frequency;
    };
    const std::vector<Case> cases = {
        // 0.4 screen heights a second: 0.8 of the screen weighs 0.04.
        {"slow", {from.x, from.y + 0.8f * H}, 120, 5.5f},
        // 1.5 screen heights a second: three quarters of the screen weigh 0.19, one step.
        {"medium", {from.x, from.y + 0.75f * H}, 30, 5.75f},
        // 5 screen heights a second: a step in every third of the six frames.
        {"fast", up, 6, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launchFresh();
        // The drag takes seconds, so the frame count sets the speed: half a screen in 6 frames is
        // 0.5 / 0.1 = 5 screens a second.
        sim().drag(from, c.to, static_cast<double>(c.frames) * FRAME);
        EXPECT_EQ(settings().Frequency(), c.frequency);
    }
}

// Dividing by a zero time would give an infinite speed and so full weight. Counted as slow, the
// half screen weighs only 0.5 * 0.05 = 0.025.
TEST_F(SwipeTest, AReportWithoutElapsedTimeCountsAsSlow) {
    report(TouchPhase::Began, 0.4f, 0.3f);
    report(TouchPhase::Moved, 0.4f, 0.8f, 0.0f, 0.5f, 0.0f);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    // The same move, reported a frame after the last: a step.
    report(TouchPhase::Moved, 0.4f, 0.8f, 0.0f, 0.5f, FRAME);
    // One step and not two, although half a screen is more than twice the step distance: a single
    // report makes one step.
    EXPECT_EQ(settings().Frequency(), 5.75f);
}

TEST_F(SwipeTest, TheFirstStepLocksTheAxisUntilTheFingerLifts) {
    report(TouchPhase::Began, 0.4f, 0.4f);
    // Both travels exceed the distance: the vertical one wins.
    report(TouchPhase::Moved, 0.65f, 0.65f, 0.25f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(app().swipes().direction(), SwipeDirection::Vertical);
    // 0.3 sideways would be enough for a duration step if the axis were not already locked to
    // vertical.
    report(TouchPhase::Moved, 0.95f, 0.65f, 0.3f, 0.0f);
    report(TouchPhase::Moved, 0.95f, 0.9f, 0.0f, 0.25f);
    // The lock leaves its own axis free: another quarter of the screen makes a second step, from
    // 5.75 to 6.
    EXPECT_EQ(settings().Frequency(), 6.0f);
    EXPECT_EQ(settings().Duration(), 300);

    report(TouchPhase::Ended, 0.95f, 0.9f);
    EXPECT_EQ(app().swipes().direction(), SwipeDirection::Unknown);
    // With the lock gone the same finger movement sideways counts again and adds 60 s to the
    // duration.
    flick(0.25f, 0.0f);
    EXPECT_EQ(settings().Duration(), 360);
    EXPECT_EQ(settings().Frequency(), 6.0f);
}

// A touch the system takes over ends there: the next swipe counts in full, whatever the
// cancelled one had locked or marked. The same holds when a new touch begins without the
// last one ever having told its end.
TEST_F(SwipeTest, ACancelledOrUnfinishedTouchDoesNotSwallowTheNextSwipe) {
    struct Case {
        const char* name;
        std::function<void()> interrupted;
    };
    const Case cases[] = {
        {"an edge back-gesture, cancelled",
         [this] {
             // 0.01 of the width is 10.8 px, inside the 27 px side band, so this touch is marked
             // as coming from the border.
             report(TouchPhase::Began, 0.01f, 0.5f);
             report(TouchPhase::Moved, 0.05f, 0.5f, 0.04f, 0.0f);
             report(TouchPhase::Cancelled, 0.05f, 0.5f);
         }},
        {"the notification shade, cancelled",
         [this] {
             // 0.95 of the height lies in the top band, which begins at 0.9.
             report(TouchPhase::Began, 0.5f, 0.95f);
             report(TouchPhase::Cancelled, 0.5f, 0.8f);
         }},
        {"a vertical swipe cancelled half way",
         [this] {
             report(TouchPhase::Began, 0.4f, 0.4f);
             // A tenth of the screen is too short for a step, so it leaves only travel behind,
             // which the next swipe must not inherit.
             report(TouchPhase::Moved, 0.4f, 0.5f, 0.0f, 0.1f);
             report(TouchPhase::Cancelled, 0.4f, 0.5f);
         }},
        {"a vertical swipe whose end never came",
         [this] {
             // Neither Ended nor Cancelled follows, so the Began of the next touch has to do the
             // resetting.
             report(TouchPhase::Began, 0.4f, 0.4f);
             report(TouchPhase::Moved, 0.4f, 0.5f, 0.0f, 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchFresh();
        c.interrupted();
        // Read after the interruption, so the comparison below covers only what the flick does.
        const float frequency = settings().Frequency();
        flick(0.25f, 0.0f);
        EXPECT_EQ(settings().Duration(), 360);
        EXPECT_EQ(settings().Frequency(), frequency);
        EXPECT_FALSE(app().swipes().isSwipeFromScreenBorder());
    }
}

// Unlike a key, which only wakes the interface, a touch both wakes it and goes on to count as a
// swipe.
TEST_F(SwipeTest, ATouchThatWakesTheDimmedInterfaceStartsASwipe) {
    pressStart();
    sim().advance(6.0);
    ASSERT_TRUE(app().uiDimmed());
    // Had the first report been lost, the move would be measured from the screen's corner, upward.
    flick(0.0f, -0.25f);
    EXPECT_FALSE(app().uiDimmed());
    // One step down from 5.5, which shows that the swipe was measured from where the finger really
    // began.
    EXPECT_EQ(settings().Frequency(), 5.25f);
}

// The arrow keys and the mouse wheel: each makes the step of a one-finger swipe.
TEST_F(SwipeTest, AKeyStepIsTheStepOfAOneFingerSwipe) {
    struct KeyCase {
        const char* name;
        Mode mode;
        SwipeDirection axis;
        bool increase;
        float dx;
        float dy;
    };
    const std::vector<KeyCase> cases = {
        {"normal up", Mode::Normal, SwipeDirection::Vertical, true, 0.0f, 0.25f},
        {"normal down", Mode::Normal, SwipeDirection::Vertical, false, 0.0f, -0.25f},
        {"normal right", Mode::Normal, SwipeDirection::Horizontal, true, 0.25f, 0.0f},
        {"normal left", Mode::Normal, SwipeDirection::Horizontal, false, -0.25f, 0.0f},
        {"advanced up", Mode::Advanced, SwipeDirection::Vertical, true, 0.0f, 0.25f},
        {"target left", Mode::Target, SwipeDirection::Horizontal, false, -0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        launchFresh();
        settings().setMode(c.mode);
        flick(c.dx, c.dy);
        const auto swiped = snapshot(settings());
        launchFresh();
        settings().setMode(c.mode);
        EXPECT_TRUE(sim().keyStep(c.axis, c.increase)) << c.name;
        // No frame has run since the key, so the change still waits to be taken up, though the
        // settings already hold it.
        EXPECT_TRUE(app().settingsChangedPending()) << c.name;
        EXPECT_EQ(snapshot(settings()), swiped) << c.name;
    }
}

TEST_F(SwipeTest, AKeyOnDimmedControlsOnlyWakesThemThenKeysStepButNotUnderAPanelOrTheLock) {
    pressStart();
    sim().advance(6.0);
    ASSERT_TRUE(app().uiDimmed());
    // Like a touch, the first key wakes the interface and does nothing else.
    EXPECT_TRUE(sim().keyStep(SwipeDirection::Vertical, true));
    EXPECT_FALSE(app().uiDimmed());
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f);
    EXPECT_TRUE(sim().keyStep(SwipeDirection::Vertical, true));
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);

    app().onTextPanelOpen();
    EXPECT_FALSE(sim().keyStep(SwipeDirection::Vertical, true));
    app().onTextPanelClosed();
    sim().tap("lockButton");
    ASSERT_TRUE(app().screenLocked());
    EXPECT_FALSE(sim().keyStep(SwipeDirection::Horizontal, true));
    // Both settings stand where the last accepted key left them, so neither the panel nor the lock
    // let a step through.
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(settings().Duration(), 300);
}

// The swipe made under the panel must not be saved up either: after closing, one flick gives
// exactly one step, from 5.5 to 5.75.
TEST_F(SwipeTest, NoSwipesWhileAPanelIsOpen) {
    app().onTextPanelOpen();
    flick(0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    app().onTextPanelClosed();
    flick(0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.75f);
}

// The re-allow is requested before the finger goes down, yet the whole swipe is ignored because it
// takes effect only in a frame without touches.
TEST_F(SwipeTest, AfterAnUnlockSwipesResumeOnlyOnceEveryFingerHasLeft) {
    app().allowSwipe(false);
    app().allowSwipeWhenFingerUp();
    report(TouchPhase::Began, 0.4f, 0.4f);
    report(TouchPhase::Moved, 0.4f, 0.65f, 0.0f, 0.25f);
    report(TouchPhase::Ended, 0.4f, 0.65f);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    // The frame of the Ended report still held that touch. This one has an empty touch list, so
    // the re-allow can happen.
    sim().frame();
    flick(0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.75f);
}

// The unlocking finger's release reaches the slider (swipes allowed at once); a panel
// opened later must not have its swipes re-allowed when the fingers lift.
TEST_F(SwipeTest, APanelOpenedAfterAnUnlockKeepsSwipesOff) {
    app().allowSwipeWhenFingerUp();
    app().allowSwipe(true);
    app().onTextPanelOpen();
    // No finger is down, so a re-allow left over from the unlock would take effect in this frame
    // and let the flick through.
    sim().frame();
    flick(0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.5f);

    // And a re-allow still pending when a panel opens is cancelled by it.
    app().onTextPanelClosed();
    // Closing the panel allowed swipes again, so they are switched off anew to set up a waiting
    // re-allow.
    app().allowSwipe(false);
    app().allowSwipeWhenFingerUp();
    app().onTextPanelOpen();
    sim().frame();
    flick(0.0f, 0.25f);
    EXPECT_EQ(settings().Frequency(), 5.5f);
}

// A step right takes the length from 60 to 120 s, above the elapsed time, so the session has
// something left to run and goes from Completed back to Paused.
TEST_F(SwipeTest, LengtheningACompletedSessionPausesItForResuming) {
    settings().setDuration(60);
    pressStart();
    runUntilCompleted();
    ASSERT_EQ(startIcon(), "done");
    flick(0.25f, 0.0f);
    EXPECT_EQ(settings().Duration(), 120);
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_TRUE(widget<Button>("startBttn").interactable());
    EXPECT_EQ(startIcon(), "play");
    EXPECT_TRUE(widget<Button>("stopBttn").interactable());
    EXPECT_EQ(sim().completedEvents(), 1);

    // Resuming must carry on from this time: one frame later it has grown by one frame and has not
    // restarted from zero.
    const float elapsed = app().sessionTotalElapsedTime();
    pressStart();
    sim().frame();
    EXPECT_NEAR(app().sessionTotalElapsedTime(), elapsed + FRAME, 1e-4f);
    runUntilCompleted();
    EXPECT_GE(app().sessionTotalElapsedTime(), 120.0f);
    // The resumed session completes a second time at its new length and is told again.
    EXPECT_EQ(sim().completedEvents(), 2);
}

// The duration stays at 60 s, so there is nothing left to run: the session remains completed, the
// start button stays disabled and no second completion is told.
TEST_F(SwipeTest, ShorteningACompletedNormalSessionChangesNothing) {
    settings().setDuration(60);
    pressStart();
    runUntilCompleted();
    flick(-0.25f, 0.0f);
    EXPECT_EQ(settings().Duration(), 60);
    EXPECT_EQ(state(), TimerState::Completed);
    EXPECT_FALSE(widget<Button>("startBttn").interactable());
    EXPECT_EQ(sim().completedEvents(), 1);
}

TEST_F(SwipeTest, AHorizontalStepOnAPausedSessionPastItsLengthCompletesItInThatFrame) {
    // An ASSERT inside a helper leaves only the helper. This wrapper stops the test as well if the
    // session could not be set up.
    ASSERT_NO_FATAL_FAILURE(pauseASessionPastItsLength());
    ASSERT_EQ(startIcon(), "play");
    const float elapsed = app().sessionTotalElapsedTime();

    // Separate reports let the checks run right after the frame of the step, before the finger
    // lifts.
    report(TouchPhase::Began, 0.5f, 0.4f);
    report(TouchPhase::Moved, 0.25f, 0.4f, -0.25f, 0.0f);
    EXPECT_EQ(state(), TimerState::Completed);
    EXPECT_EQ(sim().completedEvents(), 1);
    EXPECT_EQ(settings().Duration(), 60);
    EXPECT_FALSE(widget<Button>("startBttn").interactable());
    EXPECT_EQ(startIcon(), "done");
    // Completing keeps the elapsed time of about 90 s and does not cut it to the 60 s length.
    EXPECT_EQ(app().sessionTotalElapsedTime(), elapsed);
    report(TouchPhase::Ended, 0.25f, 0.4f);
    // Lifting the finger must not tell the completion a second time.
    EXPECT_EQ(sim().completedEvents(), 1);
}

// A key's step comes between frames: the completion it makes is told in the next frame, once.
TEST_F(SwipeTest, AKeyStepOnAPausedSessionPastItsLengthCompletesItAndTheNextFrameTellsIt) {
    ASSERT_NO_FATAL_FAILURE(pauseASessionPastItsLength());

    EXPECT_TRUE(sim().keyStep(SwipeDirection::Horizontal, false));
    // State and icon change at once, within the key step; only the event waits for a frame.
    EXPECT_EQ(state(), TimerState::Completed);
    EXPECT_EQ(startIcon(), "done");
    sim().frame();
    EXPECT_EQ(sim().completedEvents(), 1);
    // A further second of frames shows that the waiting event was used up by the first one.
    sim().advance(1.0);
    EXPECT_EQ(sim().completedEvents(), 1);
}

TEST_F(SwipeTest, InTargetModeLeftStepsPastTheRampRaiseTheDurationsAboveTheElapsedTime) {
    settings().setMode(Mode::Target);
    settings().setDuration(60);
    settings().setSteadyDuration(60);
    applySettings();
    pressStart();
    // A 60 s ramp and 60 s steady make 120 s, so at 90 s the ramp is over and the session is 30 s
    // into its steady part.
    sim().advance(90.0);
    pressStart();
    // Past the ramp a step right changes nothing, and a step left lengthens it.
    flick(0.25f, 0.0f);
    EXPECT_EQ(settings().Duration(), 60);
    flick(-0.25f, 0.0f);
    // 60 s would lie below the 90 s elapsed, so the step lands on the next whole minute above, 120
    // s.
    EXPECT_EQ(settings().Duration(), 120);
    EXPECT_EQ(state(), TimerState::Paused);

    pressStart();
    runUntilCompleted();
    // The raised ramp counts in full: 120 s and 60 s steady make the new length of 180 s.
    ASSERT_GE(app().sessionTotalElapsedTime(), 180.0f);
    flick(-0.25f, 0.0f, 2);
    // The same rule for the steady part: 120 s ramp and 120 s steady make 240 s, above the 180 s
    // elapsed, so the completed session can be resumed.
    EXPECT_EQ(settings().SteadyDuration(), 120);
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_TRUE(widget<Button>("startBttn").interactable());
    EXPECT_EQ(sim().completedEvents(), 1);
}

}  // namespace
}  // namespace tobrel::test
