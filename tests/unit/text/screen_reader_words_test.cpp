// What a screen reader finds beside what the screen shows: the state of the on/off buttons,
// and words for the values whose text it would misread.
#include <string>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class ScreenReaderWordsTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    std::optional<bool> pressed(const std::string& button) { return widget<Button>(button).pressed(); }
    const std::string& words(const std::string& label) { return widget<Label>(label).accessibleName(); }
};

TEST_F(ScreenReaderWordsTest, OnOffButtonsSayWhetherTheyAreOn) {
    for (const char* button : {"audioSwitchButton", "vibrationButton", "nightDisplayButton"}) {
        const bool before = button != std::string("nightDisplayButton");
        EXPECT_EQ(pressed(button), std::optional<bool>(before)) << button;
        ASSERT_TRUE(sim().tap(button));
        // The night display's first use opens its page.
        if (app().textPanelOpen()) sim().tap("infoPanelCenterBttn");
        EXPECT_EQ(pressed(button), std::optional<bool>(!before)) << button;
        // The name stays: the state is said apart from it.
        EXPECT_FALSE(widget<Button>(button).accessibleName().empty()) << button;
    }
    // A button that is not an on/off button has no such state.
    EXPECT_EQ(pressed("startBttn"), std::nullopt);
}

TEST_F(ScreenReaderWordsTest, TargetAndAdvancedValuesHaveWordsAndNormalOnesAreReadAsShown) {
    EXPECT_EQ(words("centerText"), "");
    EXPECT_EQ(words("durationText"), "5 minutes");

    app().onModeChanged(Mode::Target);
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    EXPECT_EQ(widget<Label>("durationText").text(), "05:00\n+01:00");
    EXPECT_EQ(words("durationText"), "5 minutes, plus 1 minute steady");
    EXPECT_EQ(words("centerText"), "to");

    app().onModeChanged(Mode::Advanced);
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    EXPECT_EQ(widget<Label>("leftText").text(), "5\"");
    EXPECT_EQ(words("leftText"), "5 seconds");
    EXPECT_EQ(words("rightText"), "5 seconds");
    EXPECT_EQ(words("durationText"), "5 minutes");

    app().onModeChanged(Mode::Normal);
    sim().frame();
    EXPECT_EQ(words("centerText"), "");
}

TEST_F(ScreenReaderWordsTest, FrenchWords) {
    sim::SimOptions o = options();
    o.language = "French";
    launch(o);
    app().onModeChanged(Mode::Target);
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    EXPECT_EQ(words("durationText"), "5 minutes, plus 1 minute de palier");
    EXPECT_EQ(words("centerText"), "vers");
    settings().setInhDuration(1.5f);
    app().onModeChanged(Mode::Advanced);
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    EXPECT_EQ(words("leftText"), "1,5 seconde");
}

}  // namespace
}  // namespace tobrel::test
