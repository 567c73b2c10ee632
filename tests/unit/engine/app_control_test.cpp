#include "engine/app_control.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal.hpp"
#include "support/sim_fixture.hpp"
#include "ui/message_box.hpp"

namespace tobrel::test {
namespace {

// Seconds per frame at 60 frames a second. The timing checks use it as their unit of tolerance,
// and the stall test returns to it after its long frame.
constexpr float FRAME = 1.0f / 60.0f;

class AppControlTest : public SimFixture {
protected:
    void SetUp() override { launch(); }

    void pressStart() { ASSERT_TRUE(press("startBttn")); }
    bool shown(const char* name) {
        const auto& b = widget<Button>(name);
        return b.interactable() && b.imageDrawn();
    }
    bool hidden(const char* name) {
        const auto& b = widget<Button>(name);
        return !b.interactable() && !b.imageDrawn();
    }
    TimerState state() { return app().timerState(); }
    // Calls `atEnd` at every cycle end from now on, until `count` of them were seen or the
    // session stops running; returns how many were seen.
    template <class AtEnd>
    std::size_t eachCycleEnd(std::size_t count, AtEnd atEnd) {
        std::size_t seen = 0;
        int counter = breather().PhaseCounter();
        framesUntil([&] {
            if (breather().PhaseCounter() != counter) {
                counter = breather().PhaseCounter();
                if (counter % 2 == 0) {
                    ++seen;
                    atEnd();
                }
            }
            return seen == count || state() != TimerState::Running;
        });
        return seen;
    }
    std::vector<double> cycleEnds(std::size_t count);
    // Runs the session to its end; returns the elapsed time of the frame before the last.
    float runUntilCompleted() {
        float before = app().sessionTotalElapsedTime();
        framesUntil([&] {
            if (state() == TimerState::Completed) return true;
            before = app().sessionTotalElapsedTime();
            return false;
        });
        return before;
    }
    std::vector<std::string> cycleLines() {
        std::vector<std::string> lines;
        for (const auto& l : log().lines())
            if (l.text.starts_with("Total time = ")) lines.push_back(l.text);
        return lines;
    }
    bool hasError() {
        for (const auto& l : log().lines())
            if (l.level == sim::LogLine::Level::Error) return true;
        return false;
    }
};

TEST_F(AppControlTest, StartingRunsTheTimerAndHidesStopAndShare) {
    EXPECT_EQ(state(), TimerState::Stopped);
    EXPECT_TRUE(hidden("stopBttn"));
    EXPECT_TRUE(hidden("shareBttn"));
    EXPECT_FALSE(widget<Button>("lockButton").interactable());

    pressStart();
    EXPECT_EQ(state(), TimerState::Running);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "pause");
    EXPECT_TRUE(widget<Button>("lockButton").interactable());
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::NeverSleep);
    // The counter drops the fraction: 2.1 s reads as two seconds.
    sim().advance(2.1);
    EXPECT_NEAR(app().sessionTotalElapsedTime(), 2.1f, 1e-4f);
    EXPECT_EQ(widget<Label>("counterText").text(), "00:02");
}

TEST_F(AppControlTest, CompletesInTheFirstFrameWhoseElapsedTimeReachesTheDuration) {
    pressStart();
    float elapsedBefore = 0.0f;
    float positionBefore = 0.0f;
    float scaleBefore = 0.0f;
    // Keeps the values of the last frame before completion, to compare them with the completing
    // frame. The duration is left at its default, 300 s.
    framesUntil([&] {
        if (state() == TimerState::Completed) return true;
        elapsedBefore = app().sessionTotalElapsedTime();
        positionBefore = breather().position();
        scaleBefore = scale();
        return false;
    });
    EXPECT_LT(elapsedBefore, 300.0f);
    EXPECT_GE(app().sessionTotalElapsedTime(), 300.0f);
    // The breather stands still in the completing frame.
    EXPECT_EQ(breather().position(), positionBefore);
    EXPECT_EQ(scale(), scaleBefore);
    EXPECT_EQ(sim().completedEvents(), 1);

    EXPECT_FALSE(widget<Button>("startBttn").interactable());
    EXPECT_TRUE(shown("stopBttn"));
    EXPECT_TRUE(shown("shareBttn"));
    EXPECT_FALSE(widget<Button>("lockButton").interactable());
    EXPECT_EQ(widget<Label>("counterText").text(), "05:00");

    // Ten more seconds must neither raise the event again nor move the time or the breather.
    const float elapsed = app().sessionTotalElapsedTime();
    sim().advance(10.0);
    EXPECT_EQ(sim().completedEvents(), 1);
    EXPECT_EQ(app().sessionTotalElapsedTime(), elapsed);
    EXPECT_EQ(breather().position(), positionBefore);
}

