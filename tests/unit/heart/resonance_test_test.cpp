#include "heart/resonance_test.hpp"

#include <string>
#include <vector>

#include "heart/heart_controller.hpp"
#include "heart/heart_panel_controller.hpp"
#include "journal/journal.hpp"
#include "main/sim_heart.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

constexpr double BLOCK = ResonanceTest::BLOCK_SECONDS;
constexpr double PAUSE = ResonanceTest::PAUSE_SECONDS;

class ResonanceTestTest : public SimFixture {
protected:
    void SetUp() override {
        launch();
        sim().setFrameTime(1.0f / 30.0f);
        sim().scene().heart()->sensorEvent(HeartSensorEvent::Connected);
    }
    ResonanceTest& test() { return component<ResonanceTest>(); }
    HeartPanelController& page() { return component<HeartPanelController>(); }
    void run(double seconds) { sim::runWithHeart(sim(), m_heart, seconds); }
    // The test started as a user starts it: from the heart page.
    void startTest() {
        ASSERT_TRUE(sim().tap("heartButton"));
        ASSERT_TRUE(page().isOpen());
        ASSERT_TRUE(sim().tap("resonanceTestButton"));
    }
    std::string toast() { return widget<Label>("messageText").text(); }
    // A tap on a control of the bottom bar: on a dimmed interface the first tap only wakes it.
    void press(const std::string& name) {
        if (app().uiDimmed()) {
            sim().tap(name);
            sim().frame();
        }
        ASSERT_TRUE(sim().tap(name));
    }
    bool resultFileExists() {
        return sim().host().storage.exists(
            sim().host().storage.join(m_data.path(), ResonanceResult::FILE_NAME));
    }

    sim::SyntheticHeart m_heart{sim::SyntheticHeartOptions{}};
};

// Five blocks at the five rhythms with an equal split, a pause between each, then the result:
// the resonance named, the result kept, the user's own rhythm given back.
TEST_F(ResonanceTestTest, AWholeTestRunsTheBlocksAndNamesTheResonance) {
    settings().setDuration(600);
    settings().setRatioSliderPosition(4);
    applySettings();
    startTest();
    EXPECT_FALSE(page().isOpen());  // the breather shows
    for (std::size_t i = 0; i < ResonanceTest::RATES.size(); ++i) {
        EXPECT_EQ(test().state(), ResonanceState::Running) << i;
        EXPECT_EQ(test().block(), static_cast<int>(i));
        EXPECT_EQ(settings().Frequency(), ResonanceTest::RATES[i]);
        EXPECT_EQ(settings().RatioSliderPosition(), ResonanceTest::EQUAL_SPLIT_POSITION);
        EXPECT_EQ(app().timerState(), TimerState::Running);
        run(BLOCK + 0.5);
        if (i + 1 == ResonanceTest::RATES.size()) break;
        EXPECT_EQ(test().state(), ResonanceState::Pause) << i;
        EXPECT_NE(toast().find("Next:"), std::string::npos);
        run(PAUSE);
    }
    EXPECT_EQ(test().state(), ResonanceState::Done);
    const ResonanceResult& r = test().result();
    ASSERT_EQ(r.blocks.size(), 5u);
    for (const BlockScore& b : r.blocks) EXPECT_TRUE(b.valid) << b.rate;
    EXPECT_EQ(r.best, 5.0f);
    EXPECT_TRUE(resultFileExists());
    EXPECT_TRUE(page().isOpen());  // on its result
    EXPECT_TRUE(widget<Node>("resonanceResult").shown());
    EXPECT_EQ(widget<Label>("resonanceBestText")
                  .text()
                  .rfind("Your resonance rhythm: 5\u00a0breaths per minute.", 0),
              0u);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
    EXPECT_EQ(settings().Frequency(), 5.5f);
    EXPECT_EQ(settings().Duration(), 600);
    EXPECT_EQ(settings().RatioSliderPosition(), 4);
    // One tap makes the best rhythm the breathing rate.
    ASSERT_TRUE(sim().tap("resonanceUseButton"));
    EXPECT_EQ(settings().Frequency(), 5.0f);
    // The next launch shows the kept result.
    relaunch();
    EXPECT_EQ(component<ResonanceTest>().state(), ResonanceState::Idle);
    EXPECT_EQ(component<ResonanceTest>().result().best, 5.0f);
}

