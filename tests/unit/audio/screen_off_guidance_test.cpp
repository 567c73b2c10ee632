#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"
#include "ui/message_box.hpp"

namespace tobrel::test {
namespace {

class ScreenOffGuidanceTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    void press(const char* name) { ASSERT_TRUE(sim().tap(name)) << name; }
    void openSoundPage() {
        press("settingsButton");
        press("audioButton");
    }
    void runInBackground(double seconds) {
        sim().setBackground(true);
        sim().advance(seconds);
    }
    std::string note() { return widget<Label>("screenOffGuidanceNote").text(); }
};

TEST_F(ScreenOffGuidanceTest, TheSwitchIsSavedAfterTheOtherSettingsAndAFileWithoutItReadsAsOff) {
    EXPECT_FALSE(settings().GuideWithScreenOff());
    openSoundPage();
    ASSERT_TRUE(sim().setToggle("screenOffGuidanceToggle", true));
    press("settingsCloseButton");
    const std::string file = *sim().settingsFileText();
    const auto at = file.find("<GuideWithScreenOff>true</GuideWithScreenOff>");
    ASSERT_NE(at, std::string::npos) << file;
    EXPECT_GT(at, file.find("<ShowPhaseWord>"));
    relaunch();
    EXPECT_TRUE(settings().GuideWithScreenOff());
    EXPECT_TRUE(widget<Toggle>("screenOffGuidanceToggle").isOn());

    // An older file, without the element.
    std::string older = file;
    older.erase(at, std::string("<GuideWithScreenOff>true</GuideWithScreenOff>").size());
    const std::string path = app().userSettingsFile();
    sim().quit();
    ASSERT_TRUE(sim().host().storage.replaceText(path, older));
    relaunch();
    EXPECT_FALSE(settings().GuideWithScreenOff());
}

// Going to the background pauses the session, unless the switch is on with the sound on and a
// host whose sound plays on.
TEST_F(ScreenOffGuidanceTest, TheBackgroundPausesUnlessTheSessionCanBeGuidedBySound) {
    struct Case {
        const char* name;
        bool guide;
        bool sound;
        bool hostPlays;
        bool goesOn;
        const char* note;
    } cases[] = {
        {"off", false, true, true, false, "The session goes on"},
        {"on", true, true, true, true, "The session goes on"},
        {"on, sound off", true, false, true, false, "No effect while the sound is off"},
        {"on, host without", true, true, false, false, "This browser cannot play sound"},
    };
    for (const Case& c : cases) {
        sim::SimOptions o = options();
        o.backgroundSound = c.hostPlays;
        launch(o);
        settings().setGuideWithScreenOff(c.guide);
        if (!c.sound) press("audioSwitchButton");
        sim().frame();
        EXPECT_EQ(note().rfind(c.note, 0), 0u) << c.name << ": " << note();
        EXPECT_EQ(widget<Toggle>("screenOffGuidanceToggle").interactable(), c.hostPlays) << c.name;
        press("startBttn");
        sim().advance(1.0);
        runInBackground(30.0);
        EXPECT_EQ(app().timerState(), c.goesOn ? TimerState::Running : TimerState::Paused) << c.name;
        EXPECT_NEAR(app().sessionTotalElapsedTime(), c.goesOn ? 31.0f : 1.0f, 0.05f) << c.name;
        sim().setBackground(false);
        sim().frame();
        EXPECT_EQ(widget<Image>("startBttnIcon").picture(), c.goesOn ? "pause" : "play") << c.name;
        if (c.sound) {
            // Turning the sound on again takes the note back.
            continue;
        }
        press("audioSwitchButton");
        sim().frame();
        EXPECT_EQ(note().rfind("The session goes on", 0), 0u) << note();
    }
}

// A hidden page cannot vibrate: the phase cues come back with the page.
TEST_F(ScreenOffGuidanceTest, PhaseVibrationsWaitForTheForeground) {
    settings().setGuideWithScreenOff(true);
    press("startBttn");
    sim().advance(1.0);
    const auto before = sim().host().vibration.records().size();
    runInBackground(30.0);
    EXPECT_EQ(sim().host().vibration.records().size(), before);
    sim().setBackground(false);
    sim().advance(12.0);
    EXPECT_GT(sim().host().vibration.records().size(), before);
}

// When the system takes the sound output the session pauses, as the pause control would; a
// message says why, once the app shows.
TEST_F(ScreenOffGuidanceTest, TheSessionPausesWhenTheSoundOutputIsTaken) {
    settings().setGuideWithScreenOff(true);
    press("startBttn");
    sim().advance(1.0);
    app().audioOutputTaken();
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
    EXPECT_TRUE(component<MessageBox>().isShown());
    sim().advance(6.0);

    press("startBttn");
    sim().setBackground(true);
    sim().advance(5.0);
    app().audioOutputTaken();
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    sim().advance(5.0);
    EXPECT_FALSE(component<MessageBox>().isShown());
    const float elapsed = app().sessionTotalElapsedTime();
    sim().setBackground(false);
    sim().frame();
    EXPECT_TRUE(component<MessageBox>().isShown());
    EXPECT_FLOAT_EQ(app().sessionTotalElapsedTime(), elapsed);
}

// The lock screen's actions do what the start and stop controls do, and it shows the session.
TEST_F(ScreenOffGuidanceTest, TheMediaControlsActLikeTheStartAndStopControls) {
    const NowPlaying& shown = sim().host().audio.nowPlaying();
    EXPECT_EQ(shown.state, NowPlayingState::None);
    app().mediaAction(MediaAction::Pause);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
    app().mediaAction(MediaAction::Play);
    EXPECT_EQ(app().timerState(), TimerState::Running);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "pause");
    EXPECT_TRUE(sim().host().audio.source("audioSource1")->isPlaying());
    sim().advance(2.0);
    EXPECT_EQ(shown.title, "Tobrel");
    EXPECT_EQ(shown.text, "5.5 breaths per minute · 04:58 left");
    EXPECT_EQ(shown.state, NowPlayingState::Playing);
    app().mediaAction(MediaAction::Play);
    EXPECT_EQ(app().timerState(), TimerState::Running);
    app().mediaAction(MediaAction::Pause);
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    sim().frame();
    EXPECT_EQ(shown.state, NowPlayingState::Paused);
    app().mediaAction(MediaAction::Play);
    sim().advance(1.0);
    // Stop from a running session: the pause, then the stop control.
    app().mediaAction(MediaAction::Stop);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
    EXPECT_EQ(breather().PhaseCounter(), 0);
    sim().frame();
    EXPECT_EQ(shown.state, NowPlayingState::None);

