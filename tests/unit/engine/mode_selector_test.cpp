/*
 * Drives the mode selector by taps in a simulated app and reads the outcome from its widgets: slot
 * heights, opacities, tints, the name label and what a screen reader is told. A tap on the current
 * mode's button unfolds the column, and a second tap picks a mode and folds it again. The choice
 * then reaches the settings, the displays, the breather and, on a first use, a help page. Slides
 * and fades take simulated time, so the clock is advanced before a resting state is checked. An
 * open panel keeps the selector folded, so a help page must be dismissed before the next
 * unfolding.
 */
#include "engine/mode_selector.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/mode_button.hpp"
#include "support/sim_fixture.hpp"
#include "text/info_panel_controller.hpp"
#include "ui/settings_panel_controller.hpp"

namespace tobrel {
namespace {

// Seconds the column needs to rise; tests add a small margin before they check its final heights.
constexpr float SLIDE = 0.3f;

// The unfolded heights are multiples of 55 in column order, counted from the folded position at 0,
// so even the first button rises.
const struct {
    Mode mode;
    const char* stem;
    float unfolded;
} BUTTONS[] = {
    {Mode::Normal, "normal", 55.0f},
    {Mode::Target, "target", 110.0f},
    {Mode::Advanced, "advanced", 165.0f},
    {Mode::Yoga, "yoga", 220.0f},
};

class ModeSelectorTest : public test::SimFixture {
protected:
    void SetUp() override {
        launch();
        settle();
    }
    ModeSelector& selector() { return component<ModeSelector>(); }
    InfoPanelController& infoPanel() { return component<InfoPanelController>(); }
    // Outlasts both the slide of the column and the much slower fade of the label, so a check
    // after it sees a selector at rest.
    void settle() { sim().advance(1.1); }
    std::string button(const char* stem) { return std::string(stem) + "ModeButton"; }
    float height(const char* stem) { return widget<Node>(std::string(stem) + "ModeSlot").localPosition().y; }
    float alpha(const char* stem) { return widget<OpacityGroup>(std::string(stem) + "ModeGroup").alpha(); }
    bool tappable(const char* stem) { return widget<Button>(button(stem)).acceptsInput(); }
    Color tint(const char* stem) { return widget<Image>(std::string(stem) + "ModeImage").color(); }
    // What a screen reader hears of the button: whether the selector it opens is open.
    std::optional<bool> expanded(const char* stem) { return widget<Button>(button(stem)).expanded(); }
    const char* stemOf(Mode mode) {
        for (const auto& b : BUTTONS) {
            if (b.mode == mode) return b.stem;
        }
        return "";
    }
    // Folded: only the current mode's button shows, at the folded position, tappable.
    void expectFolded() {
        // The loop compares with the mode in the record, so the same check serves after any
        // choice, not just at the start.
        EXPECT_FALSE(selector().isOpen);
        for (const auto& b : BUTTONS) {
            const bool current = b.mode == settings().mode();
            EXPECT_FLOAT_EQ(height(b.stem), 0.0f) << b.stem;
            EXPECT_FLOAT_EQ(alpha(b.stem), current ? 1.0f : 0.0f) << b.stem;
            EXPECT_EQ(tappable(b.stem), current) << b.stem;
            EXPECT_EQ(expanded(b.stem), std::optional<bool>(false)) << b.stem;
            EXPECT_EQ(widget<OpacityGroup>(std::string(b.stem) + "ModeGroup").blocksTouches(), current);
        }
    }
    // Taps the current mode's button, the only one that takes input while folded. It therefore
    // needs a folded selector and no open panel. A failed assertion here leaves only this helper,
    // and the calling test carries on.
    void unfold() {
        ASSERT_TRUE(sim().tap(button(stemOf(settings().mode()))));
        ASSERT_TRUE(selector().isOpen);
    }
    // Unfolds, lets the column rise, and taps the mode.
    void choose(Mode mode) {
        unfold();
        // The wait lets the chosen button reach its place before it is tapped.
        sim().advance(SLIDE + 0.05);
        sim().tap(button(stemOf(mode)));
    }
    float labelAlpha() { return widget<Label>("modeText").alpha(); }
};

TEST_F(ModeSelectorTest, StartsFoldedWithTheCurrentModeTinted) {
    expectFolded();
    EXPECT_EQ(tint("normal"), (Color{0.48f, 0.88f, 0.66f, 1.0f}));
    EXPECT_EQ(tint("yoga"), (Color{0.74f, 0.74f, 0.74f, 1.0f}));
    EXPECT_EQ(widget<Label>("modeText").text(), "Normal");
    EXPECT_EQ(labelAlpha(), 0.0f);
    // Each face is the picture of its own mode, by the host's icon name.
    for (const auto& b : BUTTONS) {
        EXPECT_EQ(widget<Image>(std::string(b.stem) + "ModeImage").picture(), std::string("mode_") + b.stem);
    }
}

TEST_F(ModeSelectorTest, UnfoldingRaisesTheColumnAndFadesInTheLabel) {
    unfold();
    sim().advance(SLIDE + 0.05);
    for (const auto& b : BUTTONS) {
        EXPECT_FLOAT_EQ(height(b.stem), b.unfolded) << b.stem;
        EXPECT_FLOAT_EQ(alpha(b.stem), 1.0f) << b.stem;
        EXPECT_TRUE(tappable(b.stem)) << b.stem;
        EXPECT_EQ(expanded(b.stem), std::optional<bool>(true)) << b.stem;
    }
    EXPECT_FLOAT_EQ(labelAlpha(), 1.0f);
}

TEST_F(ModeSelectorTest, ChoosingAModeAppliesItAndFoldsWithTheLabelFadingSlowly) {
    choose(Mode::Yoga);
    EXPECT_EQ(settings().mode(), Mode::Yoga);
    EXPECT_EQ(widget<Label>("modeText").text(), "Yoga");
    EXPECT_EQ(tint("yoga"), (Color{0.48f, 0.88f, 0.66f, 1.0f}));
    EXPECT_EQ(tint("normal"), (Color{0.74f, 0.74f, 0.74f, 1.0f}));
    // The quintic ease-in keeps the name nearly opaque for the first half second.
    sim().advance(0.5);
    // Halfway through, a quintic ease-in has covered only 0.5 to the fifth power, about 0.03, so
    // an alpha near 0.97 is expected; a linear fade would already be at a half and fail.
    EXPECT_GT(labelAlpha(), 0.9f);
    settle();
    EXPECT_EQ(labelAlpha(), 0.0f);
    expectFolded();
}

// The name stands by the button it names: at every frame of the unfolding, the current
// mode's; from the choice on, the chosen one's, down to the folded position.
TEST_F(ModeSelectorTest, TheLabelRidesBesideTheButtonItNames) {
    const auto labelHeight = [this] { return widget<Node>("modeTextSlot").localPosition().y; };
    const struct {
        Mode from;
        Mode to;
    } cases[] = {{Mode::Normal, Mode::Yoga}, {Mode::Yoga, Mode::Target}, {Mode::Target, Mode::Target}};
    // Each case starts in the mode the previous one chose, which the first assertion confirms. The
    // last one picks the mode already in force, so the label must ride down beside the same
    // button.
    for (const auto& c : cases) {
        ASSERT_EQ(settings().mode(), c.from);
        EXPECT_FLOAT_EQ(labelHeight(), 0.0f);
        unfold();
        // 25 frames at 60 per second are about 0.42 s, so the loop covers the whole slide of 0.3 s
        // and some frames at rest.
        for (int i = 0; i < 25; ++i) {
            sim().frame();
            EXPECT_FLOAT_EQ(labelHeight(), height(stemOf(c.from))) << modeName(c.from) << " frame " << i;
        }
        EXPECT_FLOAT_EQ(labelHeight(), height(stemOf(c.from)));
        EXPECT_GT(labelHeight(), 0.0f);
        sim().tap(button(stemOf(c.to)));
        EXPECT_EQ(widget<Label>("modeText").text(), modeName(c.to));
        // Here the check comes before the frame, so the first pass sees the label right after the
        // tap: it must already stand beside the newly chosen button.
        for (int i = 0; i < 25; ++i) {
            EXPECT_FLOAT_EQ(labelHeight(), height(stemOf(c.to))) << modeName(c.to) << " frame " << i;
            sim().frame();
        }
        // The first Target shows its help page.
        if (infoPanel().isOpen()) sim().tap("infoPanelCenterBttn");
        settle();
        EXPECT_FLOAT_EQ(labelHeight(), 0.0f);
        expectFolded();
    }
}

TEST_F(ModeSelectorTest, EscapeFoldsTheUnfoldedSelectorAndChangesNothingElse) {
    // The return value tells whether the key was used: false while there is nothing to fold, true
    // when it folds the column below.
    EXPECT_FALSE(sim().scene().escapePressed()) << "folded already";
    unfold();
    sim().advance(SLIDE + 0.05);
    EXPECT_TRUE(sim().scene().escapePressed());
    settle();
    EXPECT_EQ(settings().mode(), Mode::Normal);
    expectFolded();
}

TEST_F(ModeSelectorTest, ChoosingTheCurrentModeChangesNothingAndKeepsItsTint) {
    const std::string fileBefore = *sim().settingsFileText();
    choose(Mode::Normal);
    settle();
    EXPECT_EQ(settings().mode(), Mode::Normal);
    EXPECT_FALSE(infoPanel().isOpen());
    EXPECT_EQ(tint("normal"), (Color{0.48f, 0.88f, 0.66f, 1.0f}));
    expectFolded();
}

TEST_F(ModeSelectorTest, QuickTapsNeverMakeTheButtonsDrift) {
    // One frame between taps keeps every slide unfinished when the next begins. Eight taps
    // alternate between unfolding and folding, so the even count ends folded.
    for (int i = 0; i < 8; ++i) {
        sim().tap(button("normal"));  // unfolds, then (unfolded) chooses Normal and folds
        sim().frame();
    }
    settle();
    expectFolded();
    // The same in the other direction: a fold cut short by a new unfolding must still end at the
    // exact heights. Slides that added a fixed distance to wherever the buttons stood would miss
    // them.
    unfold();
    sim().frame();
    sim().tap(button("normal"));
    unfold();
    settle();
    for (const auto& b : BUTTONS) EXPECT_FLOAT_EQ(height(b.stem), b.unfolded) << b.stem;
}

TEST_F(ModeSelectorTest, ItStaysFoldedWhileAPanelIsOpenAndAPageOpeningFoldsIt) {
    infoPanel().openHelp();
    sim().tap(button("normal"));
    EXPECT_FALSE(selector().isOpen);
    // Dismisses the help page, since the unfolding that follows would be ignored while it is open.
    sim().tap("infoPanelCenterBttn");

    unfold();
    infoPanel().openHelp();
    EXPECT_FALSE(selector().isOpen);
}

TEST_F(ModeSelectorTest, TheSettingsButtonFoldsItAndAnOpenSettingsPanelKeepsItFolded) {
    unfold();
    ASSERT_TRUE(sim().tap("settingsButton"));
    EXPECT_FALSE(selector().isOpen);
    EXPECT_TRUE(app().settingsPanelCtrl->isOpen());
    sim().tap(button("normal"));
    EXPECT_FALSE(selector().isOpen);
    // A second tap on the same button closes the panel; the assertion inside the unfolding that
    // follows then proves that the selector is usable again.
    sim().tap("settingsButton");
    unfold();
}

TEST_F(ModeSelectorTest, TheFirstTargetAndAdvancedChoicesOpenTheirHelpOnceEvenAfterARestart) {
    const struct {
        Mode mode;
        const char* page;
    } cases[] = {{Mode::Target, "TargetMode"},
                 {Mode::Advanced, "AdvancedMode"},
                 {Mode::Yoga, nullptr},
                 {Mode::Normal, nullptr}};
    // Yoga and Normal have no page, hence the null. A page that does open is closed inside the
    // loop, or the next choice could not unfold the selector.
    for (const auto& c : cases) {
        choose(c.mode);
        EXPECT_EQ(infoPanel().isOpen(), c.page != nullptr) << modeName(c.mode);
        if (c.page != nullptr) {
            EXPECT_EQ(infoPanel().textName(), c.page);
            sim().tap("infoPanelCenterBttn");
        }
        settle();
    }
    EXPECT_FALSE(settings().FirstTargetMode());
    EXPECT_FALSE(settings().FirstAdvancedtMode());

    relaunch();
    settle();
    // Choosing Target twice also covers the way back from Advanced. No page may open, because the
    // cleared first-use flags were carried over by the relaunch.
    for (Mode mode : {Mode::Target, Mode::Advanced, Mode::Target}) {
        choose(mode);
        EXPECT_FALSE(infoPanel().isOpen()) << modeName(mode);
        settle();
    }
}

TEST_F(ModeSelectorTest, AModeChangeReachesTheDisplaysTheBreatherAndTheHUD) {
    choose(Mode::Target);
    sim().tap("infoPanelCenterBttn");
    EXPECT_TRUE(widget<Slider>("steadyDurBar").shown());
    // The labels take the new values on a frame, so one has to run before they are read.
    sim().frame();
    EXPECT_EQ(widget<Label>("leftText").text(), "5.5");
    EXPECT_EQ(widget<Label>("rightText").text(), "6");
    // In Target mode the session is the default duration of 300 s plus the steady part of 60 s.
    EXPECT_FLOAT_EQ(app().sessionLength(), 360.0f);
    settle();

    choose(Mode::Advanced);
    sim().tap("infoPanelCenterBttn");
    EXPECT_FALSE(widget<Slider>("steadyDurBar").shown());
    // The speed is in curve units per second: with the default inhalation of 5 s it is 1 / 5 =
    // 0.2.
    EXPECT_FLOAT_EQ(breather().inhaleSpeed(), 1.0f / settings().InhDuration());
    sim().frame();
    EXPECT_EQ(widget<Label>("leftText").text(), "5\"");
}

TEST_F(ModeSelectorTest, WithLessMotionTheColumnAndTheLabelJumpToTheirEnd) {
    // Set before the first tap, so both the unfolding and the folding run under it. A single frame
    // then has to do what otherwise takes the whole slide, and the slow fade of the label is
    // skipped as well.
    sim().host().screen.setReducedMotion(true);
    unfold();
    sim().frame();
    for (const auto& b : BUTTONS) {
        EXPECT_FLOAT_EQ(height(b.stem), b.unfolded) << b.stem;
        EXPECT_FLOAT_EQ(alpha(b.stem), 1.0f) << b.stem;
    }
    EXPECT_FLOAT_EQ(labelAlpha(), 1.0f);
    sim().tap(button("yoga"));
    sim().frame();
    expectFolded();
    EXPECT_EQ(labelAlpha(), 0.0f);
}

// The session has run for two seconds when the mode changes; the timer must neither stop nor pause
// because of it.
TEST_F(ModeSelectorTest, TheModeMayChangeDuringASession) {
    sim().tap("startBttn");
    sim().advance(2.0);
    choose(Mode::Yoga);
    EXPECT_EQ(app().timerState(), TimerState::Running);
    EXPECT_EQ(settings().mode(), Mode::Yoga);
}

}  // namespace
}  // namespace tobrel
