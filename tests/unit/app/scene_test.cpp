#include "app/scene.hpp"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/outbound_addresses.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/lang.hpp"
#include "ui/top_hud_controller.hpp"
#include "ui/ui_controller.hpp"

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
        // The app's address ends the text, and goes with it as the share's address.
        EXPECT_EQ(shared(), std::vector<std::string>{message + " " + outbound::APP_PAGE}) << language;
        EXPECT_EQ(sim().host().system.sharedUrls(), std::vector<std::string>{outbound::APP_PAGE}) << language;
    }
}

TEST_F(SceneTest, QuitSavesAndAsksTheSystemToQuit) {
    launch();
    flick(0.0f, 0.25f);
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
    flick(0.0f, 0.25f);
    sim().setBackground(true);  // a save point
    relaunch();
    EXPECT_EQ(settings().RunCounter(), runs + 1);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(widget<Label>("centerText").text(), "5.75");
}

// Every widget property as text, by "widget.property".
class StateSink : public WidgetSink {
public:
    std::map<std::string, std::string> values;
    void setBool(const std::string& w, std::string_view p, bool v) override {
        put(w, p, v ? "true" : "false");
    }
    void setNumber(const std::string& w, std::string_view p, double v) override {
        put(w, p, std::to_string(v));
    }
    void setText(const std::string& w, std::string_view p, std::string_view v) override { put(w, p, v); }
    void setColor(const std::string& w, std::string_view p, Color c) override {
        put(w, p, std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    void setTextList(const std::string& w, std::string_view p, const std::vector<std::string>& v) override {
        put(w, p, std::to_string(v.size()));
    }
    void fireTrigger(const std::string& w, std::string_view t) override { put(w, "trigger", t); }

private:
    void put(const std::string& w, std::string_view p, std::string_view v) {
        values[w + "." + std::string(p)] = std::string(v);
    }
};

std::map<std::string, std::string> widgetState(Scene& scene) {
    StateSink sink;
    for (const Widget* w : scene.widgets().all()) w->describe(sink);
    return sink.values;
}

// Counts the properties a flush hands to the host.
class CountingSink : public StateSink {
public:
    int writes = 0;
    void setNumber(const std::string& w, std::string_view p, double v) override {
        ++writes;
        StateSink::setNumber(w, p, v);
    }
    void setText(const std::string& w, std::string_view p, std::string_view v) override {
        ++writes;
        StateSink::setText(w, p, v);
    }
    void setBool(const std::string& w, std::string_view p, bool v) override {
        ++writes;
        StateSink::setBool(w, p, v);
    }
};

TEST_F(SceneTest, AtRestNoFrameHasWorkAndNoneChangesAWidget) {
    launch();
    // The first frame applies the loaded settings; the mode selector's first fold (a second
    // at most) and the start-up's delayed calls follow.
    EXPECT_TRUE(sim().scene().hasWork());
    EXPECT_LT(framesUntil([&] { return !sim().scene().hasWork(); }, 120), 120);
    sim().advance(1.0);
    EXPECT_FALSE(sim().scene().nextDelayedCall().has_value());
    CountingSink sink;
    sim().scene().widgets().flushChanges(sink);
    for (int i = 0; i < 120; ++i) {
        sim().host().clock.beginFrame(sim().frameTime());
        sim().scene().frame();
        EXPECT_FALSE(sim().scene().hasWork());
    }
    sim().scene().widgets().flushChanges(sink);
    EXPECT_EQ(sink.writes, 0);
}

TEST_F(SceneTest, ASessionASettingChangeATweenOrAWaitingReallowAreWork) {
    launch();
    sim().frame();
    sim().tap("startBttn");
    EXPECT_TRUE(sim().scene().hasWork()) << "running";
    sim().tap("startBttn");
    sim().frame();
    // Paused, the guidance fades out, then nothing is left to do.
    EXPECT_TRUE(sim().scene().hasWork()) << "a fade-out";
    EXPECT_LT(framesUntil([&] { return !sim().scene().hasWork(); }, 600), 600) << "paused";

    app().settingsChanged();
    EXPECT_TRUE(sim().scene().hasWork()) << "a pending change";
    sim().frame();

    // The unlock slider let go short of its end slides back: a tween.
    sim().scene().pointerDown("unlockSlider");
    sim().setSlider("unlockSlider", 0.5f);
    sim().scene().pointerUp("unlockSlider");
    EXPECT_TRUE(sim().scene().hasWork()) << "a tween";
    const int frames = framesUntil([&] { return !sim().scene().hasWork(); }, 100);
    EXPECT_EQ(widget<Slider>("unlockSlider").value(), 0.0f);
    EXPECT_GT(frames, 10);

    app().allowSwipe(false);
    app().allowSwipeWhenFingerUp();
    EXPECT_TRUE(sim().scene().hasWork()) << "swipes allowed again at the next frame without a finger";
    sim().frame();
    EXPECT_FALSE(sim().scene().hasWork());
}

TEST_F(SceneTest, TheNextDelayedCallIsTheEarliestPending) {
    launch();
    sim().advance(1.5);  // past the start-up's delayed calls and the mode selector's first fold
    Context& context = sim().scene().context();
    const float now = sim().host().clock.time();
    int ran = 0;
    context.delayedCalls.invoke(this, "later", 3.0f, [&] { ++ran; });
    context.delayedCalls.invoke(this, "sooner", 1.0f, [&] { ++ran; });
    ASSERT_TRUE(sim().scene().nextDelayedCall().has_value());
    EXPECT_FLOAT_EQ(*sim().scene().nextDelayedCall(), now + 1.0f);
    EXPECT_FALSE(sim().scene().hasWork()) << "a delayed call is waited for, not worked at";
    sim().advance(1.0);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(*sim().scene().nextDelayedCall(), now + 3.0f);
}

// The web host skips the frames at rest. Two apps run the same script, one every frame and
// one skipping every frame that has no work, no touch and no delayed call due: they end in
// the same state, whatever the script does between rests.
TEST_F(SceneTest, SkippingTheFramesAtRestChangesNothing) {
    launch();
    sim::TempFolder otherData;
    sim::SimOptions o = options();
    o.dataFolder = otherData.path();
    sim::SimApp resting(o);
    resting.tap("infoPanelCenterBttn");  // its welcome page, as the fixture closes sim()'s

    // As the web host: a frame skipped while time counts is run when the loop wakes, unshown
    // (here at once: the state is the same), any other is only counted.
    auto restingFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            sim::SimClock& clock = resting.host().clock;
            const auto due = resting.scene().nextWakeTime();
            const bool dueNow = due && *due <= clock.time() + resting.frameTime();
            if (resting.scene().hasWork() || dueNow || resting.scene().countsTimeAtRest()) {
                resting.frame();
            } else {
                clock.skipFrame(resting.frameTime());
            }
        }
    };
    int everyFrameCalls = 0;
    int restingCalls = 0;
    float everyFrameCallTime = 0.0f;
    float restingCallTime = 0.0f;
    auto both = [&](auto&& step) {
        step(sim());
        step(resting);
    };
    auto idle = [&](int count) {
        sim().frames(count);
        restingFrames(count);
    };

