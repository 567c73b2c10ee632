// The web host runs frames only when the scene needs them: a frame in which the scene rests
// (no work, no finger, no wake due) is skipped; skipped while time counts (a session), it runs
// unshown when the loop next wakes, and otherwise it is only counted. Here two apps run the
// same session, one every 1/60 s frame and one as that host does, and every runner path must
// be the same at each wake, whatever the mode, rhythm, display, pauses, swipes and stalls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/scene.hpp"
#include "platform/sim/temp_folder.hpp"
#include "state_paths.hpp"
#include "support/sim_fixture.hpp"
#include "ui/top_hud_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tobrel {
namespace {

// The paths whose values differ, with both values.
std::vector<std::string> differences(const nlohmann::json& a, const nlohmann::json& b) {
    std::vector<std::string> out;
    for (const auto& [path, value] : a.items()) {
        if (!b.contains(path) || b[path] != value)
            out.push_back(path + ": " + value.dump() + " / " + (b.contains(path) ? b[path].dump() : "none"));
    }
    for (const auto& [path, value] : b.items()) {
        if (!a.contains(path)) out.push_back(path + ": none / " + value.dump());
    }
    return out;
}

class WakeSteppingTest : public test::SimFixture {
protected:
    void SetUp() override { fresh(); }

    // Both apps at their first launch, their welcome pages closed.
    void fresh() {
        launchFresh();
        m_everyLog = m_wakingLog = nlohmann::json::array();
        m_waking.reset();
        m_slept = false;
        m_wake.reset();
        m_wakingData = std::make_unique<sim::TempFolder>();
        sim::SimOptions o = options();
        o.dataFolder = m_wakingData->path();
        m_waking = std::make_unique<sim::SimApp>(o);
        m_waking->tap("infoPanelCenterBttn");  // as the fixture closes sim()'s
    }

    sim::SimApp& every() { return sim(); }
    sim::SimApp& waking() { return *m_waking; }

    // The same action on both apps, at the same clock. For the waking app it is a host event,
    // which asks for the frame that shows what it changed.
    void both(const std::function<void(sim::SimApp&)>& action) {
        action(every());
        action(waking());
        m_eventAsksForAFrame = true;
    }

    // `seconds` of frames; the waking app sleeps through a due wake for `lateFrames` more
    // frames (a late timer), running the frames it skipped when it wakes. While it sleeps, what
    // it showed last must be what the other app shows, but along the motions.
    void run(double seconds, int lateFrames = 0) {
        const double end = every().host().clock.exactTime() + seconds - 1e-9;
        int late = 0;
        for (int frame = 0; every().host().clock.exactTime() < end; ++frame) {
            every().frame();
            Scene& scene = waking().scene();
            // The clock of the next frame, as the simulated clock will read it.
            const auto next = static_cast<float>(waking().host().clock.exactTime() + waking().frameTime());
            // As the web host: the last frame it showed says whether it needs the next one, or
            // else when to wake; it sleeps until then (the frames it runs unshown meanwhile tell
            // it nothing).
            if (!m_slept) m_wake = scene.nextWakeTime();
            if (late > 0 || (m_wake && *m_wake <= next)) ++late;
            if ((!m_slept && scene.hasWork()) || late > lateFrames || m_eventAsksForAFrame) {
                waking().frame();
                ++m_shownFrames;
                if (m_slept) compare();
                m_slept = false;
                late = 0;
                m_eventAsksForAFrame = false;
                continue;
            }
            if (!m_slept) m_shown = withoutMotions(waking());
            m_slept = true;
            if (scene.countsTimeAtRest()) {
                waking().frame();  // unshown: run at the next wake
            } else {
                waking().host().clock.skipFrame(waking().frameTime());
            }
            if (frame % 30 == 0 && late == 0) {
                const auto diff = differences(withoutMotions(every()), m_shown);
                ASSERT_TRUE(diff.empty())
                    << "asleep at " << every().host().clock.time() << ": " << diff.front();
            }
        }
    }

    void compare() {
        ++m_wakes;
        const auto diff = differences(state(every()), state(waking()));
        ASSERT_TRUE(diff.empty()) << "at " << every().host().clock.time() << ": " << diff.front();
    }

