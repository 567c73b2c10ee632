/*
 * Checks the settings panel as a whole: opening and closing it, moving between its pages, and
 * storing what its controls choose. While open, the panel takes over input, so swipes and the help
 * buttons do nothing; closing it gives them back and writes the settings. The main page and three
 * sub-pages slide sideways, and page buttons are ignored until a slide ends. The remaining tests
 * follow single controls from the tap to the stored value, most of them also through a relaunch or
 * a change of mode.
 */
#include "ui/settings_panel_controller.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

class SettingsPanelTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }
    SettingsPanelController& panel() { return component<SettingsPanelController>(); }
    // Tests take this count before an action and compare afterwards, which shows how many saves
    // the action caused.
    int writes() { return sim().host().storage.writeCount(); }
    // A page in front is at 0. Sub-pages wait at 540 on the right, and the main page moves to -540
    // when one of them is in front.
    float x(const char* page) { return widget<Node>(page).localPosition().x; }
    // The extra 0.02 s is a little more than one frame at 60 frames per second, so the slide's
    // last step is included.
    void endSlide() { sim().advance(SettingsPanelController::panelSlideDuration + 0.02); }
};

TEST_F(SettingsPanelTest, ThePanelPutsItselfAwayHalfASecondAfterLaunch) {
    EXPECT_TRUE(widget<Node>("settingsPanel").shown());
    sim().advance(0.52);
    EXPECT_FALSE(widget<Node>("settingsPanel").shown());
    EXPECT_FALSE(widget<OpacityGroup>("settingsGroup").interactable());
    // Once away, the group must not block touches either, or it would cover the controls beneath
    // it.
    EXPECT_FALSE(widget<OpacityGroup>("settingsGroup").blocksTouches());
}

TEST_F(SettingsPanelTest, OpeningWithinHalfASecondOfLaunchKeepsThePanel) {
    sim().advance(0.2);
    sim().tap("settingsButton");
    sim().advance(1.0);
    EXPECT_TRUE(widget<Node>("settingsPanel").shown());
    EXPECT_TRUE(panel().isOpen());
}

TEST_F(SettingsPanelTest, OpeningTakesTheInterfaceOverAndClosingSavesEvenUnchanged) {
    sim().advance(1.0);
    sim().tap("settingsButton");
    EXPECT_TRUE(panel().isOpen());
    EXPECT_TRUE(widget<Node>("settingsPanel").shown());
    EXPECT_EQ(widget<Animator>("settingsPanelAnimator").lastTrigger(), "Open");
    EXPECT_EQ(widget<Animator>("settingsButtonAnimator").lastTrigger(), "RotateDown");
    EXPECT_TRUE(widget<OpacityGroup>("settingsGroup").interactable());
    EXPECT_TRUE(widget<OpacityGroup>("settingsGroup").blocksTouches());
    EXPECT_FALSE(widget<Button>("infoPanelButton").interactable());
    EXPECT_FALSE(widget<Button>("helpButton").interactable());
    // Swipes do nothing while it is open.
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f);

    // Counted after opening, so the one write expected below belongs to the closing, although no
    // setting was changed.
    const int before = writes();
    sim().tap("settingsButton");
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(widget<Animator>("settingsPanelAnimator").lastTrigger(), "Close");
    EXPECT_EQ(widget<Animator>("settingsButtonAnimator").lastTrigger(), "RotateUp");
    EXPECT_FALSE(widget<OpacityGroup>("settingsGroup").interactable());
    EXPECT_TRUE(widget<Button>("infoPanelButton").interactable());
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
}

// The start button closes the panel by the same path as the settings button: one save, with the
// new slider position already in the file.
TEST_F(SettingsPanelTest, StartingASessionClosesThePanelWithItsSave) {
    sim().tap("settingsButton");
    sim().setSlider("ratioSlider", 12.0f);
    const int before = writes();
    sim().tap("startBttn");
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(writes(), before + 1);
    EXPECT_NE(sim().settingsFileText()->find("<RatioSliderPosition>12</RatioSliderPosition>"),
              std::string::npos);
    // A slider still being dragged when the panel closed moves nothing more.
    sim().setSlider("ratioSlider", 3.0f);
    // Both the setting and the handle stay at 12, so the late movement to 3 is neither stored nor
    // shown.
    EXPECT_EQ(settings().RatioSliderPosition(), 12);
    EXPECT_FLOAT_EQ(widget<Slider>("ratioSlider").value(), 12.0f);
    sim().scene().pointerUp("ratioSlider");
}

