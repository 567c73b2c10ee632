// The cost of one frame on the simulated host: the host's own per-frame work alone (the
// floor), and a whole frame of the scene while idle, while a session runs, while a drag is in
// progress and while pending settings are applied.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app_control.hpp"
#include "engine/user_settings.hpp"
#include "heart/heart_controller.hpp"
#include "main/sim_app.hpp"
#include "main/sim_heart.hpp"
#include "platform/sim/discarding_sink.hpp"
#include "platform/sim/temp_folder.hpp"
#include "platform/toolkit/widget_registry.hpp"

namespace {

using tobrel::AppControl;
using tobrel::TimerState;
using tobrel::Touch;
using tobrel::TouchPhase;
using tobrel::UserSettings;
using tobrel::Vec2;
using tobrel::sim::SimApp;

constexpr float FRAME_TIME = 1.0f / 60.0f;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "tobrel-bench-frame: %s\n", what);
    std::exit(1);
}

// The app on a fresh data folder, with a session running at the default rhythm (or none), of
// the longest length unless another is given. When the session completes, keepRunning() puts
// a new app in its place outside the timing, so that every timed frame is a frame of a running
// session in its first hour of clock; `afterStart` redoes a benchmark's own set-up on each new
// app.
class BenchApp {
public:
    explicit BenchApp(bool running, std::function<void(SimApp&)> afterStart = {},
                      int duration = UserSettings::MAX_DURATION)
        : m_running(running), m_duration(duration), m_afterStart(std::move(afterStart)) {
        restart();
    }

    SimApp& app() { return *m_app; }

    void keepRunning(benchmark::State& state) {
        if (m_app->app().timerState() == TimerState::Running) return;
        state.PauseTiming();
        restart();
        state.ResumeTiming();
    }

private:
    void restart() {
        m_app.reset();
        tobrel::sim::SimOptions options;
        options.dataFolder = m_folder.path();
        options.resourcesFolder = TOBREL_RESOURCES_DIR;
        options.frameTime = FRAME_TIME;
        m_app = std::make_unique<SimApp>(options);
        // A first launch: its welcome page closes before anything else.
        m_app->tap("infoPanelCenterBttn");
        if (!m_running) return;
        AppControl& control = m_app->app();
        control.userSettings().setDuration(m_duration);
        control.settingsChanged();
        m_app->frame();
        if (!m_app->tap("startBttn") || control.timerState() != TimerState::Running) {
            fail("the start control did not start a session");
        }
        if (m_afterStart) m_afterStart(*m_app);
    }

    tobrel::sim::TempFolder m_folder;
    bool m_running;
    int m_duration;
    std::function<void(SimApp&)> m_afterStart;
    std::unique_ptr<SimApp> m_app;
};

// The floor: the host's own work around the scene's frame, as SimApp::frame does it (the
// clock's new frame, the frame's empty touch list, the flush of the widgets' changes) with the
// scene's frame left out, so there is nothing to flush. A frame below less this floor is what
// the scene's frame costs, with the flush of what it changed.
void BM_HostFloor(benchmark::State& state) {
    BenchApp bench(true);
    tobrel::sim::SimHost& host = bench.app().host();
    tobrel::WidgetRegistry& widgets = bench.app().scene().widgets();
    for (auto _ : state) {
        host.clock.beginFrame(FRAME_TIME);
        host.input.setTouches({});
        tobrel::sim::DiscardingSink sink;
        widgets.flushChanges(sink);
    }
}
BENCHMARK(BM_HostFloor);

// No session: the frame step has nothing to advance.
void BM_FrameStopped(benchmark::State& state) {
    BenchApp bench(false);
    for (auto _ : state) bench.app().frame();
}
BENCHMARK(BM_FrameStopped);

// A running session: the timer, the HUD every third frame, the breather's step and, about
// once every 11 s of clock, a cycle end; at each phase change the next clip and a vibration
// cue, and the old clip's fade over the following frames.
void BM_FrameRunning(benchmark::State& state) {
    BenchApp bench(true);
    for (auto _ : state) {
        bench.keepRunning(state);
        bench.app().frame();
    }
}
BENCHMARK(BM_FrameRunning);