    int wakes() const { return m_wakes; }
    // The frames the waking app has run and shown, those run after a rest included.
    int shownFrames() const { return m_shownFrames; }

    // Every path, with the app's whole log so far (its data folder's own name left out).
    nlohmann::json state(sim::SimApp& app) {
        const bool isEvery = &app == &every();
        const std::string folder = isEvery ? m_data.path() : m_wakingData->path();
        nlohmann::json& log = isEvery ? m_everyLog : m_wakingLog;
        nlohmann::json all = runner::readAll(app);
        for (auto line : all["log"]) {
            std::string text = line["text"];
            for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
                text.replace(at, folder.size(), "DATA");
            line["text"] = text;
            log.push_back(line);
        }
        all["log"] = log;
        return all;
    }

    // What stays as it is while the app rests: every path but the clock's and the motions', and
    // the faded-out counter's (the page shows it at the next wake, before it can be seen). The
    // sound's side is left out too: a clip that ends is an event that wakes the host, the plan
    // (and its record of plays) goes on on the audio clock, and the system's media controls take the time
    // left as the page wakes (while the counter is faded out, once a phase).
    nlohmann::json withoutMotions(sim::SimApp& app) {
        nlohmann::json all = state(app);
        for (const char* path : {"clock", "elapsed", "localTime", "rest", "log", "breather.scale",
                                 "breather.position", "widget.breather.scale", "widget.progressBar.value",
                                 "audio.sources", "audio.plan", "audio.events", "nowPlaying"}) {
            all.erase(path);
        }
        if (!app.app().topHUDCtrl->counterShown()) {
            all.erase("widget.counterText.text");
            all.erase("widget.progressBar.accessibleValue");
        }
        // A group's opacity while it fades along a motion, wherever a path reports it.
        std::vector<std::string> fading;
        for (const auto& [path, value] : all.items()) {
            const std::string suffix = ".alphaMotion";
            if (!value.is_null() && path.starts_with("widget.") && path.ends_with(suffix))
                fading.push_back(path.substr(7, path.size() - 7 - suffix.size()));
        }
        for (const std::string& name : fading) {
            all.erase("widget." + name + ".alpha");
            if (all["dim"].contains(name)) all["dim"][name].erase("alpha");
            if (name == "messageBox") all["messageBox"].erase("alpha");
        }
        return all;
    }

private:
    std::unique_ptr<sim::TempFolder> m_wakingData;
    std::unique_ptr<sim::SimApp> m_waking;
    nlohmann::json m_everyLog = nlohmann::json::array();
    nlohmann::json m_wakingLog = nlohmann::json::array();
    int m_wakes = 0;
    int m_shownFrames = 0;
    bool m_eventAsksForAFrame = false;
    // The waking app's rest, from one run to the next: whether it sleeps, until when, and what
    // it showed last.
    bool m_slept = false;
    std::optional<float> m_wake;
    nlohmann::json m_shown;
};

// A press as a user makes it: a dimmed interface wakes at the first, which does nothing else.
void pressAsAUser(sim::SimApp& app, const std::string& name) {
    const auto ui = app.scene().context().components.findAll<UIController>();
    if (!ui.empty() && ui.front()->dimsSomething()) {
        app.tap(name);
        app.frame();
    }
    app.tap(name);
}

struct Case {
    const char* name;
    std::function<void(UserSettings&)> settings;
    std::function<void(sim::SimApp&)> before;  // on both apps, before the session starts
};

TEST_F(WakeSteppingTest, ASessionStepsAlikeAtEveryWake) {
    const Case cases[] = {
        {"normal, breather only", [](UserSettings&) {}, [](sim::SimApp&) {}},
        {"normal, everything shown", [](UserSettings& s) { s.setSessionUIDisplay(SessionUIBehavior::All); },
         [](sim::SimApp&) {}},
        {"breather and progress",
         [](UserSettings& s) { s.setSessionUIDisplay(SessionUIBehavior::SphereTimer); }, [](sim::SimApp&) {}},
        {"3 breaths a minute", [](UserSettings& s) { s.setFrequency(3.0f); }, [](sim::SimApp&) {}},
        {"12 breaths a minute", [](UserSettings& s) { s.setFrequency(12.0f); }, [](sim::SimApp&) {}},
        {"target", [](UserSettings&) {}, [](sim::SimApp& a) { a.app().onModeChanged(Mode::Target); }},
        {"advanced",
         [](UserSettings& s) {
             s.setInhDuration(3.5f);
             s.setExhDuration(6.25f);
         },
         [](sim::SimApp& a) { a.app().onModeChanged(Mode::Advanced); }},
        {"yoga", [](UserSettings&) {}, [](sim::SimApp& a) { a.app().onModeChanged(Mode::Yoga); }},
        {"night display", [](UserSettings&) {}, [](sim::SimApp& a) { a.tap("nightDisplayButton"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        both([&](sim::SimApp& a) {
            c.settings(a.app().userSettings());
            a.app().settingsChanged();
        });
        run(1.0);
        both(c.before);
        run(2.0);  // the help page a first use of a mode opens
        both([](sim::SimApp& a) { a.tap("infoPanelCenterBttn"); });
        run(0.5);
        both([](sim::SimApp& a) { a.tap("startBttn"); });
        run(40.0);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(every().app().timerState(), TimerState::Running);
        EXPECT_GE(every().breather().PhaseCounter(), 4);
    }
    EXPECT_GT(wakes(), 9 * 8) << "several wakes a session";
}

// With the counter in sight, the host wakes once for each of its seconds, in the frame that
// shows it (the counter is refreshed on every third frame, wherever the session's start fell
// among them), and once a phase.
TEST_F(WakeSteppingTest, AShownCounterWakesTheHostOnceASecond) {
    for (int startFrame = 0; startFrame < 3; ++startFrame) {
        SCOPED_TRACE(startFrame);
        fresh();
        both([](sim::SimApp& a) {
            a.app().userSettings().setSessionUIDisplay(SessionUIBehavior::All);
            a.app().settingsChanged();
        });
        run(1.0 + startFrame / 60.0);
        both([](sim::SimApp& a) { a.tap("startBttn"); });
        run(7.0);  // the start's fades and the dimming, which dims nothing here
        const int before = shownFrames();
        const int phasesBefore = every().breather().PhaseCounter();
        run(20.0);
        ASSERT_FALSE(HasFatalFailure());
        const int phases = every().breather().PhaseCounter() - phasesBefore;
        EXPECT_GE(phases, 3);
        EXPECT_LE(shownFrames() - before, 20 + phases) << "a frame a second and one a phase";
    }
}

// Pauses, swipes and keys, late wakes, long frames and the session's end, in one session.
TEST_F(WakeSteppingTest, PausesSwipesStallsAndTheEndStepAlike) {
    both([](sim::SimApp& a) {
        a.app().userSettings().setDuration(60);
        a.app().settingsChanged();
    });
    run(1.0);
    both([](sim::SimApp& a) { a.tap("startBttn"); });
    run(7.3);
    both([](sim::SimApp& a) { pressAsAUser(a, "startBttn"); });  // a pause
    run(3.0);
    both([](sim::SimApp& a) { pressAsAUser(a, "startBttn"); });
    run(6.0, 5);                                                         // wakes that come five frames late
    both([](sim::SimApp& a) { a.drag({500, 700}, {500, 900}, 0.05); });  // a rhythm step up
    run(8.0);
    both([](sim::SimApp& a) { a.keyStep(SwipeDirection::Horizontal, true); });  // and longer
    run(5.5);  // half-way through the dimming
    ASSERT_GT(every().app().uiCtrl->hud->alpha(), 0.0f);
    ASSERT_LT(every().app().uiCtrl->hud->alpha(), 1.0f);
    both([](sim::SimApp& a) { a.drag({500, 500}, {500, 500}, 0.05); });  // a touch wakes the controls
    run(0.5);
    both([](sim::SimApp& a) {
        a.setFrameTime(0.4f);  // a stall: one long frame
        a.frame();
        a.setFrameTime(1.0f / 60.0f);
    });
    run(9.0, 40);
    both([](sim::SimApp& a) {
        a.setFrameTime(2.5f);  // a longer one, across a phase's end
        a.frame();
        a.setFrameTime(1.0f / 60.0f);
    });
    run(60.0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(every().app().timerState(), TimerState::Completed);
    EXPECT_GT(wakes(), 15);
    compare();
}

}  // namespace
}  // namespace tobrel
