/*
 * Steps settings by key or flick, lets simulated time pass and compares the text of the
 * announcement label. Each test starts from the app that SetUp launched; some launch it again, in
 * another language or on an emptied folder.
 */
#include "text/announcer.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class AnnouncerTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    void launchIn(const char* language) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
    }
    std::string told() { return widget<Label>("announcement").text(); }
    void chooseMode(Mode mode) {
        settings().setMode(mode);
        applySettings();
    }
};

TEST_F(AnnouncerTest, ARunOfStepsIsToldOnceItSettlesWithTheValueItReached) {
    sim().keyStep(SwipeDirection::Vertical, true);
    sim().advance(0.5);
    sim().keyStep(SwipeDirection::Vertical, true);
    // By now SETTLE_SECONDS + 0.4 have passed since the first step but only SETTLE_SECONDS - 0.1
    // since the second, so silence here shows that each step starts the wait again.
    sim().advance(Announcer::SETTLE_SECONDS - 0.1);
    // Still moving: nothing told yet, not the first step's value either.
    EXPECT_EQ(told(), "");
    sim().advance(0.2);
    EXPECT_EQ(told(), "6 breaths per minute");
}

TEST_F(AnnouncerTest, SwipesAreToldLikeKeys) {
    // A quarter of the screen counts as one step, as one key press does: 5.5 becomes 5.75.
    flick(0.0f, 0.25f);
    sim().advance(Announcer::SETTLE_SECONDS + 0.1);
    EXPECT_EQ(told(), "5.75 breaths per minute");
    flick(0.25f, 0.0f);
    sim().advance(Announcer::SETTLE_SECONDS + 0.1);
    EXPECT_EQ(told(), "Session length 6 minutes");
}

TEST_F(AnnouncerTest, EachModeTellsTheSettingItsStepChanged) {
    struct Case {
        Mode mode;
        SwipeDirection axis;
        int fingers;
        const char* english;
    };
    const std::vector<Case> cases = {
        {Mode::Advanced, SwipeDirection::Vertical, 1, "Inhale 5.1 seconds"},
        {Mode::Advanced, SwipeDirection::Vertical, 2, "Exhale 5.1 seconds"},
        {Mode::Target, SwipeDirection::Vertical, 2, "Target 6.25 breaths per minute"},
        {Mode::Target, SwipeDirection::Horizontal, 1, "Ramp length 6 minutes"},
        {Mode::Target, SwipeDirection::Horizontal, 2, "Steady part 2 minutes"},
        {Mode::Yoga, SwipeDirection::Horizontal, 1, "Session length 6 minutes"},
    };
    for (const Case& c : cases) {
        // Each case needs the default values; on a kept folder the steps of earlier cases would
        // add up in the saved settings.
        launchFresh();
        chooseMode(c.mode);
        const bool vertical = c.axis == SwipeDirection::Vertical;
        flick(vertical ? 0.0f : 0.25f, vertical ? 0.25f : 0.0f, c.fingers);
        sim().advance(Announcer::SETTLE_SECONDS + 0.1);
        EXPECT_EQ(told(), c.english) << static_cast<int>(c.mode) << " " << c.fingers;
    }
}

TEST_F(AnnouncerTest, FrenchWordsAndNumbers) {
    launchIn("French");
    sim().keyStep(SwipeDirection::Vertical, true);
    sim().advance(Announcer::SETTLE_SECONDS + 0.1);
    EXPECT_EQ(told(), "5,75 respirations par minute");
}

TEST_F(AnnouncerTest, TheToldWordsAreClearedSoThatTheSameCanBeToldAgain) {
    sim().keyStep(SwipeDirection::Vertical, true);
    sim().advance(Announcer::SETTLE_SECONDS + 0.1);
    EXPECT_EQ(told(), "5.75 breaths per minute");
    // The words have already stood for a moment, so this wait passes the clearing time.
    sim().advance(Announcer::CLEAR_SECONDS);
    EXPECT_EQ(told(), "");
    // Up and down again: the same value, told anew.
    sim().keyStep(SwipeDirection::Vertical, true);
    // Both steps fall within one wait: 5.75 goes to 6 and back, and only the value reached is
    // told.
    sim().keyStep(SwipeDirection::Vertical, false);
    sim().advance(Announcer::SETTLE_SECONDS + 0.1);
    EXPECT_EQ(told(), "5.75 breaths per minute");
}

TEST_F(AnnouncerTest, TheRampOfATargetSessionIsNotToldAsItMoves) {
    chooseMode(Mode::Target);
    sim().tap("startBttn");
    // Two minutes of session without a step by the user; a value that moves by itself must not
    // count as one.
    sim().advance(120.0);
    EXPECT_EQ(told(), "");
}

}  // namespace
}  // namespace tobrel::test