// A frame that comes long after the session's end (the frame loop stalled, or a hidden page's
// timers were held back while the sound guided the session) still ends it at its length.
TEST_F(AppControlTest, ALateFrameEndsTheSessionAtItsLength) {
    for (const bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "guided in the background" : "a stall in the foreground");
        launchFresh();
        settings().setDuration(60);
        settings().setGuideWithScreenOff(true);
        applySettings();
        pressStart();
        sim().advance(40.0);
        sim().setBackground(inBackground);
        sim().setFrameTime(45.0f);
        sim().frame();
        sim().setFrameTime(FRAME);
        if (inBackground) sim().setBackground(false);
        sim().frame();
        ASSERT_EQ(state(), TimerState::Completed);
        EXPECT_EQ(app().sessionTotalElapsedTime(), 60.0f);
        EXPECT_EQ(widget<Label>("counterText").text(), "01:00");
        ASSERT_EQ(app().journal->entries().size(), 1u);
        EXPECT_EQ(app().journal->entries()[0].actualSeconds, 60);

        // Lengthened, it goes on from where it ended.
        flick(0.25f, 0.0f);
        ASSERT_EQ(state(), TimerState::Paused);
        pressStart();
        sim().frame();
        EXPECT_NEAR(app().sessionTotalElapsedTime(), 60.0f + FRAME, 1e-4f);
    }
}

// A length cut below the time already run (leaving Target mode in its steady part) ends the
// session at once, with the time it ran.
TEST_F(AppControlTest, LeavingTargetModeInItsSteadyPartEndsTheSessionWithTheTimeItRan) {
    settings().setMode(Mode::Target);
    settings().setDuration(60);
    applySettings();
    pressStart();
    sim().advance(90.0);
    app().onModeChanged(Mode::Normal);
    sim().frame();
    ASSERT_EQ(state(), TimerState::Completed);
    EXPECT_NEAR(app().sessionTotalElapsedTime(), 90.0f, 2 * FRAME);
    ASSERT_EQ(app().journal->entries().size(), 1u);
    EXPECT_EQ(app().journal->entries()[0].actualSeconds, 90);
}

TEST_F(AppControlTest, SessionLengthAddsTheSteadyDurationOnlyInTargetMode) {
    struct Case {
        Mode mode;
        float length;
    };
    for (const Case c : {Case{Mode::Normal, 120.0f}, Case{Mode::Target, 180.0f}, Case{Mode::Advanced, 120.0f},
                         Case{Mode::Yoga, 120.0f}}) {
        SCOPED_TRACE(modeName(c.mode));
        // Every pass gets a fresh app, so the completed session and the settings of the previous
        // mode do not carry over.
        launchFresh();
        settings().setMode(c.mode);
        settings().setDuration(120);
        settings().setSteadyDuration(60);
        applySettings();
        // With 120 s of duration and 60 s of steady time, Target mode gives 180 s and the other
        // modes 120 s.
        EXPECT_EQ(app().sessionLength(), c.length);
        pressStart();
        EXPECT_LT(runUntilCompleted(), c.length);
        EXPECT_GE(app().sessionTotalElapsedTime(), c.length);
        EXPECT_LT(app().sessionTotalElapsedTime(), c.length + 2 * FRAME);
        EXPECT_EQ(sim().completedEvents(), 1);
    }
}

// Whole numbers at the top of their range, read from the file: the launch count does not
// wrap round, and the session lengths come into the range the swipes give (no session of
// 596523 hours), which a swipe then steps from.
TEST_F(AppControlTest, StoredWholeNumbersAtTheTopOfTheirRangeNeverWrapRound) {
    m_app.reset();
    m_data.write("UserSettings.xml",
                 "<UserSettings><Duration>2147483647</Duration><SteadyDuration>2147483647</SteadyDuration>"
                 "<mode>Target</mode><RunCounter>2147483647</RunCounter></UserSettings>");
    launch();
    sim().frame();
    EXPECT_EQ(settings().RunCounter(), 2147483647);
    EXPECT_EQ(app().sessionLength(), 2.0f * UserSettings::MAX_DURATION);
    EXPECT_EQ(widget<Label>("durationText").text(), "59:00\n+59:00");
    pressStart();
    sim().advance(1.0);
    flick(-0.25f, 0.0f);
    EXPECT_EQ(settings().Duration(), 3480);
    sim().advance(1.0);
    EXPECT_EQ(state(), TimerState::Running);
    EXPECT_EQ(widget<Label>("durationText").text(), "58:00\n+59:00");
    EXPECT_EQ(sim().completedEvents(), 0);
}

