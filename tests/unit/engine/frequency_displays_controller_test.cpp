/*
 * Launches a simulated app for each test, changes its settings record and reads back what the
 * labels of the frequency display show. A change runs from the record through the slots' layout to
 * a pending settings change, which a later frame turns into label text. Reading goes through one
 * snapshot that folds visibility and text together, so a stale text in a hidden label cannot fail
 * a check.
 */
#include "engine/frequency_displays_controller.hpp"

#include <string>

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/lang.hpp"

namespace tobrel {
namespace {

constexpr const char* ARROW = "\xE2\x9E\x9F";
// Replaces the text of a hidden label in a snapshot, so it must differ from every text that a case
// expects of a visible one.
constexpr const char* HIDDEN = "-";

// What one slot label shows: its text, or HIDDEN ("a hidden label keeps its text", so the
// text of a hidden label is not part of what the user sees).
struct Screen {
    std::string leftCaption, leftValue, centerCaption, centerValue, rightCaption, rightValue;
    friend bool operator==(const Screen&, const Screen&) = default;
    // GoogleTest prints both snapshots through this operator when a comparison fails, which shows
    // at once which slot differs.
    friend std::ostream& operator<<(std::ostream& out, const Screen& s) {
        return out << "[" << s.leftCaption << " | " << s.leftValue << " | " << s.centerCaption << " | "
                   << s.centerValue << " | " << s.rightCaption << " | " << s.rightValue << "]";
    }
};

class FrequencyDisplaysTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }

    // SetUp has launched already, so this is a second launch, with the same options except for the
    // language. Labels have to be looked up after it, which the helpers below do on each call.
    void launchIn(const std::string& language) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
    }

    // A mode change as the mode switch makes it: the record, the slots' layout, then the
    // pending settings of the next frame.
    void changeMode(Mode mode) {
        settings().setMode(mode);
        component<FrequencyDisplaysController>().updateAdvancedMode();
        app().settingsChanged();
        sim().frame();
    }

    std::string seen(const char* name) {
        const Label& label = widget<Label>(name);
        return label.shown() ? label.text() : HIDDEN;
    }
    Screen screen() {
        return {seen("leftLabelText"), seen("leftText"),       seen("centerLabelText"),
                seen("centerText"),    seen("rightLabelText"), seen("rightText")};
    }
    std::string text(const char* id) { return component<Lang>().getString(id); }
};

TEST_F(FrequencyDisplaysTest, TheDefaultRecordShowsTheFrequencyAlone) {
    sim().frame();
    EXPECT_EQ(screen(), (Screen{HIDDEN, HIDDEN, text("freqlabel"), "5.5", HIDDEN, HIDDEN}));
    // If the lookup merely handed the id back, the check above would compare the id with itself
    // and still pass; this line rules that out.
    EXPECT_NE(text("freqlabel"), "freqlabel");
}

