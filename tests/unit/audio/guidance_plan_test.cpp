#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "support/audio_resources.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

// Clips longer than any phase here, so that every phase change is a cross-fade.
const std::vector<TestSet> SETS = {
    {"setA", {"a1", "a2"}, {"3", "1"}},
    {"setB", {"b1", "b2"}, {"2", "2"}},
};
const std::map<std::string, double> CLIPS = {
    {"a1", 12.0}, {"a2", 12.0}, {"b1", 12.0}, {"b2", 12.0}, {"end_session", 3.0}};
constexpr float FRAME = 1.0f / 60.0f;

// A play or a stop: what a listener hears begin or end.
struct Heard {
    double at;
    std::string source;
    std::string kind;
    std::string clip;
};

class GuidancePlanTest : public SimFixture {
protected:
    void SetUp() override { start(); }

    void start() {
        if (!m_resources) m_resources = std::make_unique<AudioResources>(catalogueXml(SETS), CLIPS);
        launchFresh();
        sim::SimOptions o = options();
        o.resourcesFolder = m_resources->path();
        launch(o);
        settings().setGuideWithScreenOff(true);
    }

    AudioManager& player() { return *AudioManager::getInstance(sim().scene().context()); }
    void press(const char* name) { ASSERT_TRUE(sim().tap(name)) << name; }

    // The plays and stops of a plan up to `until`.
    static std::vector<Heard> planned(double until, const std::vector<Heard>& plan) {
        std::vector<Heard> out;
        for (const Heard& h : plan) {
            if (h.at <= until) out.push_back(h);
        }
        return out;
    }
    // The plays and stops of the plan as it stands, up to `until`.
    std::vector<Heard> planned(double until) {
        std::vector<Heard> out;
        for (const auto& c : player().plan()) {
            if (c.command.at > until || c.command.kind == AudioCommandKind::Fade) continue;
            out.push_back({c.command.at, c.source, audioCommandKindName(c.command.kind),
                           c.command.clip ? c.command.clip->name : ""});
        }
        return out;
    }
    // What the sources really did from `from` to `until`.
    std::vector<Heard> heard(double from, double until) {
        std::vector<Heard> out;
        for (const auto& e : sim().host().audio.events()) {
            if (e.time >= from && e.time <= until && e.kind == "play") {
                out.push_back({e.time, e.source, e.kind, e.clip});
            } else if (e.time >= from && e.time <= until) {
                out.push_back({e.time, e.source, e.kind, ""});
            }
        }
        return out;
    }
    static void expectSame(std::vector<Heard> plan, const std::vector<Heard>& real, double tolerance,
                           const std::string& what) {
        for (auto& p : plan) {
            if (p.kind == "stop") p.clip.clear();
        }
        if (plan.size() != real.size()) {
            for (const auto& h : plan)
                std::printf("P %.4f %s %s %s\n", h.at, h.source.c_str(), h.kind.c_str(), h.clip.c_str());
            for (const auto& h : real)
                std::printf("R %.4f %s %s %s\n", h.at, h.source.c_str(), h.kind.c_str(), h.clip.c_str());
        }
        ASSERT_EQ(plan.size(), real.size()) << what;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_NEAR(plan[i].at, real[i].at, tolerance) << what << " #" << i;
            EXPECT_EQ(plan[i].source, real[i].source) << what << " #" << i;
            EXPECT_EQ(plan[i].kind, real[i].kind) << what << " #" << i;
            EXPECT_EQ(plan[i].clip, real[i].clip) << what << " #" << i;
        }
    }
    double clock() { return sim().host().clock.time(); }

    // The sources have what the rules now foresee: the same commands within a millisecond, the
    // same volumes within what the ear tells apart.
    void expectForeseen(const std::string& what) {
        // What is about to pass may stand either side of now in one list and not the other.
        const double after = clock() + 0.01;
        std::map<std::string, std::vector<AudioCommand>> has;
        std::map<std::string, std::vector<AudioCommand>> foreseen;
        for (const auto& c : player().plan()) {
            if (c.command.at > after) has[c.source].push_back(c.command);
        }
        for (const auto& c : player().foreseen()) {
            if (c.command.at > after) foreseen[c.source].push_back(c.command);
        }
        ASSERT_EQ(has.size(), foreseen.size()) << what << " at " << clock();
        for (const auto& [source, commands] : foreseen) {
            const std::vector<AudioCommand>& planned = has[source];
            ASSERT_EQ(planned.size(), commands.size()) << what << ", " << source << " at " << clock();
            for (std::size_t i = 0; i < commands.size(); ++i) {
                ASSERT_EQ(planned[i].kind, commands[i].kind) << what << ", " << source << " #" << i;
                ASSERT_EQ(planned[i].clip, commands[i].clip) << what << ", " << source << " #" << i;
                ASSERT_LT(std::abs(planned[i].at - commands[i].at), 0.001)
                    << what << ", " << source << " #" << i;
                ASSERT_LT(std::abs(planned[i].volume - commands[i].volume), 0.0001f)
                    << what << ", " << source;
            }
        }
    }

    std::unique_ptr<AudioResources> m_resources;
};