// The same in sessions of the default length (5 minutes), the frames of a session's first
// minutes: the clock's floats, larger an hour in, round the foreseen phase changes by more,
// and the guidance's plan is made again more often there.
void BM_FrameRunningDefaultLength(benchmark::State& state) {
    BenchApp bench(true, {}, UserSettings(AppControl::VERSION_NUMBER).Duration());
    for (auto _ : state) {
        bench.keepRunning(state);
        bench.app().frame();
    }
}
BENCHMARK(BM_FrameRunningDefaultLength);

// The same session with the guidance sounds and the vibration cues off: beside the one
// above, what sound and vibration add to a frame (the fades, the clip changes, the cues).
void BM_FrameRunningSilent(benchmark::State& state) {
    auto silence = [](UserSettings& s) {
        s.setPlaySounds(false);
        s.VibrateGeneral = false;
    };
    BenchApp bench(true, [silence](SimApp& app) { silence(app.app().userSettings()); });
    for (auto _ : state) {
        bench.keepRunning(state);
        bench.app().frame();
    }
}
BENCHMARK(BM_FrameRunningSilent);

// A one-finger drag in progress: the finger moves a pixel to and fro each frame, far too
// slowly to make a step, so every frame runs the swipe step and changes no setting.
void BM_FrameDuringSwipe(benchmark::State& state) {
    const Vec2 at{540.0f, 960.0f};
    BenchApp bench(true, [at](SimApp& app) {
        app.touchNextFrame({Touch{0, at, {0.0f, 0.0f}, 0.0f, TouchPhase::Began}});
        app.frame();
    });
    float dx = -1.0f;
    for (auto _ : state) {
        bench.keepRunning(state);
        dx = -dx;
        const Vec2 position{dx > 0.0f ? at.x + 1.0f : at.x, at.y};
        bench.app().touchNextFrame({Touch{0, position, {dx, 0.0f}, FRAME_TIME, TouchPhase::Moved}});
        bench.app().frame();
    }
}
BENCHMARK(BM_FrameDuringSwipe);

// A running session whose every frame applies pending settings, as the frame after a swipe
// step or a change in the settings panel does: the breather re-timed, the HUD durations and
// the rhythm displays refreshed, the ramp re-planned.
void BM_FrameApplyingSettings(benchmark::State& state) {
    BenchApp bench(true);
    for (auto _ : state) {
        bench.keepRunning(state);
        bench.app().app().settingsChanged();
        bench.app().frame();
    }
}
BENCHMARK(BM_FrameApplyingSettings);

// A running session with a heart-rate strap connected: each frame's beats reach the app as the
// strap's (about one a second), each updating the rhythm, the main screen's figures and, at
// most once a second, the trace; the breather's cycles are followed for the swings.
void BM_FrameRunningWithStrap(benchmark::State& state) {
    tobrel::sim::SyntheticHeart heart{tobrel::sim::SyntheticHeartOptions{}};
    BenchApp bench(
        true, [](SimApp& app) { app.scene().heart()->sensorEvent(tobrel::HeartSensorEvent::Connected); });
    tobrel::HeartController* strap = bench.app().scene().heart();
    for (auto _ : state) {
        bench.keepRunning(state);
        strap = bench.app().scene().heart();
        bench.app().frame();
        const std::vector<float> rr = heart.advance(FRAME_TIME, bench.app().app().userSettings().Frequency());
        if (!rr.empty()) strap->intervals(rr);
    }
}
BENCHMARK(BM_FrameRunningWithStrap);

// What the heart page adds when it shows the live figures: the spectrum of the last minute
// (240 points, a hundred-odd frequencies), computed once per measurement, about once a second.
void BM_HeartSpectrumOfAMinute(benchmark::State& state) {
    tobrel::HeartRhythm rhythm;
    tobrel::sim::SyntheticHeart heart{tobrel::sim::SyntheticHeartOptions{}};
    float t = 0.0f;
    for (int i = 0; i < 120; ++i) {
        t += 1.0f;
        rhythm.addIntervals(heart.advance(1.0, 5.5f), t);
    }
    for (auto _ : state) benchmark::DoNotOptimize(rhythm.lowFrequency(t));
}
BENCHMARK(BM_HeartSpectrumOfAMinute);

}  // namespace

BENCHMARK_MAIN();
