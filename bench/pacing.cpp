// Pacing accuracy: whole simulated one-hour sessions, the breather's phase changes set against
// the ideal schedule of the rhythm, at 30, 60 and 120 frames per second, with steady and with
// jittered frame times. Prints one table.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "engine/modes.hpp"
#include "engine/user_settings.hpp"
#include "main/sim_app.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

using tobrel::AppControl;
using tobrel::Mode;
using tobrel::TimerState;
using tobrel::UserSettings;
using tobrel::sim::SimApp;

constexpr int DURATION = 3600;
// The record takes no zero steady part: Target holds its target for the default minute.
constexpr int STEADY_DURATION = 60;

// The inhale share of a cycle at the default ratio slider: one half.
const double INHALE_FRACTION = 1.0 - (5.0 * UserSettings::DEFAULT_RATIO_SLIDER_POSITION + 10.0) / 100.0;

struct PhaseDurations {
    double inhale;
    double exhale;
};

// A rhythm to pace: how the record is set for it, and its ideal phase durations at each moment.
struct Rhythm {
    const char* name;
    std::function<void(UserSettings&)> configure;
    std::function<PhaseDurations(double)> ideal;  // at a session clock in seconds
    double length;                                // of the session, seconds
};

PhaseDurations fromFrequency(double breathsPerMinute) {
    const double cycle = 60.0 / breathsPerMinute;
    return {INHALE_FRACTION * cycle, (1.0 - INHALE_FRACTION) * cycle};
}

std::vector<Rhythm> rhythms() {
    constexpr float NORMAL_FREQUENCY = 5.5f;
    constexpr float INHALE = 4.0f;
    constexpr float EXHALE = 6.0f;
    constexpr float TARGET_FROM = 4.0f;
    constexpr float TARGET_TO = 7.0f;
    return {
        {"Normal 5.5/min",
         [](UserSettings& s) {
             s.setMode(Mode::Normal);
             s.setFrequency(NORMAL_FREQUENCY);
         },
         [](double) { return fromFrequency(NORMAL_FREQUENCY); }, DURATION},
        {"Advanced 4s/6s",
         [](UserSettings& s) {
             s.setMode(Mode::Advanced);
             s.setInhDuration(INHALE);
             s.setExhDuration(EXHALE);
         },
         [](double) {
             return PhaseDurations{INHALE, EXHALE};
         },
         DURATION},
        // The ideal frequency follows the straight line from the start to the target over
        // Duration, then holds the target.
        {"Target 4->7/min",
         [](UserSettings& s) {
             s.setMode(Mode::Target);
             s.setFrequency(TARGET_FROM);
             s.setTargetFrequency(TARGET_TO);
             s.setSteadyDuration(STEADY_DURATION);
         },
         [](double t) {
             const double ramp = std::min(t, double{DURATION}) / DURATION;
             return fromFrequency(TARGET_FROM + (TARGET_TO - TARGET_FROM) * ramp);
         },
         DURATION + STEADY_DURATION},
    };
}

// The ideal schedule: a cycle position runs from 0 to 1 at 1/Ti(t) per second while inhaling
// and back at 1/Te(t) while exhaling, Ti and Te being the rhythm's durations at that instant;
// each arrival at an end is a phase change. Integrated in 1 ms steps at each step's midpoint
// rate (exact while the rate is linear within the step), the change found inside its step by
// linear interpolation; with constant durations this gives the running sums of Ti and Te from
// the session start. A change at the session's very end is the completion, not a phase
// change: the breather does not move in the frame that completes the session.
std::vector<double> idealPhaseChanges(const Rhythm& rhythm) {
    constexpr double STEP = 1e-3;
    auto duration = [&](bool inhale, double t) {
        const PhaseDurations d = rhythm.ideal(t);
        return inhale ? d.inhale : d.exhale;
    };
    std::vector<double> changes;
    bool inhale = true;
    double done = 0.0;  // share of the current phase already run
    const auto steps = static_cast<std::int64_t>(std::ceil(rhythm.length / STEP));
    for (std::int64_t i = 0; i < steps; ++i) {
        const double t = static_cast<double>(i) * STEP;
        const double rate = 1.0 / duration(inhale, t + STEP / 2.0);
        done += rate * STEP;
        if (done < 1.0) continue;
        const double at = t + STEP - (done - 1.0) / rate;
        if (at >= rhythm.length - 1e-6) break;
        changes.push_back(at);
        inhale = !inhale;
        done = (t + STEP - at) / duration(inhale, at);
    }
    return changes;
}

struct Timing {
    int fps;
    bool jittered;
};

// Frame times: steady at 1/fps, or jittered: uniformly 8 to 25 ms at 60 frames per second
// (the range scaled to the nominal frame time at other rates: 16-50 ms at 30, 4-12.5 ms at 120)
// from a fixed-seed generator, and one 250 ms frame, a stall, after each minute of clock.
class FrameTimes {
public:
    explicit FrameTimes(Timing timing) : m_nominal(1.0 / timing.fps), m_jittered(timing.jittered) {}

    // The length of the frame that begins at this session clock.
    float next(double clock) {
        if (!m_jittered) return static_cast<float>(m_nominal);
        if (clock >= 60.0 * (m_stalls + 1)) {
            ++m_stalls;
            return STALL;
        }
        // mt19937's output is fixed by the standard; the distributions' are not.
        const double u = static_cast<double>(m_random()) / 4294967296.0;
        const double scale = m_nominal * 60.0;
        return static_cast<float>((JITTER_MIN + (JITTER_MAX - JITTER_MIN) * u) * scale);
    }

private:
    static constexpr float STALL = 0.25f;
    static constexpr double JITTER_MIN = 0.008;
    static constexpr double JITTER_MAX = 0.025;
    static constexpr std::uint32_t SEED = 20240611u;

