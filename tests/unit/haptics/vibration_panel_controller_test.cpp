/*
 * Drives the vibration settings in a simulated app and checks that widgets, stored record and
 * saved file agree. Each test launches for one platform, works the controls as a user would, then
 * reads the record or the widgets back. The record holds lengths in milliseconds while the sliders
 * count steps of 25, so 4 steps show as 100 ms. Later launches show which values survive, and the
 * platform decides whether lengths or haptic kinds are offered.
 */
#include "haptics/vibration_panel_controller.hpp"

#include <gtest/gtest.h>

#include "haptics/vibration_switch_button.hpp"
#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

// The widget helpers look a widget up by name on each call and hold no reference, so they stay
// usable after a second launch.
class VibrationPanelTest : public test::SimFixture {
protected:
    // An iPhone has haptics, no vibrator lengths.
    sim::SimApp& launchOn(PlatformKind platform, bool vibrator) {
        sim::SimOptions o = options();
        o.platform = platform;
        o.vibrator = vibrator;
        return launch(o);
    }
    std::string text(const char* name) { return widget<Label>(name).text(); }
    float value(const char* name) { return widget<Slider>(name).value(); }
    // Expects the settings panel to be closed: a further tap on settingsButton closes it again, so
    // a second call in the same launch would not simply reopen the page.
    void openPage() {
        sim().tap("settingsButton");
        sim().tap("vibrationsButton");
        sim().advance(0.4);
    }
};

TEST_F(VibrationPanelTest, DefaultLengthsShowAsStepsAndMilliseconds) {
    launchOn(PlatformKind::Android, true);
    EXPECT_FLOAT_EQ(value("inhaleSlider"), 4.0f);
    EXPECT_FLOAT_EQ(value("exhaleSlider"), 8.0f);
    EXPECT_FLOAT_EQ(value("endSessionSlider"), 12.0f);
    EXPECT_EQ(text("inhaleDurationText"), "100 ms");
    EXPECT_EQ(text("exhaleDurationText"), "200 ms");
    EXPECT_EQ(text("endSessionDurationText"), "300 ms");
    EXPECT_TRUE(widget<Node>("inhaleSliderLine").shown());
    EXPECT_FALSE(widget<Node>("iPhoneVibrationType").shown());
    EXPECT_EQ(text("endSessionVibrationsLabel"), "At the end of the session");
    EXPECT_TRUE(widget<Button>("vibrationsButton").shown());
}

TEST_F(VibrationPanelTest, ASliderStepIsTwentyFiveMillisecondsCutTowardZero) {
    launchOn(PlatformKind::Android, true);
    openPage();
    sim().setSlider("inhaleSlider", 7.0f);
    EXPECT_EQ(settings().VibrateDurationEndInhale, 175);
    EXPECT_EQ(text("inhaleDurationText"), "175 ms");
    // Calls the handler directly with a value between two steps. The fraction goes before the
    // multiplication: 7.9 becomes 7, and 7 × 25 is 175. Cutting afterwards would give 197, and
    // rounding to a step would give 200.
    component<VibrationPanelController>().onInhaleDurationChanged(7.9f);
    EXPECT_EQ(settings().VibrateDurationEndInhale, 175);
    sim().setSlider("exhaleSlider", 3.0f);
    sim().setSlider("endSessionSlider", 20.0f);
    EXPECT_EQ(settings().VibrateDurationEndExhale, 75);
    EXPECT_EQ(settings().VibrateDurationEndSession, 500);
    EXPECT_EQ(text("endSessionDurationText"), "500 ms");
    // Not saved by the page; the panel's closing writes them.
    sim().tap("settingsButton");
    const std::string file = *sim().settingsFileText();
    EXPECT_NE(file.find("<VibrateDurationEndInhale>175</VibrateDurationEndInhale>"), std::string::npos);
    EXPECT_NE(file.find("<VibrateDurationEndSession>500</VibrateDurationEndSession>"), std::string::npos);
}

TEST_F(VibrationPanelTest, EachLengthSliderSaysItsLengthInTheInterfaceLanguage) {
    const auto spoken = [this](const char* slider) { return widget<Slider>(slider).accessibleValue(); };
    launchOn(PlatformKind::Android, true);
    openPage();
    EXPECT_EQ(spoken("inhaleSlider"), "100 milliseconds");
    EXPECT_EQ(spoken("exhaleSlider"), "200 milliseconds");
    EXPECT_EQ(spoken("endSessionSlider"), "300 milliseconds");
    sim().setSlider("inhaleSlider", 7.0f);
    EXPECT_EQ(spoken("inhaleSlider"), "175 milliseconds");

    // The next launch, in French, says the kept length.
    sim::SimOptions o = options();
    o.platform = PlatformKind::Android;
    o.vibrator = true;
    o.language = "French";
    launch(o);
    openPage();
    // The first launch ended with its panel still open, so the 175 has to carry over without the
    // panel's closing.
    EXPECT_EQ(spoken("inhaleSlider"), "175 millisecondes");
    sim().setSlider("endSessionSlider", 20.0f);
    EXPECT_EQ(spoken("endSessionSlider"), "500 millisecondes");
}