TEST_F(ResonanceTestTest, TheStopControlAbandonsTheTestAndGivesTheRhythmBack) {
    startTest();
    run(40.0);
    press("startBttn");  // a pause keeps the test
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    EXPECT_EQ(test().state(), ResonanceState::Running);
    press("stopBttn");
    sim().frame();
    EXPECT_EQ(test().state(), ResonanceState::Idle);
    EXPECT_EQ(toast(), "Resonance test abandoned.");
    EXPECT_EQ(settings().Frequency(), 5.5f);
    EXPECT_EQ(settings().Duration(), 300);
    EXPECT_FALSE(resultFileExists());
    // Nothing goes on by itself after an abandon.
    run(BLOCK + PAUSE);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
}

// A swipe in a block would move its rhythm or its length: the block keeps its own.
TEST_F(ResonanceTestTest, ABlockKeepsItsRhythmThroughSwipes) {
    startTest();
    run(10.0);
    flick(0.0f, 0.2f);
    flick(0.3f, 0.0f);
    run(1.0);
    EXPECT_EQ(settings().Frequency(), 6.5f);
    EXPECT_EQ(settings().Duration(), ResonanceTest::BLOCK_SECONDS);
    run(BLOCK - 11.0 + 0.5);
    EXPECT_EQ(test().state(), ResonanceState::Pause);
}

// The save on going to the background keeps the user's rhythm, not the block's; the test goes on
// when the user resumes the session it paused.
TEST_F(ResonanceTestTest, TheBackgroundSaveKeepsTheUsersRhythm) {
    settings().setFrequency(7.0f);
    applySettings();
    startTest();
    run(70.0);  // the journal keeps sessions of a minute or more
    sim().setBackground(true);
    EXPECT_EQ(settings().Frequency(), 6.5f);  // the block's, in the record
    const std::string file = *sim().settingsFileText();
    EXPECT_NE(file.find("<Frequency>7</Frequency>"), std::string::npos) << file;
    EXPECT_NE(file.find("<Duration>300</Duration>"), std::string::npos);
    // The journal keeps the block's session as it was breathed.
    ASSERT_FALSE(component<Journal>().entries().empty());
    EXPECT_EQ(component<Journal>().entries().back().endFrequency, 6.5f);
    sim().setBackground(false);
    run(1.0);
    EXPECT_EQ(settings().Frequency(), 6.5f);
    EXPECT_EQ(app().timerState(), TimerState::Paused);
    press("startBttn");
    run(BLOCK - 70.0 + 0.5);
    EXPECT_EQ(test().state(), ResonanceState::Pause);
}

// However the app leaves a test (killed in a block or between two, in the background, at the end
// of its life), the file holds the user's own rhythm and length, never a block's.
TEST_F(ResonanceTestTest, TheFileKeepsTheUsersRhythmThroughoutTheTest) {
    settings().setFrequency(7.0f);
    settings().setDuration(600);
    settings().setRatioSliderPosition(4);
    applySettings();
    startTest();
    const auto fileKeepsTheUsersRhythm = [this](const char* when) {
        const std::string file = *sim().settingsFileText();
        for (const char* element : {"<Frequency>7</Frequency>", "<Duration>600</Duration>",
                                    "<RatioSliderPosition>4</RatioSliderPosition>"}) {
            EXPECT_NE(file.find(element), std::string::npos) << when << ": " << element << "\n" << file;
        }
    };
    run(5.0);  // a change the file lacks is saved within a second
    EXPECT_EQ(settings().Frequency(), 6.5f);
    fileKeepsTheUsersRhythm("in a block");
    run(BLOCK - 5.0 + 0.5);
    ASSERT_EQ(test().state(), ResonanceState::Pause);
    fileKeepsTheUsersRhythm("between two blocks");
    run(PAUSE);
    sim().setBackground(true);
    run(5.0);
    fileKeepsTheUsersRhythm("in the background");
    sim().setBackground(false);
    run(1.0);
    EXPECT_EQ(settings().Frequency(), 6.0f);  // the block's, in the record
    relaunch();
    EXPECT_EQ(settings().Frequency(), 7.0f);
    EXPECT_EQ(settings().Duration(), 600);
    EXPECT_EQ(settings().RatioSliderPosition(), 4);
}