    idle(90);
    both([](sim::SimApp& a) { a.drag({500, 700}, {500, 1100}, 0.1); });
    idle(30);
    both([](sim::SimApp& a) { a.drag({500, 700}, {250, 700}, 0.1); });
    sim().scene().context().delayedCalls.invoke(this, "call", 1.25f, [&] {
        ++everyFrameCalls;
        everyFrameCallTime = sim().host().clock.time();
    });
    resting.scene().context().delayedCalls.invoke(this, "call", 1.25f, [&] {
        ++restingCalls;
        restingCallTime = resting.host().clock.time();
    });
    idle(100);
    EXPECT_EQ(everyFrameCalls, 1);
    EXPECT_EQ(restingCalls, 1);
    EXPECT_EQ(restingCallTime, everyFrameCallTime);
    both([](sim::SimApp& a) { a.tap("startBttn"); });
    idle(200);
    both([](sim::SimApp& a) { a.tap("startBttn"); });
    idle(45);
    both([](sim::SimApp& a) { a.keyStep(SwipeDirection::Vertical, true); });
    idle(10);

    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f + 0.25f);
    EXPECT_EQ(settings().Duration(), 240);
    EXPECT_EQ(resting.app().sessionTotalElapsedTime(), app().sessionTotalElapsedTime());
    EXPECT_EQ(resting.breather().position(), breather().position());
    EXPECT_EQ(widgetState(resting.scene()), widgetState(sim().scene()));
}