struct Rhythm {
    const char* name;
    std::function<void(UserSettings&)> set;
};

const Rhythm RHYTHMS[] = {
    {"normal", [](UserSettings&) {}},
    {"fast, short inhale",
     [](UserSettings& s) {
         s.setFrequency(12.0f);
         s.setRatioSliderPosition(3);
     }},
    {"advanced",
     [](UserSettings& s) {
         s.setMode(Mode::Advanced);
         s.setInhDuration(3.0f);
         s.setExhDuration(7.0f);
     }},
    {"yoga", [](UserSettings& s) { s.setMode(Mode::Yoga); }},
    {"target up",
     [](UserSettings& s) {
         s.setMode(Mode::Target);
         s.setDuration(60);
         s.setFrequency(4.0f);
         s.setTargetFrequency(9.0f);
     }},
    {"target down, then steady",
     [](UserSettings& s) {
         s.setMode(Mode::Target);
         s.setDuration(30);
         s.setSteadyDuration(60);
         s.setFrequency(8.0f);
         s.setTargetFrequency(3.0f);
     }},
};

// Frames ten seconds apart stand for a throttled page: the sound is exactly what was planned,
// and back in the foreground the breather is where that plan puts it.
TEST_F(GuidancePlanTest, FramesFarApartInTheBackgroundPlayThePlanExactlyInEveryRhythm) {
    for (const Rhythm& r : RHYTHMS) {
        start();
        r.set(settings());
        applySettings();
        press("startBttn");
        sim().advance(0.5);
        const double t0 = clock();
        const std::vector<Heard> plan = planned(t0 + 60.0);
        ASSERT_GE(plan.size(), 6u) << r.name;
        sim().setBackground(true);
        ASSERT_EQ(app().timerState(), TimerState::Running) << r.name;
        sim().setFrameTime(10.0f);
        sim().frames(6);
        const double t1 = clock();
        expectSame(plan, heard(t0, t0 + 60.0), 1e-4, r.name);
        sim().setFrameTime(FRAME);
        sim().setBackground(false);
        sim().frame();

        // Each guidance play is a phase change; the last one began the phase under way.
        int changes = 0;
        double last = 0.0;
        for (const Heard& h : plan) {
            if (h.kind == "play" && h.at <= t1) {
                ++changes;
                last = h.at;
            }
        }
        EXPECT_EQ(breather().PhaseCounter(), changes) << r.name;
        const double t = clock();
        const float expected = breather().inhale()
                                   ? static_cast<float>(t - last) * breather().inhaleSpeed()
                                   : 1.0f - static_cast<float>(t - last) * breather().exhaleSpeed();
        EXPECT_NEAR(breather().position(), expected, 1e-4f) << r.name;
        EXPECT_NEAR(app().sessionTotalElapsedTime(), t - (t0 - 0.5), 1e-3) << r.name;
    }
}