TEST_F(AppControlTest, PauseBanksTheElapsedTimeAndResumeContinuesFromIt) {
    pressStart();
    // The controls have dimmed meanwhile: the pause's first tap wakes them, a frame before.
    sim().advance(100.0 - FRAME);
    pressStart();
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
    EXPECT_TRUE(shown("stopBttn"));
    EXPECT_TRUE(shown("shareBttn"));
    EXPECT_FALSE(widget<Button>("lockButton").interactable());
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::SystemSetting);
    const float banked = app().sessionTotalElapsedTime();
    EXPECT_NEAR(banked, 100.0f, 1e-3f);

    sim().advance(50.0);
    EXPECT_EQ(app().sessionTotalElapsedTime(), banked);

    pressStart();
    EXPECT_EQ(state(), TimerState::Running);
    sim().advance(10.0);
    EXPECT_NEAR(app().sessionTotalElapsedTime(), 110.0f, 1e-3f);

    // The 50 s of pause count for nothing: the session ends at 300 s of running.
    const double clockAtResume = sim().host().clock.exactTime() - 10.0;
    runUntilCompleted();
    EXPECT_NEAR(sim().host().clock.exactTime() - clockAtResume, 200.0, 2 * FRAME);
    EXPECT_EQ(sim().completedEvents(), 1);
}

TEST_F(AppControlTest, StartWhileCompletedChangesNothingAndStopResets) {
    settings().setDuration(30);
    pressStart();
    runUntilCompleted();
    const float elapsed = app().sessionTotalElapsedTime();
    app().startButtonPressed();
    sim().frames(10);
    EXPECT_EQ(state(), TimerState::Completed);
    EXPECT_EQ(app().sessionTotalElapsedTime(), elapsed);
    EXPECT_TRUE(shown("stopBttn"));
    EXPECT_EQ(sim().completedEvents(), 1);

    ASSERT_TRUE(press("stopBttn"));
    EXPECT_EQ(state(), TimerState::Stopped);
    EXPECT_EQ(app().sessionTotalElapsedTime(), 0.0f);
    EXPECT_TRUE(widget<Button>("startBttn").interactable());
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
    EXPECT_TRUE(hidden("stopBttn"));
    EXPECT_TRUE(hidden("shareBttn"));
    EXPECT_FALSE(widget<Button>("lockButton").interactable());
    EXPECT_EQ(widget<Label>("counterText").text(), "00:00");
    EXPECT_EQ(breather().PhaseCounter(), 0);
    EXPECT_EQ(scale(), 100.0f);
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::SystemSetting);

    // A new session starts from zero.
    pressStart();
    sim().advance(1.0);
    EXPECT_NEAR(app().sessionTotalElapsedTime(), 1.0f, 1e-4f);
}

TEST_F(AppControlTest, GoingToTheBackgroundWhileRunningSavesAndPauses) {
    pressStart();
    sim().advance(20.0);
    // Changed but not yet saved, so finding 7.25 in the file proves that going to the background
    // wrote it.
    settings().setFrequency(7.25f);
    const int writes = sim().host().storage.writeCount();
    sim().setBackground(true);
    EXPECT_EQ(sim().host().storage.writeCount(), writes + 1);
    EXPECT_NE(sim().settingsFileText().value_or("").find("<Frequency>7.25</Frequency>"), std::string::npos);
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
    EXPECT_EQ(sim().host().screen.sleepTimeout(), SleepTimeout::SystemSetting);
    const float banked = app().sessionTotalElapsedTime();

    // Neither the time in the background nor the return resumes the session; the user has to press
    // start again.
    sim().advance(30.0);
    sim().setBackground(false);
    sim().advance(5.0);
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_EQ(app().sessionTotalElapsedTime(), banked);
}

