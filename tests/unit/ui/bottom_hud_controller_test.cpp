/*
 * Checks the bottom HUD of a launched simulated app: the info and help buttons go off while a text
 * panel is open, the vibration button depends on the vibrator, and the quit button on the
 * platform. The tests call the controller or the app's panel events, then read the widgets and the
 * log.
 */
#include "ui/bottom_hud_controller.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

class BottomHUDTest : public test::SimFixture {
protected:
    BottomHUDController& hud() { return component<BottomHUDController>(); }
    bool infoUsable() { return widget<Button>("infoPanelButton").acceptsInput(); }
    bool helpUsable() { return widget<Button>("helpButton").acceptsInput(); }
};

TEST_F(BottomHUDTest, InfoButtonsFollowThePanels) {
    launch();
    EXPECT_TRUE(infoUsable());
    EXPECT_TRUE(helpUsable());

    hud().enableInfoButtons(false);
    EXPECT_TRUE(log().contains("enableInfoButtons False"));
    // The buttons must stay off over several frames, so no update may turn them on again.
    sim().frames(10);
    EXPECT_FALSE(infoUsable());
    EXPECT_FALSE(helpUsable());

    hud().enableInfoButtons(true);
    EXPECT_TRUE(log().contains("enableInfoButtons True"));
    EXPECT_TRUE(infoUsable());
    EXPECT_TRUE(helpUsable());
}

TEST_F(BottomHUDTest, ATextPanelDisablesTheInfoButtonsWhileItIsOpen) {
    launch();
    // (The welcome page of the first launch has opened and closed once already.)
    const int offs = log().count("enableInfoButtons False");
    const int ons = log().count("enableInfoButtons True");
    // No frame runs after either event, so the buttons must change within the call itself.
    app().onTextPanelOpen();
    EXPECT_EQ(log().count("enableInfoButtons False"), offs + 1);
    EXPECT_FALSE(infoUsable());
    EXPECT_FALSE(helpUsable());
    app().onTextPanelClosed();
    EXPECT_EQ(log().count("enableInfoButtons True"), ons + 1);
    EXPECT_TRUE(infoUsable());
    EXPECT_TRUE(helpUsable());
}

TEST_F(BottomHUDTest, TheVibrationButtonShowsWhenTheDeviceHasAVibrator) {
    for (bool vibrator : {true, false}) {
        sim::SimOptions o = options();
        o.vibrator = vibrator;
        launch(o);
        EXPECT_EQ(widget<Button>("vibrationButton").shown(), vibrator);
        // Asking for the opposite of the launch state makes each call a real change, once to
        // hidden and once to shown.
        hud().showVibrationButton(!vibrator);
        EXPECT_EQ(widget<Button>("vibrationButton").shown(), !vibrator);
    }
}

TEST_F(BottomHUDTest, OnlyIPhoneHidesTheQuitButton) {
    const struct {
        PlatformKind platform;
        bool shown;
    } cases[] = {{PlatformKind::Android, true}, {PlatformKind::IPhone, false}, {PlatformKind::Other, true}};
    for (const auto& c : cases) {
        sim::SimOptions o = options();
        o.platform = c.platform;
        launch(o);
        Button& quit = widget<Button>("quitButton");
        // The button is shown by force first, because launching may already have hidden it; the
        // iPhone case would then pass even if displayQuitButton did nothing.
        quit.setShown(true);
        hud().displayQuitButton();
        EXPECT_EQ(quit.shown(), c.shown) << static_cast<int>(c.platform);
    }
}

}  // namespace
}  // namespace tobrel