// In the foreground the sources play the same plan: each phase's clip starts at the latest in
// the frame in which the breather turns, never after.
TEST_F(GuidancePlanTest, TheForegroundPlaysThePlanAsTheBreatherTurns) {
    for (const Rhythm& r : RHYTHMS) {
        start();
        r.set(settings());
        applySettings();
        press("startBttn");
        sim().frame();
        const double t0 = clock();
        const std::vector<Heard> plan = planned(t0 + 40.0);
        int phases = 0;
        std::vector<double> turns;
        framesUntil([&] {
            if (breather().PhaseCounter() != phases) {
                phases = breather().PhaseCounter();
                turns.push_back(clock());
            }
            return clock() > t0 + 40.0;
        });
        // Each phase begins in a frame, up to a frame late, and the breather makes the lateness
        // up later (or never, in Yoga): the first plan holds for the first phases, and then the
        // sound follows the breather's own turns.
        expectSame(planned(t0 + 12.0, plan), heard(t0, t0 + 12.0), 2.0 * FRAME, r.name);
        const std::vector<Heard> real = heard(t0, t0 + 40.0);
        std::vector<double> plays;
        for (const Heard& h : real) {
            if (h.kind == "play") plays.push_back(h.at);
        }
        ASSERT_EQ(plays.size(), turns.size()) << r.name;
        for (std::size_t i = 0; i < plays.size(); ++i) {
            EXPECT_LE(plays[i], turns[i] + 1e-4) << r.name << " #" << i;
            EXPECT_GT(plays[i], turns[i] - FRAME - 1e-4) << r.name << " #" << i;
        }
    }
}

// Rhythms whose every phase is longer than the clips (12 s here).
const Rhythm LONG_PHASES[] = {
    {"normal, 1 a minute", [](UserSettings& s) { s.setFrequency(1.0f); }},
    {"normal, 1.5 a minute, a longer exhale",
     [](UserSettings& s) {
         s.setFrequency(1.5f);
         s.setRatioSliderPosition(10);
     }},
    {"advanced, 20 s in, 45 s out",
     [](UserSettings& s) {
         s.setMode(Mode::Advanced);
         s.setInhDuration(20.0f);
         s.setExhDuration(45.0f);
     }},
    {"yoga, 1.5 a minute",
     [](UserSettings& s) {
         s.setMode(Mode::Yoga);
         s.setFrequency(1.5f);
     }},
    {"target, from 2 down to 1 a minute",
     [](UserSettings& s) {
         s.setMode(Mode::Target);
         s.setDuration(180);
         s.setFrequency(2.0f);
         s.setTargetFrequency(1.0f);
     }},
};

// A phase longer than its clip lets the clip sound to its end, dying away as it was made to: the
// plan says where its sound ends (a stop at the clip's end), and the next phase's clip begins at
// the phase's end, on the other source. Frames far apart in the background play it exactly.
TEST_F(GuidancePlanTest, APhaseLongerThanItsClipSoundsTheClipToItsEndAndThePlanSaysWhere) {
    constexpr double CLIP = 12.0;
    for (const Rhythm& r : LONG_PHASES) {
        start();
        r.set(settings());
        applySettings();
        press("startBttn");
        const double t0 = clock();
        const double until = t0 + 140.0;
        std::vector<double> phaseStarts = {t0};
        for (const PhaseBoundary& b : breather().futureBoundaries(until)) phaseStarts.push_back(b.at);
        std::vector<Heard> expected;
        for (std::size_t k = 0; k < phaseStarts.size(); ++k) {
            const std::string source = k % 2 == 0 ? "audioSource1" : "audioSource2";
            ASSERT_TRUE(k == 0 || phaseStarts[k] - phaseStarts[k - 1] > CLIP) << r.name << " #" << k;
            expected.push_back(
                {phaseStarts[k], source, "play", k % 2 == 0 ? "AudioClips/a1" : "AudioClips/a2"});
            if (phaseStarts[k] + CLIP <= until)
                expected.push_back({phaseStarts[k] + CLIP, source, "stop", ""});
        }
        ASSERT_GE(expected.size(), 6u) << r.name;
        expectSame(expected, planned(until), 1e-6, r.name);

        sim().setBackground(true);
        sim().setFrameTime(10.0f);
        sim().frames(12);
        sim().setFrameTime(FRAME);
        sim().setBackground(false);
        expectSame(planned(t0 + 115.0, expected), heard(t0, t0 + 115.0), 1e-4, r.name);
    }
}

