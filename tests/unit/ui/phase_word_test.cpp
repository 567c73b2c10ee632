/*
 * Checks the word that names the current breathing phase. It is empty outside a session, changes
 * with the breather's direction, stays during a pause and follows the interface language. Its text
 * is kept up even when the word is invisible, since the setting changes only its alpha.
 */
#include "ui/phase_word.hpp"

#include <string>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class PhaseWordTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    const Label& phase() { return widget<Label>("phaseText"); }
};

TEST_F(PhaseWordTest, TheWordFollowsEachPhaseOfASession) {
    sim().frame();
    EXPECT_EQ(phase().text(), "") << "no session yet";
    sim().tap("startBttn");
    sim().frame();
    EXPECT_EQ(phase().text(), "Breathe in");
    // The word changes in the frame in which the breather turns.
    framesUntil([&] { return !breather().inhale(); });
    EXPECT_EQ(phase().text(), "Breathe out");
    framesUntil([&] { return breather().inhale(); });
    EXPECT_EQ(phase().text(), "Breathe in");
    press("startBttn");
    sim().frame();
    EXPECT_EQ(phase().text(), "Breathe in") << "paused";
    press("stopBttn");
    sim().frame();
    EXPECT_EQ(phase().text(), "");
}

TEST_F(PhaseWordTest, ItIsInTheInterfaceLanguageAndGoneWhenTheSessionCompletes) {
    sim::SimOptions o = options();
    o.language = "French";
    launch(o);
    settings().setDuration(2);
    // The duration was changed after the launch, so the app is told before the session starts.
    app().settingsChanged();
    sim().tap("startBttn");
    sim().frame();
    EXPECT_EQ(phase().text(), "Inspirez");
    framesUntil([&] { return app().timerState() == TimerState::Completed; });
    sim().frame();
    EXPECT_EQ(phase().text(), "");
}

TEST_F(PhaseWordTest, TheSwitchShowsTheWordAndIsKeptWithTheSettings) {
    EXPECT_FALSE(settings().ShowPhaseWord());
    // Transparent but still present, which leaves the text there to be read aloud.
    EXPECT_EQ(phase().alpha(), 0.0f) << "heard, not seen, by default";
    EXPECT_FALSE(widget<Toggle>("phaseWordToggle").isOn());
    sim().tap("settingsButton");
    sim().advance(1.0);
    ASSERT_TRUE(sim().setToggle("phaseWordToggle", true));
    EXPECT_TRUE(settings().ShowPhaseWord());
    EXPECT_EQ(phase().alpha(), 1.0f);
    sim().tap("settingsButton");  // closing the panel saves
    relaunch();
    EXPECT_TRUE(settings().ShowPhaseWord());
    EXPECT_EQ(phase().alpha(), 1.0f);
    EXPECT_TRUE(widget<Toggle>("phaseWordToggle").isOn());
}

}  // namespace
}  // namespace tobrel::test