    double m_nominal;
    bool m_jittered;
    std::mt19937 m_random{SEED};
    int m_stalls = 0;
};

struct Outcome {
    // Session clock of the frame in which each phase change happened.
    std::vector<double> phaseChanges;
    // Session clock of the frame that completed the session; NaN when it never completed.
    double completion = std::numeric_limits<double>::quiet_NaN();
    long frames = 0;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "tobrel-bench-pacing: %s\n", what);
    std::exit(1);
}

// One session on a fresh app, set up through the record and started with the start control.
// A phase change is taken at the clock of the frame in which the phase counter moved: the
// phase ended somewhere within that frame, so a frame's length is the measure's own grain.
Outcome runSession(const Rhythm& rhythm, Timing timing) {
    tobrel::sim::TempFolder folder;
    tobrel::sim::SimOptions options;
    options.dataFolder = folder.path();
    options.resourcesFolder = TOBREL_RESOURCES_DIR;
    options.frameTime = 1.0f / static_cast<float>(timing.fps);
    SimApp app(options);
    AppControl& control = app.app();
    control.userSettings().setDuration(DURATION);
    rhythm.configure(control.userSettings());
    control.settingsChanged();
    app.frame();
    if (!app.tap("startBttn") || control.timerState() != TimerState::Running) {
        fail("the start control did not start a session");
    }
    const double start = app.host().clock.exactTime();

    FrameTimes frameTimes(timing);
    Outcome outcome;
    int counted = app.breather().PhaseCounter();
    double clock = 0.0;
    // A session still running at twice its length will not complete.
    while (control.timerState() == TimerState::Running && clock < 2.0 * rhythm.length) {
        app.setFrameTime(frameTimes.next(clock));
        app.frame();
        ++outcome.frames;
        clock = app.host().clock.exactTime() - start;
        for (; counted < app.breather().PhaseCounter(); ++counted) outcome.phaseChanges.push_back(clock);
    }
    if (control.timerState() == TimerState::Completed) outcome.completion = clock;
    return outcome;
}

struct Accuracy {
    std::size_t phases = 0;  // seen, paired in order with the ideal ones
    std::size_t idealPhases = 0;
    double maxDeviation = 0.0;  // largest |seen - ideal|, seconds
    double meanDeviation = 0.0;
    double lastDeviation = 0.0;  // seen - ideal of the last pair: the drift at the end
    double endError = 0.0;       // completion clock - session length
};

Accuracy measure(const Outcome& outcome, const std::vector<double>& ideal, double length) {
    Accuracy a;
    a.phases = outcome.phaseChanges.size();
    a.idealPhases = ideal.size();
    const std::size_t pairs = std::min(a.phases, a.idealPhases);
    double sum = 0.0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const double deviation = outcome.phaseChanges[i] - ideal[i];
        a.maxDeviation = std::max(a.maxDeviation, std::fabs(deviation));
        sum += std::fabs(deviation);
        a.lastDeviation = deviation;
    }
    if (pairs > 0) a.meanDeviation = sum / static_cast<double>(pairs);
    a.endError = outcome.completion - length;
    return a;
}

void printHeader() {
    std::printf(
        "Pacing accuracy over one-hour sessions (Duration %d s; Target ramps over it, then holds for\n"
        "SteadyDuration %d s). Phase changes are taken at the clock of the frame in which they happen\n"
        "and set against the ideal schedule: d = seen - ideal, in ms and in nominal frame times (fr).\n"
        "jittered = frames of 8-25 ms at 60 fps (scaled to the rate), fixed seed, and a 250 ms stall each "
        "minute.\n\n",
        DURATION, STEADY_DURATION);
    std::printf("%-16s %4s %-8s %9s  %10s %10s  %10s %10s  %10s %10s\n", "rhythm", "fps", "timing", "phases",
                "max|d| ms", "mean|d| ms", "max|d| fr", "mean|d| fr", "last d ms", "end ms");
}

void printRow(const Rhythm& rhythm, Timing timing, const Accuracy& a) {
    const double frameMs = 1000.0 / timing.fps;
    const std::string phases = std::to_string(a.phases) + "/" + std::to_string(a.idealPhases);
    std::printf("%-16s %4d %-8s %9s  %10.2f %10.2f  %10.2f %10.2f  %10.2f %10.2f\n", rhythm.name, timing.fps,
                timing.jittered ? "jittered" : "steady", phases.c_str(), a.maxDeviation * 1000.0,
                a.meanDeviation * 1000.0, a.maxDeviation * 1000.0 / frameMs,
                a.meanDeviation * 1000.0 / frameMs, a.lastDeviation * 1000.0, a.endError * 1000.0);
}

}  // namespace

int main() {
    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    printHeader();
    for (const Rhythm& rhythm : rhythms()) {
        const std::vector<double> ideal = idealPhaseChanges(rhythm);
        for (bool jittered : {false, true}) {
            for (int fps : {30, 60, 120}) {
                const Timing timing{fps, jittered};
                const Outcome outcome = runSession(rhythm, timing);
                frames += outcome.frames;
                printRow(rhythm, timing, measure(outcome, ideal, rhythm.length));
                std::fflush(stdout);
            }
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf(
        "\nphases = seen/ideal, paired in order; last d = deviation of the last pair (the drift);\n"
        "end = completion clock - session length (nan: never completed). %ld frames in %.1f s.\n",
        frames, wall.count());
    return 0;
}