// Each step takes 5 points from the inhale share, which starts at 90: position 5 gives 90 - 25 =
// 65, and the exhale share is the remaining 35.
TEST_F(SettingsPanelTest, RatioPercentagesFollowTheSlider) {
    sim().tap("settingsButton");
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "90%", "10%"}, {8, "50%", "50%"}, {16, "10%", "90%"}, {5, "65%", "35%"}};
    for (const auto& [position, inhale, exhale] : cases) {
        sim().setSlider("ratioSlider", static_cast<float>(position));
        sim().frame();
        EXPECT_EQ(settings().RatioSliderPosition(), position);
        EXPECT_EQ(widget<Label>("inspText").text(), inhale);
        EXPECT_EQ(widget<Label>("expText").text(), exhale);
    }
}

// A screen reader should hear the shares and not a bare step number such as 5, in the interface
// language. Each case launches again to set that language.
TEST_F(SettingsPanelTest, TheRatioSliderSaysTheSharesItShowsNotItsStep) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"English", 8, "Inhale 50%, exhale 50%"},
        {"English", 5, "Inhale 65%, exhale 35%"},
        {"French", 16, "Inspiration 10%, expiration 90%"}};
    for (const auto& [language, position, words] : cases) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        sim().tap("settingsButton");
        sim().setSlider("ratioSlider", static_cast<float>(position));
        sim().frame();
        EXPECT_EQ(widget<Slider>("ratioSlider").accessibleValue(), words) << language << " " << position;
    }
}

TEST_F(SettingsPanelTest, TheRatioGroupIsGreyAndInertInAdvancedModeOnly) {
    // Advanced comes first, so the modes after it also prove that the group becomes opaque and
    // usable again.
    for (Mode mode : {Mode::Advanced, Mode::Normal, Mode::Target, Mode::Yoga}) {
        SCOPED_TRACE(modeName(mode));
        settings().setMode(mode);
        applySettings();
        const bool advanced = mode == Mode::Advanced;
        EXPECT_FLOAT_EQ(widget<OpacityGroup>("ratioGroup").alpha(), advanced ? 0.25f : 1.0f);
        EXPECT_EQ(widget<OpacityGroup>("ratioGroup").interactable(), !advanced);
        EXPECT_EQ(widget<Label>("noRatioText").shown(), advanced);
    }
    sim().tap("settingsButton");
    settings().setMode(Mode::Advanced);
    applySettings();
    sim().setSlider("ratioSlider", 2.0f);
    // Still 8, the position before the drag to 2, as the inert group refuses the slider.
    EXPECT_EQ(settings().RatioSliderPosition(), 8);
}

TEST_F(SettingsPanelTest, TheRatioSliderLogsEachPress) {
    sim().tap("settingsButton");
    sim().scene().pointerDown("ratioSlider");
    sim().scene().pointerUp("ratioSlider");
    EXPECT_EQ(log().count("OnPointerDown"), 1);
}

TEST_F(SettingsPanelTest, SubPagesSlideInAndOutAndIgnoreTapsWhileMoving) {
    sim().tap("settingsButton");
    EXPECT_FLOAT_EQ(x("mainPanel"), 0.0f);
    EXPECT_FLOAT_EQ(x("audioPanel"), 540.0f);
    sim().tap("audioButton");
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Audio);
    // Five frames are about 0.08 s, which leaves the page in the middle of its slide.
    sim().frames(5);
    EXPECT_TRUE(panel().panelIsMoving());
    // The back button while it slides in, and another page, do nothing.
    sim().tap("audioBackButton");
    sim().tap("displayButton");
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Audio);
    endSlide();
    EXPECT_FALSE(panel().panelIsMoving());
    EXPECT_FLOAT_EQ(x("mainPanel"), -540.0f);
    EXPECT_FLOAT_EQ(x("audioPanel"), 0.0f);
    EXPECT_FLOAT_EQ(x("displayPanel"), 540.0f);

    sim().tap("audioBackButton");
    // The displayed page changes as soon as the tap is accepted, before the slide has run. That is
    // why the test asks for the page and for the positions separately.
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Main);
    sim().frames(3);
    sim().tap("displayButton");  // still sliding out: nothing
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Main);
    endSlide();
    EXPECT_FLOAT_EQ(x("mainPanel"), 0.0f);
    EXPECT_FLOAT_EQ(x("audioPanel"), 540.0f);
    sim().tap("displayButton");
    endSlide();
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Display);
    EXPECT_FLOAT_EQ(x("displayPanel"), 0.0f);
    EXPECT_FLOAT_EQ(x("mainPanel"), -540.0f);
}

