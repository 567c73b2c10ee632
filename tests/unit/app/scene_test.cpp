#include "app/scene.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/lang.hpp"

namespace tobrel {
namespace {

class SceneTest : public test::SimFixture {
protected:
    bool usable(const char* name) { return widget<Button>(name).acceptsInput(); }
    bool faceDrawn(const char* name) { return widget<Button>(name).imageDrawn(); }
    const std::vector<std::string>& shared() { return sim().host().system.sharedTexts(); }
};

TEST_F(SceneTest, ALaunchedSceneOffersOnlyTheStart) {
    launch();
    sim().frame();
    EXPECT_TRUE(usable("startBttn"));
    for (const char* hidden : {"stopBttn", "shareBttn"}) {
        EXPECT_FALSE(usable(hidden)) << hidden;
        EXPECT_FALSE(faceDrawn(hidden)) << hidden;
    }
    EXPECT_FALSE(usable("lockButton"));
    EXPECT_TRUE(faceDrawn("lockButton"));
    EXPECT_FALSE(widget<Node>("lockScreen").shown());
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
}

TEST_F(SceneTest, ControlsAreFoundByName) {
    launch();
    for (const char* name : {"startBttn", "stopBttn", "shareBttn", "lockButton", "quitButton"}) {
        EXPECT_TRUE(sim().tap(name)) << name;
    }
    EXPECT_FALSE(sim().tap("noSuchButton"));
    // A label is no control to tap, a button no slider.
    EXPECT_FALSE(sim().tap("counterText"));
    EXPECT_FALSE(sim().setSlider("startBttn", 1.0f));
    EXPECT_TRUE(sim().setSlider("unlockSlider", 0.5f));
}

TEST_F(SceneTest, StartAndStopDriveTheTimerAndTheControls) {
    launch();
    sim().tap("startBttn");
    EXPECT_EQ(app().timerState(), TimerState::Running);
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(usable("stopBttn"));
    EXPECT_TRUE(usable("lockButton"));
    sim().advance(3.0);

    // While running the stop control is hidden: a tap does nothing.
    sim().tap("stopBttn");
    EXPECT_EQ(app().timerState(), TimerState::Running);

    sim().tap("startBttn");
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_TRUE(usable("stopBttn"));
    EXPECT_TRUE(faceDrawn("stopBttn"));
    EXPECT_FALSE(usable("lockButton"));

    sim().tap("stopBttn");
    sim().frame();
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
    EXPECT_EQ(app().sessionTotalElapsedTime(), 0.0f);
    EXPECT_EQ(widget<Label>("counterText").text(), "00:00");
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
    EXPECT_FALSE(usable("stopBttn"));
    EXPECT_FALSE(usable("shareBttn"));
}

TEST_F(SceneTest, TheLockControlLocksARunningSession) {
    launch();
    sim().tap("lockButton");
    EXPECT_FALSE(widget<Node>("lockScreen").shown());
    sim().tap("startBttn");
    sim().tap("lockButton");
    EXPECT_TRUE(widget<Node>("lockScreen").shown());
    EXPECT_TRUE(app().screenLocked());
}

TEST_F(SceneTest, ShareSendsTheShareMessageInTheInterfaceLanguage) {
    for (const char* language : {"English", "French"}) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        const std::string message = component<Lang>().getString("sharemsg");
        EXPECT_NE(message, "sharemsg");
        // Hidden while stopped and while running.
        sim().tap("shareBttn");
        sim().tap("startBttn");
        sim().tap("shareBttn");
        EXPECT_TRUE(shared().empty()) << language;
        sim().tap("startBttn");
        sim().tap("shareBttn");
        EXPECT_EQ(shared(), std::vector<std::string>{message}) << language;
    }
}

TEST_F(SceneTest, QuitSavesAndAsksTheSystemToQuit) {
    launch();
    flick(0.0f, 0.1f);
    ASSERT_FLOAT_EQ(settings().Frequency(), 5.75f);
    sim().tap("quitButton");
    EXPECT_TRUE(sim().host().system.quitRequested());
    const auto file = sim().settingsFileText();
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("<Frequency>5.75</Frequency>"), std::string::npos) << *file;
}

TEST_F(SceneTest, OnIPhoneThereIsNoQuitControl) {
    sim::SimOptions o = options();
    o.platform = PlatformKind::IPhone;
    launch(o);
    sim().tap("quitButton");
    EXPECT_FALSE(sim().host().system.quitRequested());
}

TEST_F(SceneTest, TheNextLaunchContinuesFromTheSavedRecord) {
    launch();
    const int runs = settings().RunCounter();
    flick(0.0f, 0.1f);
    sim().setBackground(true);  // a save point
    relaunch();
    EXPECT_EQ(settings().RunCounter(), runs + 1);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(widget<Label>("centerText").text(), "5.75");
}

}  // namespace
}  // namespace tobrel