TEST_F(AppControlTest, GoingToTheBackgroundOtherwiseOnlySaves) {
    auto& storage = sim().host().storage;
    int writes = storage.writeCount();
    sim().setBackground(true);
    // The increment raises the expected count and keeps it for the next check.
    EXPECT_EQ(storage.writeCount(), ++writes);
    EXPECT_EQ(state(), TimerState::Stopped);
    sim().setBackground(false);

    pressStart();
    sim().advance(3.0);
    pressStart();
    sim().setBackground(true);
    // One more write covers everything since the last check, so neither the return to the
    // foreground nor starting and pausing saves.
    EXPECT_EQ(storage.writeCount(), ++writes);
    EXPECT_EQ(state(), TimerState::Paused);
    EXPECT_EQ(widget<Image>("startBttnIcon").picture(), "play");
}

TEST_F(AppControlTest, AFailedSaveIsLoggedAsAnErrorAndTheOperationGoesOn) {
    pressStart();
    sim().advance(5.0);
    // Writes keep failing from here on, so quitting has to work without a successful save as well.
    sim().host().storage.setFailWrites(true);
    sim().setBackground(true);
    EXPECT_TRUE(hasError());
    EXPECT_EQ(state(), TimerState::Paused);

    sim().setBackground(false);
    ASSERT_TRUE(sim().tap("quitButton"));
    EXPECT_TRUE(sim().host().system.quitRequested());
}