// A running session rests between its wake times: the frames before one change no widget that
// can be seen but by the motions handed to the host, which give the very numbers the frames
// set, and hand the sound nothing new (it plays what was planned) and make no vibration. Most of a session's
// frames are such frames. (The counter and the bar's words, faded out with the top, still count on: the host
// shows them at its next wake, before they can be seen.)
TEST_F(SceneTest, ASessionAtRestChangesOnlyItsMotionsUntilItsWakeTime) {
    launch();
    sim().frame();
    sim().tap("startBttn");
    // The first clip's fades.
    ASSERT_LT(framesUntil([&] { return !sim().scene().hasWork(); }, 600), 600);

    const auto& breatherNode = widget<Node>("breather");
    const auto& bar = widget<Slider>("progressBar");
    // The groups that fade along a motion (the controls' dimming), with their motions.
    auto fades = [&] {
        std::vector<std::pair<const OpacityGroup*, Motion>> out;
        for (const Widget* w : sim().scene().widgets().all()) {
            const auto* group = dynamic_cast<const OpacityGroup*>(w);
            if (group != nullptr && group->alphaMotion()) out.emplace_back(group, *group->alphaMotion());
        }
        return out;
    };
    int fadingFrames = 0;
    auto withoutMotions = [&] {
        auto state = widgetState(sim().scene());
        state.erase("breather.scale");
        state.erase("progressBar.value");
        for (const auto& [group, motion] : fades()) state.erase(group->name() + ".alpha");
        if (!app().topHUDCtrl->counterShown()) {
            state.erase("counterText.text");
            state.erase("progressBar.accessibleValue");
        }
        return state;
    };
    auto soundsAndVibrations = [&] {
        std::size_t plans = 0;
        for (const char* name : {"audioSource1", "audioSource2", "endSessionSource"}) {
            plans += static_cast<std::size_t>(sim().host().audio.source(name)->schedules());
        }
        return plans + sim().host().vibration.records().size();
    };
    const int phasesBefore = breather().PhaseCounter();
    int restingFrames = 0;
    int frames = 0;
    for (; frames < 60 * 40 && app().timerState() == TimerState::Running; ++frames) {
        const bool resting = !sim().scene().hasWork();
        const std::optional<float> wake = sim().scene().nextWakeTime();
        ASSERT_TRUE(!resting || wake.has_value()) << "a session at rest always has a wake time";
        const auto before = resting ? withoutMotions() : std::map<std::string, std::string>{};
        const std::size_t cues = soundsAndVibrations();
        const std::optional<Motion> scaleMotion = breatherNode.scaleMotion();
        const std::optional<Motion> barMotion = bar.valueMotion();
        const auto fading = fades();
        sim().frame();
        const float now = sim().host().clock.time();
        if (!resting || now >= *wake) continue;
        ++restingFrames;
        ASSERT_EQ(withoutMotions(), before) << "at " << now;
        ASSERT_EQ(soundsAndVibrations(), cues) << "at " << now;
        for (const auto& [group, motion] : fading) {
            EXPECT_NEAR(group->alpha(), motion.valueAt((now - motion.startTime) / motion.seconds), 1e-3f)
                << group->name() << " at " << now;
        }
        if (!fading.empty()) ++fadingFrames;
        ASSERT_TRUE(scaleMotion && barMotion);
        EXPECT_NEAR(breatherNode.scale(),
                    scaleMotion->valueAt((now - scaleMotion->startTime) / scaleMotion->seconds), 0.01f);
        // The bar's value is set every third frame: the motion is ahead by two frames at most.
        const float barNow = barMotion->valueAt((now - barMotion->startTime) / barMotion->seconds);
        EXPECT_GE(barNow + 1e-3f, bar.value());
        EXPECT_LE(barNow, bar.value() + 2.5f * sim().frameTime());
    }
    EXPECT_GT(breather().PhaseCounter(), phasesBefore + 4) << "several phases ran";
    EXPECT_GT(restingFrames, frames * 3 / 4);
    EXPECT_GT(fadingFrames, 50) << "the controls' dimming rests along its motion";
}

// A session wakes the host for what can be seen: the counter's seconds while the counter
// shows, and otherwise nothing between the phases' ends but the dimming and the session's end.
TEST_F(SceneTest, ASessionWakesForTheCountersSecondsOnlyWhileTheCounterShows) {
    const struct {
        SessionUIBehavior display;
        bool counterShows;  // once the controls have dimmed
    } cases[] = {{SessionUIBehavior::Sphere, false},
                 {SessionUIBehavior::SphereTimer, true},
                 {SessionUIBehavior::All, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.display));
        launch();
        settings().setSessionUIDisplay(c.display);
        sim().frame();
        sim().tap("startBttn");
        sim().advance(AppControl::TIME_BEFORE_DIM + UIController::DIM_FADE_DURATION + 0.5);
        ASSERT_TRUE(app().uiDimmed());
        EXPECT_EQ(app().topHUDCtrl->counterShown(), c.counterShows);
        int wakes = 0;
        int secondWakes = 0;
        std::optional<float> lastWake;
        for (int i = 0; i < 60 * 20; ++i) {
            sim().frame();
            if (sim().scene().hasWork()) continue;
            const std::optional<float> wake = sim().scene().nextWakeTime();
            ASSERT_TRUE(wake.has_value());
            if (wake == lastWake) continue;
            lastWake = wake;
            ++wakes;
            if (*wake != *breather().phaseEndTime() - AppControl::PHASE_END_MARGIN) ++secondWakes;
        }
        if (c.counterShows) {
            EXPECT_GE(secondWakes, 15) << "one a second, but for those that fall on a phase's end";
        } else {
            EXPECT_EQ(secondWakes, 0);
            EXPECT_GE(wakes, 3) << "the phases' ends";
            // Touched, the top comes back showing the time at once.
            sim().touchNextFrame({Touch{0, {500, 500}, {0, 0}, 0.016f, TouchPhase::Began}});
            sim().frame();
            EXPECT_TRUE(app().topHUDCtrl->counterShown());
            EXPECT_TRUE(app().topHUDCtrl->showsElapsed(app().sessionTotalElapsedTime()));
        }
    }
}

}  // namespace
}  // namespace tobrel
