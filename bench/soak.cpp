// Soak: a two-hour session with frame times jittered between 8 and 50 ms and a few stalls of
// several seconds. Prints the largest drift of the cycle ends against the ideal schedule,
// away from the stalls and right after them, and the memory the process holds at the start,
// once everything has been used once, and at the end.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "main/sim_app.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

using tobrel::TimerState;
using tobrel::sim::SimApp;

constexpr int DURATION = 2 * 60 * 60;
constexpr float FREQUENCY = 5.5f;
constexpr double MIN_FRAME = 0.008;
constexpr double MAX_FRAME = 0.050;
// Session times at which the frame loop stalls, and for how long.
struct Stall {
    double at;
    double seconds;
};
constexpr Stall STALLS[] = {{1200.0, 3.0}, {3000.0, 5.0}, {4800.0, 8.0}, {6600.0, 4.0}};
// Memory is also read this far into the session, once everything has been used once.
constexpr double WARM_AFTER = 600.0;
// Cycle ends within this many cycles after a stall count as "right after" it.
constexpr int RECOVERY_CYCLES = 3;

// Resident memory of the process, in KiB.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main() {
    tobrel::sim::TempFolder data;
    tobrel::sim::SimOptions options;
    options.dataFolder = data.path();
    options.resourcesFolder = TOBREL_RESOURCES_DIR;
    SimApp app(options);
    app.app().userSettings().setDuration(DURATION);
    app.app().userSettings().setFrequency(FREQUENCY);
    app.app().settingsChanged();
    app.frame();
    const long memoryAtStart = residentKiB();

    const double cycle = 60.0 / FREQUENCY;
    const double start = app.host().clock.exactTime();
    app.tap("startBttn");
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> jitter(MIN_FRAME, MAX_FRAME);
    std::size_t nextStall = 0;
    double lastStallEnd = -1e9;
    double driftAway = 0.0;
    double driftAfter = 0.0;
    int cycles = 0;
    long frames = 0;
    long memoryWarm = 0;
    int counter = app.breather().PhaseCounter();
    while (app.app().timerState() != TimerState::Completed) {
        const double now = app.host().clock.exactTime() - start;
        double dt = jitter(random);
        if (nextStall < std::size(STALLS) && now >= STALLS[nextStall].at) {
            dt = STALLS[nextStall++].seconds;
            lastStallEnd = now + dt;
        }
        app.setFrameTime(static_cast<float>(dt));
        app.frame();
        ++frames;
        if (memoryWarm == 0 && now >= WARM_AFTER) memoryWarm = residentKiB();
        if (app.breather().PhaseCounter() == counter) continue;
        counter = app.breather().PhaseCounter();
        if (counter % 2 != 0) continue;
        // A cycle end: against the nearest end of the ideal schedule.
        ++cycles;
        const double end = app.host().clock.exactTime() - start;
        const double drift = std::abs(end - cycle * std::round(end / cycle));
        double& worst = end - lastStallEnd < RECOVERY_CYCLES * cycle ? driftAfter : driftAway;
        worst = std::max(worst, drift);
        // What the simulated host records for tests is no memory of the app's.
        app.host().log.clear();
        app.host().audio.clearEvents();
        app.host().vibration.clearRecords();
    }
    const long memoryAtEnd = residentKiB();

    std::printf(
        "Soak: a %d-minute session at %.1f breaths/min, frames of %.0f-%.0f ms, %zu stalls of 3-8 s\n",
        DURATION / 60, static_cast<double>(FREQUENCY), MIN_FRAME * 1000.0, MAX_FRAME * 1000.0,
        std::size(STALLS));
    std::printf("  frames %ld, cycle ends %d, session elapsed %.3f s\n", frames, cycles,
                static_cast<double>(app.app().sessionTotalElapsedTime()));
    std::printf("  largest drift of a cycle end from the ideal schedule:\n");
    std::printf("    away from the stalls                 %8.1f ms\n", driftAway * 1000.0);
    std::printf("    within %d cycles after a stall        %8.1f ms\n", RECOVERY_CYCLES, driftAfter * 1000.0);
    std::printf("  resident memory: %ld KiB at the start, %ld KiB after %.0f minutes, %ld KiB at the end\n",
                memoryAtStart, memoryWarm, WARM_AFTER / 60.0, memoryAtEnd);
    return 0;
}