    // With the screen off, play resumes a session only where sound can guide it.
    for (const bool guide : {false, true}) {
        settings().setGuideWithScreenOff(guide);
        sim().setBackground(true);
        app().mediaAction(MediaAction::Play);
        EXPECT_EQ(app().timerState(), guide ? TimerState::Running : TimerState::Stopped) << guide;
        sim().advance(20.0);
        sim().setBackground(false);
        if (guide) {
            EXPECT_NEAR(app().sessionTotalElapsedTime(), 20.0f, 0.05f);
        }
    }
}

// The lock screen is what shows a session guided with the screen off: its time left turns each
// second there, by a wake of its own, while in the foreground a session whose counter is hidden
// still wakes only for what the screen shows. The system is given the position to move on.
TEST_F(ScreenOffGuidanceTest, TheLockScreenCountsTheSecondsLeftOnlyWhileTheSessionGuidesInTheBackground) {
    settings().setGuideWithScreenOff(true);
    press("startBttn");
    // Past the dimming of the controls (5 s) and their fade, which hide the counter, into the
    // second phase.
    sim().advance(7.0);
    const NowPlaying& shown = sim().host().audio.nowPlaying();
    const auto nextWake = [&] { return *sim().scene().nextWakeTime() - sim().host().clock.time(); };
    ASSERT_GT(nextWake(), 1.5f) << "a foreground session whose counter is hidden wakes for the phase's end";
    EXPECT_FLOAT_EQ(shown.duration, 300.0f);

    sim().setBackground(true);
    sim().frame();
    // From wake to wake (the lock screen's and the phases'), each at most a second apart: the
    // text always shows the whole seconds left, and each new one comes with its position (of the
    // frame it turned in, within the last one).
    std::vector<std::string> texts;
    while (app().sessionTotalElapsedTime() < 12.0f) {
        const float in = nextWake();
        ASSERT_LE(in, 1.0f + 0.002f);
        sim().advance(in);
        const int left = static_cast<int>(std::ceil(300.0f - app().sessionTotalElapsedTime()));
        EXPECT_EQ(shown.text, "5.5 breaths per minute · 04:" + std::to_string(left - 240) + " left");
        if (texts.empty() || texts.back() != shown.text) {
            texts.push_back(shown.text);
            EXPECT_NEAR(shown.position, app().sessionTotalElapsedTime(), 0.02f);
        }
    }
    EXPECT_EQ(texts.size(), 5u);

    // Paused from the lock screen, nothing changes there until it plays again.
    app().mediaAction(MediaAction::Pause);
    sim().frame();
    EXPECT_EQ(shown.state, NowPlayingState::Paused);
    EXPECT_FALSE(sim().scene().nextWakeTime().has_value() && nextWake() <= 1.0f + 0.002f);
    sim().setBackground(false);
    app().mediaAction(MediaAction::Play);
    sim().advance(6.0);
    EXPECT_GT(nextWake(), 1.0f + 0.002f) << "back in the foreground, no wake for the lock screen";
}

}  // namespace
}  // namespace tobrel::test