struct Change {
    const char* name;
    std::function<void()> make;
    std::function<void(const std::vector<Heard>&)> check;
};

// Whatever changes, the plan made at that moment is what then happens, with the usual fades.
TEST_F(GuidancePlanTest, AChangeReplacesThePlanFromThatMoment) {
    const auto noPlay = [](const std::vector<Heard>& plan) {
        for (const Heard& h : plan) EXPECT_NE(h.kind, "play");
    };
    const auto playsFirst = [](const std::vector<Heard>& plan) {
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.front().kind, "play");
    };
    double phaseEnd = 0.0;
    const Change changes[] = {
        {"pause", [&] { press("startBttn"); }, noPlay},
        {"stop",
         [&] {
             press("startBttn");
             press("stopBttn");
         },
         noPlay},
        {"sound off", [&] { press("audioSwitchButton"); }, noPlay},
        {"resume",
         [&] {
             press("startBttn");
             sim().advance(3.0);
             press("startBttn");
         },
         playsFirst},
        // A step up of the rhythm: the phase under way ends sooner than it would have.
        {"swipe",
         [&] {
             phaseEnd = breather().futureBoundaries(clock() + 20.0).front().at;
             flick(0.0f, 0.3f);
             sim().frame();
         },
         [&](const std::vector<Heard>& plan) {
             ASSERT_FALSE(plan.empty());
             EXPECT_LT(plan.front().at, phaseEnd - 0.01);
         }},
        {"set change", [&] { player().setAudioSet(1); },
         [](const std::vector<Heard>& plan) {
             int plays = 0;
             for (const Heard& h : plan) {
                 if (h.kind != "play") continue;
                 EXPECT_EQ(h.clip.rfind("AudioClips/b", 0), 0u) << h.clip;
                 ++plays;
             }
             EXPECT_GT(plays, 1);
         }},
    };
    for (const Change& c : changes) {
        start();
        press("startBttn");
        framesUntil([&] { return breather().PhaseCounter() >= 1; });
        sim().advance(0.5);  // within the cross-fade
        // The controls have dimmed by now: a first touch only wakes them.
        if (app().uiDimmed()) {
            ASSERT_TRUE(sim().tap("startBttn"));
            sim().frame();
            ASSERT_FALSE(app().uiDimmed());
        }
        c.make();
        const double t0 = clock();
        const std::vector<Heard> plan = planned(t0 + 20.0);
        c.check(plan);
        sim().advance(20.0);
        expectSame(plan, heard(t0, t0 + 20.0), 3.0 * FRAME, c.name);
    }
}

