/*
 * Drives the start control of a simulated app and checks that its icon, its usability and its
 * accessible name agree with the timer's state. A test lists its steps; each holds a deferred
 * action and the StartControl expected after it, and the runner performs the action, advances one
 * frame and compares. The steps build on each other, since they share the one app that SetUp
 * launches, so their order is part of the test.
 */
#include "ui/start_button_controller.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/lang.hpp"

namespace tobrel {
namespace {

// What the start control shows and offers.
struct StartControl {
    TimerState state;
    std::string picture;
    bool iconDrawn;
    bool interactable;
    std::string nameId;  // the string id of its accessible name
};

class StartButtonTest : public test::SimFixture {
protected:
    void SetUp() override {
        launch();
        // A two-second session, so that a test reaches its end quickly.
        settings().setDuration(2);
        app().settingsChanged();
        sim().frame();
    }

    // The checks are EXPECTs, so that a wrong step reports all its mismatches under its label and
    // the later steps still run.
    void expectControl(const StartControl& expected, const std::string& step) {
        const Image& icon = widget<Image>("startBttnIcon");
        const Button& button = widget<Button>("startBttn");
        EXPECT_EQ(app().timerState(), expected.state) << step;
        EXPECT_EQ(icon.picture(), expected.picture) << step;
        EXPECT_EQ(icon.drawn(), expected.iconDrawn) << step;
        EXPECT_EQ(button.interactable(), expected.interactable) << step;
        const std::string name = component<Lang>().getString(expected.nameId);
        // A lookup that merely echoed the id must not count as a name, or a missing string could
        // match an equally unnamed button.
        EXPECT_NE(name, expected.nameId) << step;
        EXPECT_EQ(button.accessibleName(), name) << step;
    }

    struct Step {
        const char* what;
        std::function<void()> action;
        StartControl expected;
    };
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            s.action();
            sim().frame();
            expectControl(s.expected, s.what);
        }
    }

    // Returns the tap for later instead of making it: the whole step list is built before its
    // first action runs. Only the pointer to the name is kept, so pass a string literal.
    std::function<void()> tap(const char* name) {
        return [this, name] { sim().tap(name); };
    }
    std::function<void()> background(bool in) {
        return [this, in] { sim().setBackground(in); };
    }
};

// Stopped and Paused share the play picture, so only the accessible name tells a start from a
// resume.
TEST_F(StartButtonTest, TheIconOffersWhatATapWouldDo) {
    expectControl({TimerState::Stopped, "play", true, true, "a11y_start"}, "launch");
    run({
        {"start", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}},
        {"pause", tap("startBttn"), {TimerState::Paused, "play", true, true, "a11y_resume"}},
        {"resume", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}},
        {"pause again", tap("startBttn"), {TimerState::Paused, "play", true, true, "a11y_resume"}},
        {"stop", tap("stopBttn"), {TimerState::Stopped, "play", true, true, "a11y_start"}},
        {"start again", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}},
    });
}

// Coming back does not resume: the session stays paused until something else changes it.
TEST_F(StartButtonTest, GoingToTheBackgroundDuringARunShowsPlay) {
    run({
        {"start", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}},
        {"background", background(true), {TimerState::Paused, "play", true, true, "a11y_resume"}},
        {"foreground", background(false), {TimerState::Paused, "play", true, true, "a11y_resume"}},
        // Paused or stopped, the background changes nothing.
        {"background while paused",
         background(true),
         {TimerState::Paused, "play", true, true, "a11y_resume"}},
        {"foreground", background(false), {TimerState::Paused, "play", true, true, "a11y_resume"}},
        {"stop", tap("stopBttn"), {TimerState::Stopped, "play", true, true, "a11y_start"}},
        {"background while stopped",
         background(true),
         {TimerState::Stopped, "play", true, true, "a11y_start"}},
    });
}

TEST_F(StartButtonTest, ACompletedSessionTakesTheControlAwayUntilTheStop) {
    // The session lasts 2 s, so 2.1 s from the start carries it just past its end.
    auto toTheEnd = [this] { sim().advance(2.1); };
    run({
        {"start", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}},
        // The icon shows the session done (not an empty circle). The control that takes no tap
        // says the session is complete (never "Pause").
        {"complete", toTheEnd, {TimerState::Completed, "done", true, false, "a11y_complete"}},
        {"tap while completed",
         tap("startBttn"),
         {TimerState::Completed, "done", true, false, "a11y_complete"}},
        {"background", background(true), {TimerState::Completed, "done", true, false, "a11y_complete"}},
        {"foreground", background(false), {TimerState::Completed, "done", true, false, "a11y_complete"}},
        {"stop", tap("stopBttn"), {TimerState::Stopped, "play", true, true, "a11y_start"}},
    });
    // One event for the whole test: neither the tap on the finished session, nor the trip to the
    // background, nor the stop reports the completion again.
    EXPECT_EQ(sim().completedEvents(), 1);
}

TEST_F(StartButtonTest, ALongerSessionReopensACompletedOne) {
    sim().tap("startBttn");
    sim().advance(2.1);
    ASSERT_EQ(app().timerState(), TimerState::Completed);
    // The swipe right lengthens the session, so there is time left to run; it comes back paused,
    // not running, and waits for a tap.
    flick(0.25f, 0.0f);
    expectControl({TimerState::Paused, "play", true, true, "a11y_resume"}, "swipe right");
    run({{"resume", tap("startBttn"), {TimerState::Running, "pause", true, true, "a11y_pause"}}});
}

}  // namespace
}  // namespace tobrel