TEST_F(AppControlTest, PhaseSpeedsFollowTheFrequencyAndTheRatioSlider) {
    struct Case {
        Mode mode;
        float frequency;
        int slider;
        float inhale;
        float exhale;
    };
    // The cycle lasts 60 / frequency seconds, and the inhale takes 0.9 - 0.05 * slider of it.
    // Slider 8 splits it evenly. At 15 breaths a minute the cycle is 4 s, and slider 16 leaves 0.1
    // of it, 0.4 s, to the inhale. At 6 breaths the cycle is 10 s, and slider 4 gives 0.7 of it, 7
    // s.
    const std::vector<Case> cases = {
        {Mode::Normal, 5.5f, 8, 60.0f / 11.0f, 60.0f / 11.0f},
        {Mode::Normal, 15.0f, 16, 0.4f, 3.6f},
        {Mode::Target, 6.0f, 0, 9.0f, 1.0f},
        {Mode::Yoga, 6.0f, 4, 7.0f, 3.0f},
        // Advanced mode ignores frequency and slider.
        {Mode::Advanced, 15.0f, 16, 2.0f, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        settings().setMode(c.mode);
        settings().setFrequency(c.frequency);
        settings().setRatioSliderPosition(c.slider);
        settings().setInhDuration(2.0f);
        settings().setExhDuration(8.0f);
        applySettings();
        // A speed is the part of a phase done per second, so its reciprocal is the length of the
        // phase in seconds.
        EXPECT_NEAR(1.0f / app().getNextInhaleSpeed(), c.inhale, 1e-5f);
        EXPECT_NEAR(1.0f / app().getNextExhaleSpeed(), c.exhale, 1e-5f);
        EXPECT_EQ(breather().inhaleSpeed(), app().getNextInhaleSpeed());
        EXPECT_EQ(breather().exhaleSpeed(), app().getNextExhaleSpeed());
    }
}

TEST_F(AppControlTest, TheRatioSliderTakesWholePositionsWithinItsRange) {
    // The fraction is cut off, not rounded: 11.9 gives 11.
    app().setInspirationRatio(11.9f);
    EXPECT_EQ(settings().RatioSliderPosition(), 11);
    EXPECT_TRUE(app().settingsChangedPending());
    // A position above the range is ignored and not clamped, so the slider stays at 11.
    app().setInspirationRatio(17.0f);
    EXPECT_EQ(settings().RatioSliderPosition(), 11);
    // The change waits for the next frame, which hands the new speeds to the breather. Position 11
    // gives the inhale 0.9 - 0.55 = 0.35 of the cycle.
    sim().frame();
    EXPECT_FALSE(app().settingsChangedPending());
    EXPECT_NEAR(1.0f / breather().inhaleSpeed(), 0.35f * 60.0f / 5.5f, 1e-5f);
}

// Frames of 0.625 s at 6 breaths per minute move the breather by exactly 1/8 a frame:
// each phase clips at the ninth frame, so every cycle runs 18 frames, 11.25 s.
class AppControlLatenessTest : public AppControlTest {
protected:
    void SetUp() override {
        // The app must exist before its settings can change. The long frame time and the frequency
        // are in place before the start, so the whole session runs in equal steps.
        AppControlTest::SetUp();
        settings().setFrequency(6.0f);
        sim().setFrameTime(0.625f);
        applySettings();
        pressStart();
    }
};

TEST_F(AppControlLatenessTest, ALateCycleShortensTheNextPhasesByHalfItsOverrunEach) {
    sim().frames(17);
    EXPECT_TRUE(cycleLines().empty());
    sim().frame();
    ASSERT_EQ(cycleLines().size(), 1u);
    EXPECT_EQ(
        cycleLines()[0],
        "Total time = 11.25 ; Last cycle duration = 11.25 ; Delta = 1.25 ; Last frame duration = 0.625");
    // The overrun is 11.25 - 10 = 1.25 s. Taking 0.625 s from each phase makes the next cycle 8.75
    // s, and 11.25 + 8.75 = 20 s, the end of two ideal cycles. These values are exact in binary,
    // so no tolerance is needed.
    EXPECT_EQ(app().cycleDelta(), 1.25f);
    // Each phase of the next cycle lasts 5 - 0.625 s, so that cycle ends on the ideal schedule.
    EXPECT_EQ(breather().inhaleSpeed(), 1.0f / 4.375f);
    EXPECT_EQ(breather().exhaleSpeed(), 1.0f / 4.375f);
    EXPECT_TRUE(breather().inhale());
    // The counter counts phases, so one whole cycle makes it 2.
    EXPECT_EQ(breather().PhaseCounter(), 2);
}

TEST_F(AppControlLatenessTest, TheCycleLineIsLoggedOncePerCycle) {
    sim().frames(100);
    // Two phases make a cycle; the division leaves out a cycle still under way.
    const int cycles = breather().PhaseCounter() / 2;
    EXPECT_GE(cycles, 5);
    EXPECT_EQ(static_cast<int>(cycleLines().size()), cycles);
}

// A frame in the background may pass several cycle ends: each line tells its own cycle.
TEST_F(AppControlTest, EachCycleEndPassedInOneLongFrameIsLoggedAsItCame) {
    settings().setGuideWithScreenOff(true);
    applySettings();
    pressStart();
    sim().advance(12.0);
    const std::size_t before = cycleLines().size();
    sim().setBackground(true);
    sim().setFrameTime(40.0f);
    sim().frame();
    ASSERT_EQ(app().timerState(), TimerState::Running);
    const std::vector<std::string> lines = cycleLines();
    ASSERT_EQ(lines.size(), before + 3);
    const float cycle = 60.0f / 5.5f;
    for (std::size_t k = before; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        float total = 0.0f;
        float last = 0.0f;
        ASSERT_EQ(std::sscanf(lines[k].c_str(), "Total time = %f ; Last cycle duration = %f", &total, &last),
                  2);
        EXPECT_NEAR(last, cycle, 2 * FRAME);
        EXPECT_NEAR(total, cycle * static_cast<float>(k + 1), 2 * FRAME);
    }
}

// The clock of every cycle end from now on, until `count` of them were seen.
std::vector<double> AppControlTest::cycleEnds(std::size_t count) {
    std::vector<double> ends;
    eachCycleEnd(count, [&] { ends.push_back(sim().host().clock.exactTime()); });
    return ends;
}

// Cycle ends stay on the ideal schedule (the session's start plus whole cycles) however
// long the session: the clipping at each phase end is recovered, and only once.
TEST_F(AppControlTest, CycleEndsStayOnTheIdealScheduleWithoutDrift) {
    // 80 cycles of about 10.9 s take some 873 s, so the session has to be longer than that.
    settings().setDuration(900);
    applySettings();
    const double start = sim().host().clock.exactTime();
    pressStart();
    const double cycle = 60.0 / 5.5;
    const std::vector<double> ends = cycleEnds(80);
    ASSERT_EQ(ends.size(), 80u);
    for (std::size_t k = 0; k < ends.size(); ++k) {
        SCOPED_TRACE(k);
        // The tolerance does not grow with k. A loss of only a tenth of a frame per cycle would
        // add up to 8 frames by the last one and fail.
        EXPECT_NEAR(ends[k], start + cycle * static_cast<double>(k + 1), 2.5 * FRAME);
    }
}

// One frame of several seconds in the middle of a session, as when the frame loop stalls.
TEST_F(AppControlTest, AStallOfTheFrameLoopKeepsEveryPhasePositiveAndTheScheduleRecovers) {
    settings().setFrequency(6.0f);
    applySettings();
    const double start = sim().host().clock.exactTime();
    pressStart();
    sim().advance(100.0);
    // Goes on to the last tenth of an inhale, so that nearly all of the long frame falls after the
    // point where the phase should have ended.
    framesUntil([&] { return breather().inhale() && breather().position() > 0.9f; });

    // 6 s is longer than a whole phase of 5 s. The frame still ends only the inhale and does not
    // skip the exhale.
    sim().setFrameTime(6.0f);
    sim().frame();
    sim().setFrameTime(FRAME);
    EXPECT_FALSE(breather().inhale());

    // The stalled cycle ends about 5.5 s late: the correction would swallow the whole
    // phase, so the next phases run at twice their pace instead.
    framesUntil([&] { return breather().inhale(); });
    EXPECT_GT(app().cycleDelta(), 5.0f);
    // The normal speed is 1 / 5 = 0.2, so 0.4 is twice the pace, with phases of 2.5 s.
    EXPECT_EQ(breather().inhaleSpeed(), 0.4f);
    EXPECT_EQ(breather().exhaleSpeed(), 0.4f);
    const double stalledCycleEnd = sim().host().clock.exactTime();

    // The short cycle recovers 5 s, the next one the rest; from then on every cycle ends
    // on the ideal schedule again.
    const std::vector<double> ends = cycleEnds(6);
    ASSERT_EQ(ends.size(), 6u);
    EXPECT_NEAR(ends[0] - stalledCycleEnd, 5.0, 2.5 * FRAME);
    // The first interval was checked above against 5 s, so the loop begins with the second cycle
    // end.
    for (std::size_t k = 1; k < ends.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(ends[k] - ends[k - 1], 5.0) << "phases run at most twice as fast";
        // Rounding finds the nearest whole cycle since the start, so the test need not know how
        // many cycles the stall used up. An end at 140.02 s, for example, is compared with 140 s.
        const double onSchedule = start + 10.0 * std::round((ends[k] - start) / 10.0);
        EXPECT_NEAR(ends[k], onSchedule, 2.5 * FRAME);
    }

    // The session still ends at its length.
    EXPECT_LT(runUntilCompleted(), 300.0f);
    EXPECT_GE(app().sessionTotalElapsedTime(), 300.0f);
    EXPECT_EQ(sim().completedEvents(), 1);
}

TEST_F(AppControlTest, TargetRampMovesTheFrequencyAlongItsLineAtCycleEndsNeverPastTheTarget) {
    settings().setMode(Mode::Target);
    applySettings();
    pressStart();
    float last = settings().Frequency();
    const std::size_t cycleEnds = eachCycleEnd(SIZE_MAX, [&] {
        const float f = settings().Frequency();
        const float e = app().sessionTotalElapsedTime();
        EXPECT_GE(f, last) << "at " << e;
        EXPECT_LE(f, 6.0f) << "at " << e;
        if (e < 300.0f) {
            EXPECT_NEAR(f, 5.5f + 0.5f * e / 300.0f, 0.005f) << "at " << e;
        } else if (e > 300.5f) {
            EXPECT_EQ(f, 6.0f) << "at " << e;
        }
        last = f;
    });
    ASSERT_EQ(state(), TimerState::Completed);
    EXPECT_GT(cycleEnds, 30u);
    EXPECT_EQ(settings().Frequency(), 6.0f);
    EXPECT_GE(app().sessionTotalElapsedTime(), 360.0f);
}

TEST_F(AppControlTest, ADescendingTargetRampStopsAtTheTarget) {
    settings().setMode(Mode::Target);
    settings().setFrequency(8.0f);
    settings().setTargetFrequency(5.0f);
    settings().setDuration(60);
    applySettings();
    pressStart();
    float lowest = 8.0f;
    framesUntil([&] {
        // The lowest value is followed in every frame, because the final value alone would not
        // show a dip below the target that was put right later.
        lowest = std::min(lowest, settings().Frequency());
        return state() == TimerState::Completed;
    });
    EXPECT_EQ(lowest, 5.0f);
    EXPECT_EQ(settings().Frequency(), 5.0f);
}

// The ramp reaches the target when the elapsed time reaches the duration, whatever time
// passed while the session had not started yet or lay paused.
TEST_F(AppControlTest, TheTargetRampFollowsTheSessionsTimeNotTheTimeSpentWaiting) {
    struct Case {
        const char* what;
        double waitBeforeStart;
        double runBeforePause;
        double pause;
    };
    for (const Case& c :
         {Case{"a wait before the start", 120.0, 0.0, 0.0}, Case{"a pause in the ramp", 0.0, 60.0, 200.0}}) {
        SCOPED_TRACE(c.what);
        launchFresh();
        settings().setMode(Mode::Target);
        applySettings();
        sim().advance(c.waitBeforeStart);
        pressStart();
        if (c.pause > 0.0) {
            sim().advance(c.runBeforePause);
            ASSERT_TRUE(press("startBttn"));
            ASSERT_EQ(state(), TimerState::Paused);
            sim().advance(c.pause);
            ASSERT_TRUE(press("startBttn"));
        }
        // The line from where the frequency was to the target at 300 s of the session.
        const float e0 = app().sessionTotalElapsedTime();
        const float f0 = settings().Frequency();
        const std::size_t seen = eachCycleEnd(3, [&] {
            const float e = app().sessionTotalElapsedTime();
            EXPECT_NEAR(settings().Frequency(), f0 + (6.0f - f0) * (e - e0) / (300.0f - e0), 0.005f)
                << "at " << e;
        });
        EXPECT_EQ(seen, 3u);
    }
}

TEST_F(AppControlTest, OutsideTargetModeTheFrequencyStaysPut) {
    // A target far from the current 5.5 would make any ramp visible within the minute.
    settings().setTargetFrequency(9.0f);
    applySettings();
    pressStart();
    sim().advance(60.0);
    EXPECT_EQ(settings().Frequency(), 5.5f);
}

TEST_F(AppControlTest, InterfaceDimsAfterFiveSecondsWithoutATouchAndATouchWakesIt) {
    pressStart();
    // The two steps lie on either side of the limit: 4.9 s without a touch is too short, 5.1 s is
    // enough.
    sim().advance(4.9);
    EXPECT_FALSE(app().uiDimmed());
    sim().advance(0.2);
    EXPECT_TRUE(app().uiDimmed());

    // A finger that rests without moving counts as a touch, and the five seconds start again from
    // it.
    sim().touchNextFrame({Touch{0, {540.0f, 900.0f}, {}, 0.0f, TouchPhase::Stationary}});
    sim().frame();
    EXPECT_FALSE(app().uiDimmed());
    sim().advance(4.9);
    EXPECT_FALSE(app().uiDimmed());

    // An open text panel keeps the interface awake.
    app().onTextPanelOpen();
    sim().advance(10.0);
    EXPECT_FALSE(app().uiDimmed());
    app().onTextPanelClosed();
    // A single frame after closing is enough to dim, so the close does not start a new wait of
    // five seconds.
    sim().frame();
    EXPECT_TRUE(app().uiDimmed());
}

TEST_F(AppControlTest, WhileLockedTouchesAreIgnoredAndTheSessionStillCompletes) {
    settings().setDuration(30);
    pressStart();
    sim().advance(1.0);
    ASSERT_TRUE(sim().tap("lockButton"));
    EXPECT_TRUE(app().screenLocked());
    EXPECT_TRUE(widget<Node>("lockScreen").shown());
    EXPECT_FALSE(widget<Button>("lockButton").interactable());

    flick(0.0f, 0.2f);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    // The ignored swipe does not wake the interface either, unlike a touch while unlocked.
    EXPECT_TRUE(app().uiDimmed());

    runUntilCompleted();
    EXPECT_EQ(sim().completedEvents(), 1);
    // The buttons for the end of a session come back although it was locked while running.
    EXPECT_TRUE(shown("stopBttn"));
    EXPECT_TRUE(shown("shareBttn"));
}

// Besides the save points, a change reaches the file within a second, with no other save
// point in between (a browser may be killed at any moment); a frame at rest wakes for it.
TEST_F(AppControlTest, AChangeIsSavedWithinASecondWithoutASavePoint) {
    const std::string path = m_data.file("UserSettings.xml");
    flick(0.0f, 0.25f);
    ASSERT_EQ(settings().Frequency(), 5.75f);
    sim().frame();
    ASSERT_TRUE(app().saveDueTime().has_value());
    EXPECT_LE(*app().saveDueTime(), sim().host().clock.time() + AppControl::SAVE_DELAY);
    ASSERT_TRUE(sim().scene().nextWakeTime().has_value());
    EXPECT_LE(*sim().scene().nextWakeTime(), *app().saveDueTime());
    EXPECT_EQ(sim().host().storage.readText(path, 1 << 16)->find("<Frequency>5.75<"), std::string::npos);
    sim().advance(1.0);
    EXPECT_NE(sim().host().storage.readText(path, 1 << 16)->find("<Frequency>5.75<"), std::string::npos);
    EXPECT_FALSE(app().saveDueTime().has_value());
}

// The user hears once, at the launch, that the settings file could not be read and that
// the defaults are in use; the next launch finds the defaults saved and says nothing.
TEST_F(AppControlTest, ADamagedFileIsToldOnceAndKeptAside) {
    m_app.reset();
    m_data.write("UserSettings.xml", "<UserSettings><Duration>6");
    launch();
    EXPECT_EQ(widget<Label>("messageText").text(),
              "Your settings could not be read: the default settings are in use.");
    EXPECT_TRUE(component<MessageBox>().isShown());
    EXPECT_EQ(sim().host().storage.readText(m_data.file("UserSettings.damaged-1.xml"), 1 << 16),
              "<UserSettings><Duration>6");
    relaunch();
    EXPECT_FALSE(component<MessageBox>().isShown());
}

TEST_F(AppControlTest, AStoreThatKeepsNothingIsToldAtEachLaunch) {
    m_app.reset();
    sim::SimOptions memoryOnly = options();
    memoryOnly.keepsData = false;
    launch(memoryOnly);
    EXPECT_EQ(widget<Label>("messageText").text(),
              "In this browser mode your settings cannot be kept once the page is closed.");
    EXPECT_TRUE(component<MessageBox>().isShown());
}

// A tab coming back to the front first takes in what another tab saved meanwhile, so that
// its own next save does not undo it.
TEST_F(AppControlTest, ComingBackTakesInAnotherWritersSave) {
    sim().setBackground(true);
    const std::string path = m_data.file("UserSettings.xml");
    std::string text = *sim().host().storage.readText(path, 1 << 16);
    const std::string from = "<Duration>300<";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "<Duration>900<");
    ASSERT_TRUE(sim().host().storage.replaceText(path, text));
    sim().setBackground(false);
    flick(0.0f, 0.25f);
    sim().setBackground(true);
    const std::string saved = *sim().host().storage.readText(path, 1 << 16);
    EXPECT_NE(saved.find("<Duration>900<"), std::string::npos);
    EXPECT_NE(saved.find("<Frequency>5.75<"), std::string::npos);
    EXPECT_EQ(widget<Label>("durationText").text(), "15:00");
}

