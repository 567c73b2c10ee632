/*
 * Checks when the interface dims, which parts of it fade, what wakes it, and how the night display
 * changes the background and the breather. A test launches a simulated app, starts a session where
 * it needs one, moves the clock with advance and then reads opacity groups and controls for what
 * is seen and usable. The times rest on a wait of five seconds without a touch, followed by a fade
 * of about one second. The seconds within a test add up, so changing one shifts the checks after
 * it.
 */
#include "ui/ui_controller.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "ui/main_background.hpp"

namespace tobrel {
namespace {

class UIControllerTest : public test::SimFixture {
protected:
    OpacityGroup& group(const char* name) { return widget<OpacityGroup>(name); }
    // Full opacity and usable, or faded out and inert.
    bool visible(const char* name) { return group(name).alpha() == 1.0f && group(name).interactable(); }
    // Both helpers compare with the exact end values, so a group in the middle of a fade is
    // neither visible nor faded; the negation of one does not mean the other.
    bool faded(const char* name) { return group(name).alpha() == 0.0f && !group(name).interactable(); }
    void startSession() {
        sim().tap("startBttn");
        sim().frame();
    }
    void touch() {
        sim().touchNextFrame({Touch{0, {540.0f, 960.0f}, {}, 0.0f, TouchPhase::Began}});
        sim().frame();
    }
    Color background() { return widget<Image>("mainBackground").color(); }
    // n must be an index into the palette, since at throws beyond its end, and the entry there
    // must parse as a color, since the result is dereferenced directly.
    Color paletteBackground(int n) {
        return *ColoredUIElement::parseColor(
            component<MainBackground>().colors.at(static_cast<std::size_t>(n)));
    }
};

// One combination of display setting and mode, with the groups that must fade under it. With
// SphereTimer, for example, the top group stays, and freqHUD fades in Normal and Advanced mode but
// not in Target.
struct DimCase {
    SessionUIBehavior display;
    Mode mode;
    bool topFades, hudFades, freqFades;
};

TEST_F(UIControllerTest, FiveSecondsWithoutATouchFadeWhatTheSessionDisplayLets) {
    const DimCase cases[] = {
        {SessionUIBehavior::Sphere, Mode::Normal, true, true, true},
        {SessionUIBehavior::Sphere, Mode::Target, true, true, true},
        {SessionUIBehavior::SphereTimer, Mode::Normal, false, true, true},
        {SessionUIBehavior::SphereTimer, Mode::Advanced, false, true, true},
        {SessionUIBehavior::SphereTimer, Mode::Target, false, true, false},
        {SessionUIBehavior::All, Mode::Normal, false, false, false},
    };
    for (const DimCase& c : cases) {
        SCOPED_TRACE(std::string(sessionUIBehaviorName(c.display)) + " / " + modeName(c.mode));
        launchFresh();
        settings().setSessionUIDisplay(c.display);
        settings().setMode(c.mode);
        applySettings();
        startSession();
        // 4.9 s is just short of the five-second wait; the 0.2 s below bring it to 5.1 s, just
        // past it.
        sim().advance(4.9);
        EXPECT_FALSE(app().uiDimmed());
        EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD"));
        sim().advance(0.2);
        // The flag is set even under All, where no group fades: it tells that the wait is over,
        // not that something is hidden.
        EXPECT_TRUE(app().uiDimmed());
        // Half way through the fade the groups are already inert.
        sim().advance(0.5);
        for (auto [name, fades] : {std::pair{"topHUD", c.topFades}, std::pair{"hud", c.hudFades},
                                   std::pair{"freqHUD", c.freqFades}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(group(name).interactable(), !fades);
            if (fades) {
                EXPECT_GT(group(name).alpha(), 0.0f);
                EXPECT_LT(group(name).alpha(), 1.0f);
            }
        }
        // This makes 6.2 s in all, about 1.2 s after the dim, so the one-second fade has reached
        // its end values.
        sim().advance(0.6);
        for (auto [name, fades] : {std::pair{"topHUD", c.topFades}, std::pair{"hud", c.hudFades},
                                   std::pair{"freqHUD", c.freqFades}}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(fades ? faded(name) : visible(name));
        }

        // A touch brings everything back within the fade's second.
        touch();
        EXPECT_FALSE(app().uiDimmed());
        sim().advance(1.05);
        EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD"));
    }
}

TEST_F(UIControllerTest, UnDimHalfASecondAfterDimEndsFullyVisible) {
    launch();
    startSession();
    sim().advance(5.1);
    ASSERT_TRUE(app().uiDimmed());
    sim().advance(0.5);
    // The fade-out is still under way when the touch comes; if it went on beside the fade-in, it
    // could leave the groups dark or inert.
    touch();
    sim().advance(1.1);
    EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD"));
}

TEST_F(UIControllerTest, DimmedControlsIgnoreTapsAndTheFirstTapOnlyWakes) {
    const char* const topControls[] = {"audioSwitchButton", "infoPanelButton", "helpLayerButton",
                                       "helpButton",        "journalButton",   "settingsButton"};
    const char* const bottomControls[] = {"startBttn", "lockButton", "vibrationButton", "nightDisplayButton",
                                          "normalModeButton"};
    launch();
    settings().setSessionUIDisplay(SessionUIBehavior::Sphere);
    startSession();
    // Checked before the dim, so that a control which takes no input for some other reason cannot
    // pass below as one the dim has disabled.
    for (const char* name : topControls) ASSERT_TRUE(widget<Widget>(name).acceptsInput()) << name;
    for (const char* name : bottomControls) ASSERT_TRUE(widget<Widget>(name).acceptsInput()) << name;
    sim().advance(6.5);
    ASSERT_TRUE(faded("topHUD") && faded("hud"));
    for (const char* name : topControls) EXPECT_FALSE(widget<Widget>(name).acceptsInput()) << name;
    for (const char* name : bottomControls) EXPECT_FALSE(widget<Widget>(name).acceptsInput()) << name;

    // A tap on the unseen start control: the session goes on, and the interface wakes.
    sim().tap("startBttn");
    sim().frame();
    // A tap that got through to the button would have paused the session.
    EXPECT_EQ(app().timerState(), TimerState::Running);
    EXPECT_FALSE(app().uiDimmed());
    for (const char* name : bottomControls) EXPECT_TRUE(widget<Widget>(name).acceptsInput()) << name;

    // Paused, then stop and share show; dimmed by the lock, they too ignore taps.
    sim().tap("startBttn");
    sim().frame();
    // The same button resumes the paused session, so the lock meets a running one.
    startSession();
    sim().tap("lockButton");
    sim().frame();
    // One frame after the lock the fade has hardly begun, yet the controls must already refuse
    // input.
    for (const char* name : {"startBttn", "settingsButton", "normalModeButton"}) {
        EXPECT_FALSE(widget<Widget>(name).acceptsInput()) << name;
    }
}

TEST_F(UIControllerTest, WithTheTimerKeptTheTopBarStaysUsableWhileTheBottomOneDims) {
    launch();
    settings().setSessionUIDisplay(SessionUIBehavior::SphereTimer);
    startSession();
    sim().advance(6.0);
    EXPECT_TRUE(widget<Widget>("settingsButton").acceptsInput());
    EXPECT_FALSE(widget<Widget>("startBttn").acceptsInput());
    EXPECT_FALSE(widget<Widget>("normalModeButton").acceptsInput());
}

TEST_F(UIControllerTest, UnDimBringsBackWhateverIsDimmedAfterTheSessionDisplayChanged) {
    launch();
    settings().setSessionUIDisplay(SessionUIBehavior::Sphere);
    startSession();
    sim().advance(6.5);
    ASSERT_TRUE(faded("topHUD") && faded("hud") && faded("freqHUD"));
    // Chosen meanwhile (by keyboard, in the settings), "everything" changes nothing at a dim.
    settings().setSessionUIDisplay(SessionUIBehavior::All);
    // The wake must restore the groups that were dimmed, not those the new setting would dim;
    // going by the new setting, nothing would fade back in.
    touch();
    sim().advance(1.1);
    EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD"));
}

TEST_F(UIControllerTest, AtItsEndASessionWakesTheInterfaceBySelfAndSaysItIsComplete) {
    for (const auto& [language, message] : {std::pair{"English", "Session complete · 2 minutes"},
                                            std::pair{"French", "Séance terminée · 2 minutes"}}) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        settings().setSessionUIDisplay(SessionUIBehavior::Sphere);
        settings().setDuration(120);
        applySettings();
        startSession();
        // At 119 s the interface has long been dimmed. The next 2.2 s lead to 121.2 s, past the
        // end at 120 s by more than the fade needs.
        sim().advance(119.0);
        ASSERT_TRUE(faded("hud")) << language;
        sim().advance(2.2);
        ASSERT_EQ(app().timerState(), TimerState::Completed);
        EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD")) << language;
        EXPECT_TRUE(widget<Widget>("stopBttn").acceptsInput()) << language;
        EXPECT_EQ(widget<Label>("messageText").text(), message);
        EXPECT_TRUE(widget<OpacityGroup>("messageBox").interactable()) << language;
    }
}

TEST_F(UIControllerTest, ASessionEndingUnderTheLockLeavesItDimmedUntilTheUnlock) {
    launch();
    settings().setDuration(120);
    applySettings();
    startSession();
    sim().tap("lockButton");
    // 122 s leaves 2 s after the end, time enough for a fade-in if the completion had started one;
    // under the lock it must not.
    sim().advance(122.0);
    ASSERT_EQ(app().timerState(), TimerState::Completed);
    EXPECT_TRUE(app().uiDimmed());
    EXPECT_TRUE(faded("hud"));
}

TEST_F(UIControllerTest, NoDimmingWhileTheSettingsPanelIsOpenNorBeforeASessionRuns) {
    launch();
    sim().advance(6.0);
    EXPECT_FALSE(app().uiDimmed());
    touch();  // the finger that taps the start control
    startSession();
    sim().tap("settingsButton");
    // Eight seconds exceed the wait, so it is the open panel that keeps the interface lit.
    sim().advance(8.0);
    EXPECT_FALSE(app().uiDimmed());
    EXPECT_TRUE(visible("hud"));
    // Closed again, the interface dims after five more seconds without a touch (the closing
    // tap is one).
    sim().tap("settingsButton");
    // Just under the wait and then just over it, counted from the closing tap: had the time with
    // the panel open counted, the interface would dim at once.
    sim().advance(AppControl::TIME_BEFORE_DIM - 0.1);
    EXPECT_FALSE(app().uiDimmed());
    sim().advance(0.2);
    EXPECT_TRUE(app().uiDimmed());
}

TEST_F(UIControllerTest, TheLockDimsAtOnceAndTouchesDoNotWakeUntilUnlocked) {
    launch();
    startSession();
    sim().tap("lockButton");
    // Little more than a fade's length passes, far less than the five-second wait, so the lock
    // itself must have dimmed it.
    sim().advance(1.1);
    EXPECT_TRUE(faded("hud"));
    touch();
    sim().advance(1.1);
    EXPECT_TRUE(faded("hud"));
    // The unlock slider's end undims.
    sim().scene().pointerDown("unlockSlider");
    sim().setSlider("unlockSlider", 1.0f);
    sim().scene().pointerUp("unlockSlider");
    sim().advance(1.1);
    EXPECT_TRUE(visible("hud") && visible("topHUD"));
}

TEST_F(UIControllerTest, WithEverythingShownTheLockLeavesTheHUDVisible) {
    launch();
    settings().setSessionUIDisplay(SessionUIBehavior::All);
    startSession();
    sim().tap("lockButton");
    sim().advance(6.0);
    EXPECT_TRUE(visible("topHUD") && visible("hud") && visible("freqHUD"));
}

TEST_F(UIControllerTest, ComingBackFromTheBackgroundUndims) {
    launch();
    startSession();
    sim().advance(6.5);
    ASSERT_TRUE(faded("hud"));
    sim().setBackground(true);
    // The background also pauses a running session, so it is a paused one that shows again here.
    sim().setBackground(false);
    sim().advance(1.1);
    EXPECT_TRUE(visible("hud"));
    EXPECT_FALSE(app().uiDimmed());
}

TEST_F(UIControllerTest, NightDisplayDuringASessionDarkensAndRestores) {
    launch();
    // With the breather off and a palette color chosen for the day, the test can tell what the
    // night overrides and whether each choice returns.
    settings().setDisplayBreather(false);
    settings().setBackgroundColor(3);
    app().updateShowBreather();
    startSession();
    ASSERT_TRUE(widget<Node>("breatherMin").shown());
    ASSERT_EQ(widget<OpacityGroup>("breatherGroup").alpha(), 0.0f);

    sim().tap("nightDisplayButton");
    sim().frame();
    EXPECT_TRUE(settings().NightDisplay);
    EXPECT_FALSE(settings().FirstNightDisplay());
    EXPECT_EQ(background(), MainBackground::NIGHT_COLOR);
    EXPECT_FALSE(widget<Node>("breatherMin").shown());
    EXPECT_FALSE(widget<Node>("breatherMax").shown());
    // The breather shows even though it is switched off for the day, as the night's soft glow.
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(),
              Breather::nightOpacity(widget<Image>("breatherImage").color()));
    EXPECT_GT(widget<OpacityGroup>("breatherGroup").alpha(), 0.0f);
    EXPECT_EQ(widget<Button>("nightDisplayButton").picture(), "night_on");
    // Two seconds keep well inside the five-second wait; a dimmed night button would ignore the
    // next tap.
    sim().advance(2.0);
    EXPECT_GT(scale(), Breather::MAX_SCALE);  // the night range