TEST_F(FrequencyDisplaysTest, EachModeShowsItsSlots) {
    const std::string freq = text("freqlabel");
    const std::string inh = text("inhalation");
    const std::string exh = text("exhalation");
    // In Advanced mode the frequency in the center caption is 60 / (inhale + exhale), with at most
    // two decimals and no leading zero: 4.3 and 5.2 give 60 / 9.5 = 6.32, and 60 and 60 give .5.
    const struct {
        Mode mode;
        float inhale, exhale;
        Screen expected;
    } cases[] = {
        {Mode::Advanced, 5.0f, 5.0f, {inh, "5\"", "6\u00a0" + freq, HIDDEN, exh, "5\""}},
        {Mode::Advanced, 60.0f, 60.0f, {inh, "60\"", ".5\u00a0" + freq, HIDDEN, exh, "60\""}},
        {Mode::Advanced, 4.3f, 5.2f, {inh, "4.3\"", "6.32\u00a0" + freq, HIDDEN, exh, "5.2\""}},
        // From Advanced back to Normal: the plain caption, both sides hidden, captions too.
        {Mode::Normal, 4.0f, 6.0f, {HIDDEN, HIDDEN, freq, "5.5", HIDDEN, HIDDEN}},
        // Target shows both values and the arrow, but not the side captions.
        {Mode::Target, 4.0f, 6.0f, {HIDDEN, "5.5", freq, ARROW, HIDDEN, "6"}},
        {Mode::Advanced, 4.0f, 6.0f, {inh, "4\"", "6\u00a0" + freq, HIDDEN, exh, "6\""}},
        {Mode::Target, 4.0f, 6.0f, {HIDDEN, "5.5", freq, ARROW, HIDDEN, "6"}},
        // Yoga after Target: the arrow gives way to the frequency.
        {Mode::Yoga, 4.0f, 6.0f, {HIDDEN, HIDDEN, freq, "5.5", HIDDEN, HIDDEN}},
        {Mode::Normal, 4.0f, 6.0f, {HIDDEN, HIDDEN, freq, "5.5", HIDDEN, HIDDEN}},
    };
    // All cases run in one launch, so each starts from the layout the previous one left.
    // Reordering them changes which mode transitions are covered.
    for (const auto& c : cases) {
        settings().setInhDuration(c.inhale);
        settings().setExhDuration(c.exhale);
        changeMode(c.mode);
        EXPECT_EQ(screen(), c.expected) << modeName(c.mode) << " " << c.inhale << "/" << c.exhale;
    }
}

TEST_F(FrequencyDisplaysTest, ValuesFollowTheRecordOnlyWhenTheSettingsChange) {
    changeMode(Mode::Target);
    settings().setFrequency(5.75f);
    settings().setTargetFrequency(6.3157f);
    // Frames alone do not refresh the labels: the record already holds 5.75 here, yet the old 5.5
    // stays until settingsChanged is called and a frame has run.
    sim().frames(2);
    EXPECT_EQ(seen("leftText"), "5.5");
    app().settingsChanged();
    sim().frame();
    EXPECT_EQ(seen("leftText"), "5.75");
    EXPECT_EQ(seen("rightText"), "6.32");
    EXPECT_EQ(seen("centerText"), ARROW);
}

TEST_F(FrequencyDisplaysTest, ASwipeUpShowsTheNewFrequency) {
    // The upward flick is worth one quarter step, from the default 5.5 to 5.75.
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
    EXPECT_EQ(seen("centerText"), "5.75");
}

TEST_F(FrequencyDisplaysTest, FrenchNumbersUseTheComma) {
    launchIn("French");
    sim().frame();
    EXPECT_EQ(seen("centerText"), "5,5");
    flick(0.0f, 0.25f);
    EXPECT_EQ(seen("centerText"), "5,75");
    settings().setInhDuration(4.3f);
    settings().setExhDuration(5.1f);
    changeMode(Mode::Advanced);
    EXPECT_EQ(seen("leftText"), "4,3\"");
    EXPECT_EQ(seen("rightText"), "5,1\"");
    // 60 / (4.3 + 5.1) = 6.383, cut to two decimals and written with the comma like the side
    // values.
    EXPECT_EQ(seen("centerLabelText"), "6,38\u00a0" + text("freqlabel"));
    EXPECT_EQ(text("freqlabel"), "resp./min");
}

TEST_F(FrequencyDisplaysTest, ARecordSavedInAdvancedModeStartsInAdvancedLayout) {
    settings().setInhDuration(5.0f);
    settings().setExhDuration(5.0f);
    settings().setMode(Mode::Advanced);
    // The mode is set without the layout call that changeMode makes, so the layout checked below
    // can only come from the launch itself.
    relaunch();
    sim().frame();
    EXPECT_EQ(screen(), (Screen{text("inhalation"), "5\"", "6\u00a0" + text("freqlabel"), HIDDEN,
                                text("exhalation"), "5\""}));
}

TEST_F(FrequencyDisplaysTest, ARecordSavedInTargetModeStartsWithTheArrow) {
    settings().setMode(Mode::Target);
    relaunch();
    sim().frame();
    EXPECT_EQ(screen(), (Screen{HIDDEN, "5.5", text("freqlabel"), ARROW, HIDDEN, "6"}));
}

}  // namespace
}  // namespace tobrel