// However many clips the host cannot fetch (each set has several), the user hears it once.
TEST_F(AppControlTest, AnUnavailableSoundClipIsToldOncePerLaunch) {
    const std::string said =
        "A sound could not be loaded, perhaps for want of a connection: its phases stay silent.";
    app().soundClipUnavailable();
    EXPECT_EQ(widget<Label>("messageText").text(), said);
    EXPECT_TRUE(component<MessageBox>().isShown());
    sim().advance(6.0);
    ASSERT_FALSE(component<MessageBox>().isShown());
    app().soundClipUnavailable();
    sim().frame();
    EXPECT_FALSE(component<MessageBox>().isShown());
}

// Another tab saved at the same moment as this one changed something: its change joins the
// record, and the record, holding what that save lacks, is saved at once (a hidden tab runs
// no frame to save it later).
TEST_F(AppControlTest, AnotherTabsSaveJoinsAndWhatItLacksIsSavedAtOnce) {
    const std::string path = m_data.file("UserSettings.xml");
    Storage& storage = sim().host().storage;
    const std::string original = *storage.readText(path, 1 << 16);
    flick(0.0f, 0.25f);
    ASSERT_EQ(settings().Frequency(), 5.75f);
    std::string theirs = original;
    const std::string from = "<Duration>300<";
    ASSERT_NE(theirs.find(from), std::string::npos);
    theirs.replace(theirs.find(from), from.size(), "<Duration>900<");
    ASSERT_TRUE(storage.replaceText(path, theirs));
    ASSERT_TRUE(storage.onStoredElsewhere);
    storage.onStoredElsewhere({path, theirs, original});
    EXPECT_EQ(settings().Duration(), 900);
    const std::string saved = *storage.readText(path, 1 << 16);
    EXPECT_NE(saved.find("<Duration>900<"), std::string::npos);
    EXPECT_NE(saved.find("<Frequency>5.75<"), std::string::npos);
    sim().frame();
    EXPECT_EQ(widget<Label>("durationText").text(), "15:00");
}

}  // namespace
}  // namespace tobrel::test