    sim().tap("nightDisplayButton");
    sim().frame();
    EXPECT_FALSE(settings().NightDisplay);
    EXPECT_EQ(background(), paletteBackground(3));
    EXPECT_TRUE(widget<Node>("breatherMin").shown());
    EXPECT_TRUE(widget<Node>("breatherMax").shown());
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(), 0.0f);
    EXPECT_EQ(widget<Button>("nightDisplayButton").picture(), "night_off");
    EXPECT_EQ(app().timerState(), TimerState::Running);
}

TEST_F(UIControllerTest, NightDisplayKeptAcrossALaunch) {
    launch();
    // The limits are wanted by day, so their absence after the relaunch comes from the night
    // display and not from the setting.
    settings().setDisplayBreatherLimits(true);
    sim().tap("nightDisplayButton");
    relaunch();
    EXPECT_TRUE(settings().NightDisplay);
    EXPECT_EQ(background(), MainBackground::NIGHT_COLOR);
    EXPECT_FALSE(widget<Node>("breatherMin").shown());
    EXPECT_EQ(widget<Button>("nightDisplayButton").picture(), "night_on");
    // Limits switched off stay off when the night ends.
    settings().setDisplayBreatherLimits(false);
    sim().tap("nightDisplayButton");
    EXPECT_FALSE(widget<Node>("breatherMin").shown());
}

}  // namespace
}  // namespace tobrel