// Mixes accepted and ignored taps at many points of a slide, then checks only where the pages come
// to rest.
TEST_F(SettingsPanelTest, ManyFastTapsNeverLeaveTwoPagesOverlapping) {
    sim().tap("settingsButton");
    const char* taps[] = {"audioButton",       "audioBackButton",  "displayButton",
                          "displayBackButton", "vibrationsButton", "vibrationsBackButton"};
    for (int round = 0; round < 40; ++round) {
        sim().tap(taps[round % 6]);
        // As 7 leaves 1 when divided by 6, this picks the button three places after the first:
        // round 0 taps audioButton and then displayBackButton. Such pairs ask for two different
        // pages in the same frame.
        sim().tap(taps[(round * 7 + 3) % 6]);
        // Waits 0 to 8 frames, so the next taps meet the slide at different stages, or before it
        // has moved at all.
        sim().frames(round % 9);
    }
    endSlide();
    // At rest, exactly one page is in place and the others a page width to its side.
    const float main = x("mainPanel");
    // The comparison with 0 is exact, because a finished slide must land on its target and not
    // merely near it.
    int inPlace = main == 0.0f ? 1 : 0;
    for (const char* page : {"audioPanel", "displayPanel", "vibrationsPanel"}) {
        inPlace += x(page) == 0.0f ? 1 : 0;
        EXPECT_TRUE(x(page) == 0.0f || x(page) == 540.0f) << page << " at " << x(page);
    }
    EXPECT_EQ(inPlace, 1);
    EXPECT_TRUE(main == 0.0f || main == -540.0f);
}

TEST_F(SettingsPanelTest, ThePageInFrontStaysWhenThePanelClosesAndOpens) {
    sim().tap("settingsButton");
    sim().tap("vibrationsButton");
    endSlide();
    // Closes and reopens the panel without going back to the main page first.
    sim().tap("settingsButton");
    sim().tap("settingsButton");
    EXPECT_EQ(panel().displayedOptions(), DisplayedOptions::Vibrations);
    EXPECT_FLOAT_EQ(x("vibrationsPanel"), 0.0f);
}

TEST_F(SettingsPanelTest, VersionAndEndSoundToggle) {
    EXPECT_EQ(widget<Label>("versionNameText").text(), "Tobrel 3.2");
    EXPECT_TRUE(widget<Toggle>("playEndSessionSoundToggle").isOn());
    sim().tap("settingsButton");
    sim().setToggle("playEndSessionSoundToggle", false);
    EXPECT_FALSE(settings().PlayEndSessionSound());
    // Closing saves the choice, which the relaunch then has to show in the toggle.
    sim().tap("settingsButton");
    relaunch();
    EXPECT_FALSE(settings().PlayEndSessionSound());
    EXPECT_FALSE(widget<Toggle>("playEndSessionSoundToggle").isOn());
}

TEST_F(SettingsPanelTest, TheSessionDisplayListStoresItsChoiceAndShowsTheStoredOne) {
    const auto& options = widget<Dropdown>("sessionUIDropdown").options();
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0], "Breather only");
    EXPECT_EQ(widget<Dropdown>("sessionUIDropdown").value(), 0);  // the default, Sphere

    sim().frame();
    sim().tap("settingsButton");
    sim().setDropdown("sessionUIDropdown", 1);
    EXPECT_EQ(settings().SessionUIDisplay(), SessionUIBehavior::SphereTimer);
    // The choice is stored without leaving a settings change waiting to be applied.
    EXPECT_FALSE(app().settingsChangedPending());
    sim().tap("settingsButton");
    relaunch();
    EXPECT_EQ(widget<Dropdown>("sessionUIDropdown").value(), 1);

    // A stored value outside the three selects the last option; a choice stores a valid one.
    settings().setSessionUIDisplay(static_cast<SessionUIBehavior>(7));
    // Empties the list so that the next call has to fill it and select again from the stored
    // value, here 7. With three options the selection ends at index 2.
    component<SettingsPanelController>().sessionUIDropdown->setOptions({});
    component<SettingsPanelController>().initSessionUIDropdown();
    EXPECT_EQ(widget<Dropdown>("sessionUIDropdown").value(), 2);
    sim().tap("settingsButton");
    sim().setDropdown("sessionUIDropdown", 0);
    EXPECT_EQ(settings().SessionUIDisplay(), SessionUIBehavior::Sphere);
}

}  // namespace
}  // namespace tobrel

namespace tobrel {
namespace {

// The fixture is reused from above; reopening the unnamed namespace in the same source file
// reaches the same class.
TEST_F(SettingsPanelTest, TheSoundSetListNamesTheCatalogueAndChoosesTheSet) {
    auto& list = widget<Dropdown>("soundsetDropdown");
    ASSERT_GE(list.options().size(), 4u);
    EXPECT_EQ(list.value(), 0);
    sim().tap("settingsButton");
    sim().tap("audioButton");
    sim().advance(0.4);
    // Taken with the audio page already open and read again before the panel closes, so the
    // closing save cannot account for the increase.
    const int writes = sim().host().storage.writeCount();
    sim().setDropdown("soundsetDropdown", 2);
    EXPECT_EQ(settings().CurrentAudioSet(), 2);
    EXPECT_GT(sim().host().storage.writeCount(), writes);  // a chosen set is saved at once
    sim().tap("settingsButton");
    relaunch();
    EXPECT_EQ(widget<Dropdown>("soundsetDropdown").value(), 2);
}

}  // namespace
}  // namespace tobrel
