// How often the resonance test names the rhythm at which a heart swings widest: 100 seeded
// synthetic hearts (their resonance taken in turn from the test's five rhythms, their rate
// with beat-to-beat noise and a slow drift), each through a whole test of the app on the
// simulated host, without artefacts and with 5% of the beats made artefacts (missed, extra
// and ectopic beats). Prints the table; exits with 1 when fewer than 99 of 100 are named.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "heart/heart_controller.hpp"
#include "heart/resonance_test.hpp"
#include "main/sim_heart.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

using tobrel::ResonanceTest;
using tobrel::sim::SimApp;

constexpr int SERIES = 100;
constexpr int GOAL = 99;
constexpr float FRAME_TIME = 1.0f / 30.0f;

struct Outcome {
    int named = 0;
    int close = 0;
    int invalidBlocks = 0;
    int artefacts = 0;
    std::array<int, ResonanceTest::RATES.size()> namedByRhythm{};
    std::array<int, ResonanceTest::RATES.size()> seriesByRhythm{};
};

// One whole test, as a user runs it, on a heart whose swing peaks at `resonance`.
std::optional<float> runOne(const tobrel::sim::SyntheticHeartOptions& heartOptions, Outcome& outcome) {
    tobrel::sim::TempFolder folder;
    tobrel::sim::SimOptions options;
    options.dataFolder = folder.path();
    options.resourcesFolder = TOBREL_RESOURCES_DIR;
    options.frameTime = FRAME_TIME;
    SimApp app(options);
    app.tap("infoPanelCenterBttn");
    app.scene().heart()->sensorEvent(tobrel::HeartSensorEvent::Connected);
    tobrel::sim::SyntheticHeart heart(heartOptions);
    tobrel::sim::runWithHeart(app, heart, 60.0);  // the strap on, before the test
    app.tap("heartButton");
    app.tap("resonanceTestButton");
    const double length = ResonanceTest::RATES.size() * ResonanceTest::BLOCK_SECONDS +
                          (ResonanceTest::RATES.size() - 1) * ResonanceTest::PAUSE_SECONDS + 2.0;
    tobrel::sim::runWithHeart(app, heart, length);
    const ResonanceTest& test = *app.scene().context().components.findAll<ResonanceTest>().front();
    if (test.state() != tobrel::ResonanceState::Done) return std::nullopt;
    for (const tobrel::BlockScore& b : test.result().blocks) outcome.invalidBlocks += b.valid ? 0 : 1;
    if (test.result().close) ++outcome.close;
    outcome.artefacts += heart.artefacts();
    return test.result().best;
}

Outcome runSeries(float artefactShare) {
    Outcome outcome;
    for (int seed = 1; seed <= SERIES; ++seed) {
        tobrel::sim::SyntheticHeartOptions heart;
        const std::size_t chosen = static_cast<std::size_t>(seed) % ResonanceTest::RATES.size();
        heart.resonance = ResonanceTest::RATES[chosen];
        heart.seed = static_cast<std::uint32_t>(seed);
        heart.artefactShare = artefactShare;
        ++outcome.seriesByRhythm[chosen];
        const std::optional<float> best = runOne(heart, outcome);
        if (best && *best == heart.resonance) {
            ++outcome.named;
            ++outcome.namedByRhythm[chosen];
        }
    }
    return outcome;
}

}  // namespace

int main() {
    std::printf("Resonance test accuracy: %d seeded hearts each, the resonance in turn at each rhythm,\n",
                SERIES);
    std::printf("swing half-width 2 bpm off resonance, 7 at it; 1.5 bpm beat noise and a slow drift.\n\n");
    std::printf("%-14s %8s %8s %8s %8s %8s %8s %10s %8s %9s\n", "artefacts", "named", "6.5", "6", "5.5", "5",
                "4.5", "close<10%", "invalid", "seconds");
    bool met = true;
    for (const float share : {0.0f, 0.05f}) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome o = runSeries(share);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::string byRhythm[ResonanceTest::RATES.size()];
        for (std::size_t i = 0; i < ResonanceTest::RATES.size(); ++i)
            byRhythm[i] = std::to_string(o.namedByRhythm[i]) + "/" + std::to_string(o.seriesByRhythm[i]);
        char label[32];
        std::snprintf(label, sizeof label, "%.0f%% (%d)", share * 100.0f, o.artefacts);
        std::printf("%-14s %5d/%-2d %8s %8s %8s %8s %8s %10d %8d %9.1f\n", label, o.named, SERIES,
                    byRhythm[0].c_str(), byRhythm[1].c_str(), byRhythm[2].c_str(), byRhythm[3].c_str(),
                    byRhythm[4].c_str(), o.close, o.invalidBlocks, seconds);
        if (o.named < GOAL) met = false;
    }
    std::printf("\ngoal: the resonance named in at least %d of %d series, with and without artefacts: %s\n",
                GOAL, SERIES, met ? "met" : "NOT MET");
    return met ? 0 : 1;
}
