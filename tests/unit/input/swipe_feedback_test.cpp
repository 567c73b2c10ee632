/*
 * Drives simulated touches through the app frame by frame and checks what the swipe display shows
 * of them. Each report queues one frame's touches and runs that frame; the recogniser may then
 * change a setting, and the display's state, opacity and labels are read back. A slide too slow to
 * count gets a hint, a brisk one a preview of the next value, and one that has gone far enough the
 * value it set. The tests share a finger position that slide() resets and report() uses, so a
 * slide can be continued by hand after slide() returns.
 */
#include "input/swipe_feedback.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Positions and movements are written as fractions of the screen; these two scale them to the
// coordinates a Touch carries.
constexpr float W = 1080.0f;
constexpr float H = 1920.0f;
const std::string UP = "\xE2\x86\x91";
const std::string DOWN = "\xE2\x86\x93";
const std::string LEFT = "\xE2\x86\x90";
const std::string RIGHT = "\xE2\x86\x92";

using State = SwipeFeedback::State;

class SwipeFeedbackTest : public SimFixture {
protected:
    void SetUp() override { launch(); }

    // A finger put down at (0.4, 0.4) of the screen, moved by `perFrame` (screen fractions) in
    // each of `moves` frames, as a finger at that speed is reported; left down unless `lift`.
    void slide(Vec2 perFrame, int moves, int fingers = 1, bool lift = false) {
        m_at = {0.4f, 0.4f};
        // The first frame only puts the finger down, so a slide takes one frame more than its
        // moves, and another when it lifts.
        report(TouchPhase::Began, {}, fingers);
        for (int i = 0; i < moves; ++i) {
            m_at = {m_at.x + perFrame.x, m_at.y + perFrame.y};
            // The delta must match the change in m_at, as the touch carries both its place and its
            // movement.
            report(TouchPhase::Moved, perFrame, fingers);
        }
        if (lift) report(TouchPhase::Ended, {}, fingers);
    }
    // One frame of the finger(s) at the current place, having moved by `delta` in a frame.
    void report(TouchPhase phase, Vec2 delta, int fingers = 1) {
        std::vector<Touch> touches;
        // The fingers lie side by side, 0.08 of the width apart, and share one delta and one
        // phase, so they go down, move and lift together.
        for (int f = 0; f < fingers; ++f) {
            const float x = (m_at.x + 0.08f * static_cast<float>(f)) * W;
            touches.push_back({f, {x, m_at.y * H}, {delta.x * W, delta.y * H}, FRAME, phase});
        }
        sim().touchNextFrame(std::move(touches));
        sim().frame();
    }
    // The finger stays down without moving, which gives the display frames to run in without
    // ending the touch.
    void hold(int frames) {
        for (int i = 0; i < frames; ++i) report(TouchPhase::Stationary, {});
    }

    SwipeFeedback& feedback() { return component<SwipeFeedback>(); }
    State state() { return feedback().state(); }
    float alpha() { return widget<OpacityGroup>("swipeFeedback").alpha(); }
    const std::string& arrow() { return widget<Label>("swipeArrow").text(); }
    const std::string& value() { return widget<Label>("swipeValue").text(); }
    const std::string& hint() { return widget<Label>("swipeHint").text(); }

    // One step up or down from these values gives the numbers the cases expect: 5.5 to 5.75 or
    // 5.25, the target 4 to 4.25, the inhale 4 to 4.1, the exhale 6 to 5.9, the length 300 to 360
    // or 240, the steady part 120 to 180.
    void setUpRecord(Mode mode) {
        UserSettings& s = settings();
        s.setMode(mode);
        s.setFrequency(5.5f);
        s.setTargetFrequency(4.0f);
        s.setInhDuration(4.0f);
        s.setExhDuration(6.0f);
        s.setDuration(300);
        s.setSteadyDuration(120);
        applySettings();
    }

    // The first finger's place in screen fractions, with y growing upwards. Code that moves it
    // must add the same amount that it then reports.
    Vec2 m_at;
};

struct FeedbackCase {
    const char* name;
    Mode mode;
    int fingers;
    Vec2 perFrame;  // screen fractions a frame (one sixtieth of a second)
    int moves;
    // The state right after the last move, with the finger still down.
    State state;
    // The three texts are compared only when the state is not None; otherwise the display must be
    // invisible, whatever its labels hold.
    std::string arrow;
    std::string value;
    std::string hint;
    // The setting the swipe changes, as it stands after it: the display never changes it
    // beyond what the recogniser's step did.
    float (*setting)(const UserSettings&);
    float settingAfter;
};