TEST_F(ResonanceTestTest, AbandonedInAPauseByTheTestsOwnControl) {
    startTest();
    run(BLOCK + 0.5);
    ASSERT_EQ(test().state(), ResonanceState::Pause);
    sim().tap("heartButton");
    ASSERT_TRUE(sim().tap("resonanceTestButton"));
    EXPECT_EQ(test().state(), ResonanceState::Idle);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
    run(PAUSE + 1.0);
    EXPECT_EQ(app().timerState(), TimerState::Stopped);
}

// A strap lost for most of a block leaves that block invalid, said with its reason; the test
// goes on and names the best of the others.
TEST_F(ResonanceTestTest, AStrapLostInMidBlockMakesThatBlockInvalid) {
    startTest();
    run(BLOCK + 0.5 + PAUSE);
    ASSERT_EQ(test().block(), 1);
    run(40.0);
    sim().scene().heart()->sensorEvent(HeartSensorEvent::Lost);
    sim().advance(60.0);  // no beats
    m_heart.advance(60.0, 0.0f);
    sim().scene().heart()->sensorEvent(HeartSensorEvent::Connected);
    run(20.5);
    ASSERT_EQ(test().state(), ResonanceState::Pause);
    for (int i = 0; i < 3; ++i) run(PAUSE + BLOCK + 0.5);
    ASSERT_EQ(test().state(), ResonanceState::Done);
    const ResonanceResult& r = test().result();
    EXPECT_FALSE(r.blocks[1].valid);
    EXPECT_EQ(r.blocks[1].problem, BlockProblem::MissingBeats);
    EXPECT_EQ(r.best, 5.0f);
    EXPECT_NE(widget<Label>("resonanceProblemsText")
                  .text()
                  .find("6\u00a0breaths per minute: not counted, too few beats"),
              std::string::npos);
}

TEST_F(ResonanceTestTest, TooManyArtefactsMakeABlockInvalid) {
    startTest();
    sim::SyntheticHeartOptions noisy;
    noisy.artefactShare = 0.3f;
    sim::SyntheticHeart loose(noisy);
    sim::runWithHeart(sim(), loose, BLOCK + 0.5);
    for (int i = 0; i < 4; ++i) run(PAUSE + BLOCK + 0.5);
    ASSERT_EQ(test().state(), ResonanceState::Done);
    EXPECT_EQ(test().result().blocks[0].problem, BlockProblem::Artefacts);
    EXPECT_TRUE(test().result().blocks[1].valid);
    EXPECT_NE(widget<Label>("resonanceProblemsText")
                  .text()
                  .find("6.5\u00a0breaths per minute: not counted, too many artefacts"),
              std::string::npos);
}

TEST_F(ResonanceTestTest, ATestNeedsAConnectedStrap) {
    sim().scene().heart()->connectButtonPressed();  // lets the strap go
    sim().tap("heartButton");
    EXPECT_FALSE(widget<Button>("resonanceTestButton").interactable());
    test().startOrAbandon();
    EXPECT_EQ(test().state(), ResonanceState::Idle);
    EXPECT_EQ(toast(), "Connect a heart-rate strap first.");
}

}  // namespace
}  // namespace tobrel::test