// The rules are run ahead again only when what they run from has changed, yet in every frame,
// whatever changed and by whatever path, the sources have what the rules now foresee.
TEST_F(GuidancePlanTest, InEveryFrameTheSourcesHaveWhatTheRulesForesee) {
    const Change changes[] = {
        // The record changed alone, as when another tab's save is taken in.
        {"the end sound turned off", [&] { settings().setPlayEndSessionSound(false); }, {}},
        {"the sound turned off", [&] { settings().setPlaySounds(false); }, {}},
        // The end moves by less than a phase: the same phase changes come before it.
        {"a session a second longer", [&] { settings().setDuration(settings().Duration() + 1); }, {}},
        {"a faster rhythm",
         [&] {
             settings().setFrequency(9.0f);
             app().settingsChanged();
         },
         {}},
        {"a swipe", [&] { flick(0.0f, 0.3f); }, {}},
        {"another set", [&] { player().setAudioSet(1); }, {}},
        {"a shorter fade", [&] { player().setFadeOutDuration(0.25f); }, {}},
        {"sound off", [&] { press("audioSwitchButton"); }, {}},
        {"a stall",
         [&] {
             sim().setFrameTime(0.4f);
             sim().frame();
             sim().setFrameTime(FRAME);
         },
         {}},
        {"a pause and a resume",
         [&] {
             press("startBttn");
             sim().advance(2.0);
             press("startBttn");
         },
         {}},
    };
    for (const Change& c : changes) {
        start();
        settings().setDuration(60);
        applySettings();
        press("startBttn");
        framesUntil([&] { return breather().PhaseCounter() >= 1; });
        // Past the cross-fade, where nothing else is due for a while.
        sim().advance(3.5);
        if (app().uiDimmed()) {
            ASSERT_TRUE(sim().tap("startBttn"));
            sim().frame();
        }
        c.make();
        for (int frame = 0; frame < 12 * 60 && app().timerState() == TimerState::Running; ++frame) {
            sim().frame();
            expectForeseen(c.name);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

// Whole sessions with the packaged sounds, where the foreseen phase changes move by roundings
// all along: a ramp, whose plan drifts slowly from what the sources were handed, and a fast
// rhythm whose clips end as their phases do, so that a clip's end and the next phase's start
// come in either order. In every frame the sources still have what the rules foresee.
TEST_F(GuidancePlanTest, OverWholeSessionsTheSourcesHaveWhatTheRulesForesee) {
    const Rhythm rhythms[] = {
        {"target down",
         [](UserSettings& s) {
             s.setMode(Mode::Target);
             s.setDuration(120);
             s.setSteadyDuration(30);
             s.setFrequency(6.0f);
             s.setTargetFrequency(4.0f);
             s.setRatioSliderPosition(6);
         }},
        {"15 a minute",
         [](UserSettings& s) {
             s.setFrequency(15.0f);
             s.setDuration(1200);
         }},
    };
    for (const Rhythm& r : rhythms) {
        launchFresh();
        r.set(settings());
        applySettings();
        press("startBttn");
        // A page's frames: mostly on time, some twice as long, a few stalls; now and then the
        // sound toggled, the end sound, a pause, another set.
        std::mt19937 random(7);
        for (int frame = 0; app().timerState() == TimerState::Running; ++frame) {
            const auto roll = random() % 1000;
            sim().setFrameTime(roll < 2 ? 0.25f * static_cast<float>(random() % 1000) / 1000.0f
                                        : (roll < 300 ? 2.0f * FRAME : FRAME));
            sim().frame();
            expectForeseen(r.name);
            ASSERT_FALSE(HasFatalFailure());
            // As a user presses: a first touch wakes dimmed controls.
            if (frame % 7919 == 7000) SimFixture::press("audioSwitchButton");
            if (frame % 13007 == 13000) settings().setPlayEndSessionSound(!settings().PlayEndSessionSound());
            if (frame % 20011 == 20000) {
                SimFixture::press("startBttn");
                sim().advance(1.5);
                SimFixture::press("startBttn");
            }
            if (frame % 30011 == 30000) player().nextAudioSet();
        }
    }
}

// A session that ends in the background ends exactly on time, with its end sound, however
// far apart its frames.
TEST_F(GuidancePlanTest, ALongBackgroundStretchWithHugeStepsEndsTheSessionOnTime) {
    settings().setDuration(590);
    applySettings();
    press("startBttn");
    const double started = clock();
    const auto boundaries = breather().futureBoundaries(started + 590.0);
    sim().frame();
    sim().setBackground(true);
    sim().setFrameTime(60.0f);
    framesUntil([&] { return app().timerState() == TimerState::Completed; });
    sim().setFrameTime(FRAME);
    sim().setBackground(false);
    sim().frame();
    EXPECT_EQ(sim().completedEvents(), 1);
    int before = 0;
    for (const auto& b : boundaries) before += b.at < started + 590.0;
    EXPECT_EQ(breather().PhaseCounter(), before);
    // The last clip fades with its own duration from the end on; the end sound follows it.
    const double end = started + 590.0;
    double lastStop = 0.0;
    double endSound = 0.0;
    for (const auto& e : sim().host().audio.events()) {
        if (e.source == "endSessionSource" && e.kind == "play") endSound = e.time;
        if (e.source != "endSessionSource" && e.kind == "stop") lastStop = e.time;
    }
    EXPECT_GE(lastStop, end - 1e-3);
    EXPECT_LE(lastStop, end + 2.4 + 1e-3);
    EXPECT_NEAR(endSound, lastStop, 1e-4);
    EXPECT_GE(app().sessionTotalElapsedTime(), 590.0f);
}

}  // namespace
}  // namespace tobrel::test