float frequency(const UserSettings& s) {
    return s.Frequency();
}
float targetFrequency(const UserSettings& s) {
    return s.TargetFrequency();
}
float inhale(const UserSettings& s) {
    return s.InhDuration();
}
float exhale(const UserSettings& s) {
    return s.ExhDuration();
}
float duration(const UserSettings& s) {
    // Whole seconds become a float so that one function type serves all the settings; values such
    // as 360 convert exactly.
    return static_cast<float>(s.Duration());
}
float steady(const UserSettings& s) {
    return static_cast<float>(s.SteadyDuration());
}

// With the finger still down: 0.005 a frame is a third of a screen a second (a slow slide),
// 0.025 a screen and a half (counts a quarter: no step within a fifth of the screen), 0.04
// two and a half screens (a brisk flick: a step once past 0.18 of the screen).
TEST_F(SwipeFeedbackTest, TheDisplayShowsWhatTheFingerIsDoing) {
    // At 0.04 a frame, three moves cover 0.12 of the screen and are still a preview, while six
    // cover 0.24 and have made one step. The trembling finger covers just 0.02 along each axis and
    // must show nothing, where the slow slide covers 0.15 and gets the hint.
    const std::vector<FeedbackCase> cases = {
        {"finger down, still", Mode::Normal, 1, {0.0f, 0.0f}, 20, State::None, "", "", "", frequency, 5.5f},
        {"trembling finger", Mode::Normal, 1, {0.001f, 0.001f}, 20, State::None, "", "", "", frequency, 5.5f},
        {"slow slide up",
         Mode::Normal,
         1,
         {0.0f, 0.005f},
         30,
         State::TooSlow,
         UP,
         "",
         "Flick faster",
         frequency,
         5.5f},
        {"slow slide left",
         Mode::Normal,
         1,
         {-0.005f, 0.0f},
         30,
         State::TooSlow,
         LEFT,
         "",
         "Flick faster",
         duration,
         300.0f},
        {"slide at a screen and a half a second",
         Mode::Normal,
         1,
         {0.0f, -0.025f},
         10,
         State::TooSlow,
         DOWN,
         "",
         "Flick faster",
         frequency,
         5.5f},
        {"brisk flick on its way up",
         Mode::Normal,
         1,
         {0.0f, 0.04f},
         3,
         State::Preview,
         UP,
         "5.75",
         "",
         frequency,
         5.5f},
        {"brisk flick up",
         Mode::Normal,
         1,
         {0.0f, 0.04f},
         6,
         State::Stepped,
         UP,
         "5.75",
         "",
         frequency,
         5.75f},
        {"brisk flick down",
         Mode::Normal,
         1,
         {0.0f, -0.04f},
         6,
         State::Stepped,
         DOWN,
         "5.25",
         "",
         frequency,
         5.25f},
        {"brisk flick right",
         Mode::Normal,
         1,
         {0.04f, 0.0f},
         6,
         State::Stepped,
         RIGHT,
         "06:00",
         "",
         duration,
         360.0f},
        {"brisk flick left",
         Mode::Normal,
         1,
         {-0.04f, 0.0f},
         6,
         State::Stepped,
         LEFT,
         "04:00",
         "",
         duration,
         240.0f},
        {"flick left on its way",
         Mode::Normal,
         1,
         {-0.04f, 0.0f},
         2,
         State::Preview,
         LEFT,
         "04:00",
         "",
         duration,
         300.0f},
        {"two fingers up, which change nothing here",
         Mode::Normal,
         2,
         {0.0f, 0.04f},
         6,
         State::None,
         "",
         "",
         "",
         targetFrequency,
         4.0f},
        {"two fingers right",
         Mode::Normal,
         2,
         {0.04f, 0.0f},
         6,
         State::Stepped,
         RIGHT,
         "06:00",
         "",
         duration,
         360.0f},
        {"yoga flick up", Mode::Yoga, 1, {0.0f, 0.04f}, 6, State::Stepped, UP, "5.75", "", frequency, 5.75f},
        {"advanced flick up: the inhale",
         Mode::Advanced,
         1,
         {0.0f, 0.04f},
         6,
         State::Stepped,
         UP,
         "4.1\"",
         "",
         inhale,
         4.1f},
        {"advanced two fingers on their way down: the exhale",
         Mode::Advanced,
         2,
         {0.0f, -0.04f},
         3,
         State::Preview,
         DOWN,
         "5.9\"",
         "",
         exhale,
         6.0f},
        {"advanced slow slide",
         Mode::Advanced,
         1,
         {0.0f, 0.005f},
         30,
         State::TooSlow,
         UP,
         "",
         "Flick faster",
         inhale,
         4.0f},
        {"target flick up: the start",
         Mode::Target,
         1,
         {0.0f, 0.04f},
         6,
         State::Stepped,
         UP,
         "5.75",
         "",
         frequency,
         5.75f},
        {"target two fingers up: the target",
         Mode::Target,
         2,
         {0.0f, 0.04f},
         6,
         State::Stepped,
         UP,
         "4.25",
         "",
         targetFrequency,
         4.25f},
        {"target flick right: the ramp",
         Mode::Target,
         1,
         {0.04f, 0.0f},
         6,
         State::Stepped,
         RIGHT,
         "06:00",
         "",
         duration,
         360.0f},
        {"target two fingers right: the steady part",
         Mode::Target,
         2,
         {0.04f, 0.0f},
         6,
         State::Stepped,
         RIGHT,
         "+03:00",
         "",
         steady,
         180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its finger down and may have changed a setting, so each one starts
        // from a launch of its own.
        launchFresh();
        setUpRecord(c.mode);
        slide(c.perFrame, c.moves, c.fingers);
        EXPECT_EQ(state(), c.state);
        // For a preview this proves that the value on show has not been set yet: the exhale reads
        // 5.9 on the display and is still 6 in the record.
        EXPECT_EQ(c.setting(settings()), c.settingAfter);
        if (c.state == State::None) {
            EXPECT_EQ(alpha(), 0.0f);
            continue;
        }
        EXPECT_EQ(arrow(), c.arrow);
        EXPECT_EQ(value(), c.value);
        EXPECT_EQ(hint(), c.hint);
        if (c.state == State::Preview) {
            // Brighter as the flick nears its step, never as bright as a step.
            EXPECT_GT(alpha(), SwipeFeedback::PREVIEW_MIN_ALPHA);
            EXPECT_LT(alpha(), 1.0f);
        } else {
            // Ten frames, a sixth of a second, let the display reach full brightness; it must also
            // keep it while the finger rests.
            hold(10);
            EXPECT_EQ(alpha(), 1.0f);
        }
    }
}

// The moves are reported by hand because the opacity is needed after each frame, which slide()
// does not give.
TEST_F(SwipeFeedbackTest, APreviewBrightensAsTheFlickNearsItsStep) {
    std::vector<float> alphas;
    m_at = {0.4f, 0.4f};
    report(TouchPhase::Began, {});
    // Four moves reach 0.16 of the screen, just short of the step.
    for (int i = 0; i < 4; ++i) {
        m_at.y += 0.04f;
        report(TouchPhase::Moved, {0.0f, 0.04f});
        alphas.push_back(alpha());
    }
    // Had a step come early, the rising opacities would no longer be those of a preview.
    ASSERT_EQ(state(), State::Preview);
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
    // The fifth move brings the slide to 0.20, past the step, and full brightness comes in that
    // same frame.
    m_at.y += 0.04f;
    report(TouchPhase::Moved, {0.0f, 0.04f});
    EXPECT_EQ(state(), State::Stepped);
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(SwipeFeedbackTest, ItFadesWhenTheFingerLiftsAndTheRhythmStaysAsTheStepLeftIt) {
    slide({0.0f, 0.005f}, 30);
    ASSERT_EQ(state(), State::TooSlow);
    report(TouchPhase::Ended, {});
    // The state ends at once with the touch; the opacity follows over the next frames.
    EXPECT_EQ(state(), State::None);
    // The limit of 120 frames is two seconds, so a display that never fades fails the next check
    // instead of hanging the test.
    const int frames = framesUntil([&] { return alpha() == 0.0f; }, 120);
    // One frame is allowed on top because the fade is counted in whole frames.
    EXPECT_LE(static_cast<float>(frames) * FRAME, SwipeFeedback::FADE_OUT_SECONDS + FRAME);
    // More than one frame shows that the display fades rather than vanishing.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    EXPECT_EQ(widget<Label>("centerText").text(), "5.5");

    slide({0.0f, 0.04f}, 6, 1, true);
    EXPECT_EQ(state(), State::None);
    // The label keeps its text after the state has gone to None, or the value would disappear
    // before the fade ends.
    EXPECT_EQ(value(), "5.75");  // fading out
    EXPECT_EQ(widget<Label>("centerText").text(), "5.75");
}

TEST_F(SwipeFeedbackTest, AStepStaysShownWhileTheFlickSlowsDownButANewTouchBeginsAfresh) {
    slide({0.0f, 0.04f}, 6);
    ASSERT_EQ(state(), State::Stepped);
    // The end of a natural flick: the finger slows down before it stops.
    for (int i = 0; i < 10; ++i) {
        m_at.y += 0.004f;
        report(TouchPhase::Moved, {0.0f, 0.004f});
    }
    EXPECT_EQ(state(), State::Stepped);
    EXPECT_EQ(hint(), "");
    report(TouchPhase::Ended, {});
    // The next flick shows the next value.
    slide({0.0f, 0.04f}, 2);
    // Two moves, 0.08 of the screen, are short of a step. The value is 6 because the preview
    // counts from the 5.75 that the first flick left in the record.
    EXPECT_EQ(state(), State::Preview);
    EXPECT_EQ(value(), "6");
}

TEST_F(SwipeFeedbackTest, TheValueSetFollowsTheRecordWhileTheFingerIsDown) {
    slide({0.0f, 0.04f}, 6);
    ASSERT_EQ(value(), "5.75");
    // As a block of the resonance test puts its own rhythm back.
    settings().setFrequency(6.5f);
    // The record was changed without applySettings(), so a single frame must be enough for the
    // display to pick up the new value.
    hold(1);
    EXPECT_EQ(value(), "6.5");
}

// Ten moves cover 0.4 of the screen, enough for two steps but not three: 5.5 to 5.75, then to 6.
// The label must show the latest.
TEST_F(SwipeFeedbackTest, ALongFlickShowsEachValueItSets) {
    slide({0.0f, 0.04f}, 10);
    EXPECT_EQ(settings().Frequency(), 6.0f);
    EXPECT_EQ(state(), State::Stepped);
    EXPECT_EQ(value(), "6");
}

TEST_F(SwipeFeedbackTest, AtALimitNothingIsPromised) {
    settings().setFrequency(UserSettings::MAX_FREQUENCY);
    applySettings();
    // The brisk flick has no higher value to preview, and the slow slide gets no hint, as going
    // faster would change nothing either.
    for (const Vec2 perFrame : {Vec2{0.0f, 0.04f}, Vec2{0.0f, 0.005f}}) {
        slide(perFrame, 30);
        EXPECT_EQ(state(), State::None);
        EXPECT_EQ(alpha(), 0.0f);
        // Lifting makes the next slide a touch of its own.
        report(TouchPhase::Ended, {});
    }
}

TEST_F(SwipeFeedbackTest, KeysAndTheWheelShowNothingOfAFinger) {
    ASSERT_TRUE(sim().keyStep(SwipeDirection::Vertical, true));
    ASSERT_TRUE(sim().keyStep(SwipeDirection::Horizontal, false));
    sim().frame();
    // The key's step did reach the record, so the empty display is not due to an ignored key.
    EXPECT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(state(), State::None);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(value(), "");
}

TEST_F(SwipeFeedbackTest, TouchesTheRecogniserDoesNotFollowShowNothing) {
    // From the border band.
    m_at = {0.01f, 0.4f};
    // Reported by hand because slide() starts at 0.4 across. The moves are those of a flick that
    // makes a step from there, so the starting place alone keeps the display empty.
    report(TouchPhase::Began, {});
    for (int i = 0; i < 6; ++i) {
        m_at.y += 0.04f;
        report(TouchPhase::Moved, {0.0f, 0.04f});
    }
    EXPECT_EQ(state(), State::None);
    // The finger must be up before the button is pressed, or the border touch would still be under
    // way.
    report(TouchPhase::Ended, {});
    // Under an open panel.
    ASSERT_TRUE(press("settingsButton"));
    // The same slide shows the hint when no panel is open.
    slide({0.0f, 0.005f}, 30);
    EXPECT_EQ(state(), State::None);
    EXPECT_EQ(alpha(), 0.0f);
}

TEST_F(SwipeFeedbackTest, ASlideUnderWayWhenAPanelTakesOverFades) {
    slide({0.0f, 0.005f}, 30);
    ASSERT_EQ(state(), State::TooSlow);
    // Swipes are turned off directly, with the finger still down, so the display has to end
    // without a lift.
    app().allowSwipe(false);
    hold(1);
    EXPECT_EQ(state(), State::None);
}

TEST_F(SwipeFeedbackTest, TheHintAndTheValuesAreInTheInterfaceLanguage) {
    sim::SimOptions french = options();
    french.language = "French";
    // Replaces the launch made by SetUp(), as the language is one of the options a launch is
    // given.
    launch(french);
    slide({0.0f, 0.005f}, 30);
    EXPECT_EQ(hint(), "Geste plus vif");
    report(TouchPhase::Ended, {});
    slide({0.0f, 0.04f}, 3);
    // Three moves are still a preview, so the decimal comma is checked on a value not yet set.
    EXPECT_EQ(value(), "5,75");
}

}  // namespace
}  // namespace tobrel::test