TEST_F(VibrationPanelTest, ALengthOffTheGridKeepsItsTextAndShowsTheStepBelow) {
    launchOn(PlatformKind::Android, true);
    // 110 / 25 is 4.4, so the slider rests on 4, which by itself stands for 100 ms. Placing the
    // slider at launch must not write its step back, or the stored 110 would turn into 100.
    settings().VibrateDurationEndInhale = 110;
    relaunch();
    EXPECT_FLOAT_EQ(value("inhaleSlider"), 4.0f);
    EXPECT_EQ(text("inhaleDurationText"), "110 ms");
    EXPECT_EQ(settings().VibrateDurationEndInhale, 110);
}

TEST_F(VibrationPanelTest, SwitchesWriteTheRecord) {
    launchOn(PlatformKind::Android, true);
    openPage();
    sim().setToggle("endPhaseToggle", false);
    sim().setToggle("endSessionToggle", false);
    EXPECT_FALSE(settings().VibrateEndPhase);
    EXPECT_FALSE(settings().VibrateEndSession);
    sim().tap("settingsButton");
    relaunch();
    EXPECT_FALSE(widget<Toggle>("endPhaseToggle").isOn());
    EXPECT_FALSE(widget<Toggle>("endSessionToggle").isOn());
}

TEST_F(VibrationPanelTest, AnIPhoneHidesTheLengthsAndOffersTheHapticKinds) {
    launchOn(PlatformKind::IPhone, false);
    for (const char* line : {"inhaleSliderLine", "exhaleSliderLine", "endSessionSliderLine"}) {
        EXPECT_FALSE(widget<Node>(line).shown()) << line;
    }
    EXPECT_EQ(text("endSessionVibrationsLabel"), "Vibrate when the session ends");
    EXPECT_TRUE(widget<Node>("iPhoneVibrationType").shown());
    const auto& options = widget<Dropdown>("iPhoneVibrationTypeDropdown").options();
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(widget<Dropdown>("iPhoneVibrationTypeDropdown").value(), 0);

    openPage();
    // Entries are chosen by position, 2 for Success and 1 for ImpactHeavy, so reordering the list
    // would change what a choice stores.
    sim().setDropdown("iPhoneVibrationTypeDropdown", 2);
    EXPECT_EQ(settings().IPhoneHapticType(), HapticType::Success);
    EXPECT_TRUE(log().contains("iPhone haptice type set to Success"));
    sim().setDropdown("iPhoneVibrationTypeDropdown", 1);
    EXPECT_EQ(settings().IPhoneHapticType(), HapticType::ImpactHeavy);
}

TEST_F(VibrationPanelTest, StoredKindsSelectTheirEntryAndOthersTheFirst) {
    const std::pair<HapticType, int> cases[] = {{HapticType::ImpactHeavy, 1},     {HapticType::Success, 2},
                                                {HapticType::Warning, 3},         {HapticType::Failure, 0},
                                                {HapticType::SelectionChange, 0}, {HapticType::None, 0}};
    launchOn(PlatformKind::IPhone, false);
    auto& list = widget<Dropdown>("iPhoneVibrationTypeDropdown");
    for (const auto& [kind, entry] : cases) {
        settings().setIPhoneHapticType(kind);
        // Empties the list so that each round starts without entries, and the init call has to
        // fill it again as well as select the right one.
        list.setOptions({});
        component<VibrationPanelController>().initIPhoneVibrationTypeDropdown();
        EXPECT_EQ(list.value(), entry);
    }
}

TEST_F(VibrationPanelTest, WithoutAVibratorThePageIsOutOfReach) {
    // The iPhone tests pass the same false and still open the page for its haptic kinds; on
    // Android, no vibrator hides both the page's button and the master switch.
    launchOn(PlatformKind::Android, false);
    EXPECT_FALSE(widget<Button>("vibrationsButton").shown());
    EXPECT_FALSE(widget<Button>("vibrationButton").shown());
}

TEST_F(VibrationPanelTest, TheVibrationButtonFlipsTheMasterSwitchAndSaves) {
    launchOn(PlatformKind::Android, true);
    EXPECT_EQ(widget<Button>("vibrationButton").picture(), "vibration");
    // The switch starts on, so the taps turn it off, on and off. Ending on off lets the relaunch
    // below tell a kept value from the starting one.
    for (bool on : {false, true, false}) {
        // Read afresh before each tap, so the check stands for exactly one write per tap, with no
        // panel to close first.
        const int writes = sim().host().storage.writeCount();
        sim().tap("vibrationButton");
        EXPECT_EQ(settings().VibrateGeneral, on);
        EXPECT_EQ(widget<Button>("vibrationButton").picture(), on ? "vibration" : "vibration_off");
        EXPECT_EQ(sim().host().storage.writeCount(), writes + 1);
    }
    relaunch();
    EXPECT_EQ(widget<Button>("vibrationButton").picture(), "vibration_off");
}

}  // namespace
}  // namespace tobrel
