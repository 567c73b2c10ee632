/*
 * Drives the display page of the running app in the simulator and checks that colour swatches,
 * highlight frames, breather outlines and night display agree with the stored settings. The
 * fixture launches the app and opens the page, so tests begin with its swatches in front. A chosen
 * colour goes three ways, to the painted image, to the frame around its swatch and to the
 * settings, and the tests compare these with the palette of the coloured element. Night display
 * and numbers outside the palette are the cases where the three part. The last test builds a
 * controller by hand with its own swatches and palette.
 */
#include "ui/display_panel_controller.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "ui/main_background.hpp"

namespace tobrel {
namespace {

class DisplayPanelTest : public test::SimFixture {
protected:
    void SetUp() override {
        launch();
        sim().tap("settingsButton");
        sim().tap("displayButton");
        // Gives the page time to slide in, because the settings panel ignores page buttons while a
        // page is moving.
        sim().advance(0.4);
    }
    DisplayPanelController& panel() { return component<DisplayPanelController>(); }
    Color background() { return widget<Image>("mainBackground").color(); }
    // Reads entry n as the element itself holds it, so the expected colours follow the palette. A
    // negative n turns into a huge index in the cast, and at() throws.
    Color palette(const ColoredUIElement& element, int n) {
        return *ColoredUIElement::parseColor(element.colors.at(static_cast<std::size_t>(n)));
    }
    // The one swatch whose frame shows, or -1.
    int framed(const char* prefix) {
        // Goes through all nine swatches even after a match: a second frame fails the test, and a
        // swatch that is not lit must have exactly the off colour. With only swatch 2 lit the
        // result is 2.
        int found = -1;
        for (int i = 0; i < 9; ++i) {
            const Color c = widget<Image>(prefix + std::to_string(i)).color();
            if (c == DisplayPanelController::highlightOnColor) {
                EXPECT_EQ(found, -1) << "two frames";
                found = i;
            } else {
                EXPECT_EQ(c, DisplayPanelController::highlightOffColor);
            }
        }
        return found;
    }
    bool limitsShown() { return widget<Node>("breatherMin").shown() && widget<Node>("breatherMax").shown(); }
    bool limitsHidden() {
        return !widget<Node>("breatherMin").shown() && !widget<Node>("breatherMax").shown();
    }
};

TEST_F(DisplayPanelTest, SwatchesShowThePalettesAndFrameTheStoredColours) {
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(widget<Image>("breatherColor" + std::to_string(i)).color(), palette(breather(), i));
        EXPECT_EQ(widget<Image>("backgroundColor" + std::to_string(i)).color(),
                  palette(component<MainBackground>(), i));
    }
    EXPECT_EQ(framed("breatherColorHighlight"), settings().BreatherColor());
    EXPECT_EQ(framed("backgroundColorHighlight"), settings().BackgroundColor());
}

// Follows one choice through image, frame and settings, then again after a restart.
TEST_F(DisplayPanelTest, TappingASwatchColoursFramesAndStoresUntilTheNextLaunch) {
    sim().tap("breatherSwatch2");
    sim().tap("backgroundSwatch5");
    EXPECT_EQ(widget<Image>("breatherImage").color(), palette(breather(), 2));
    EXPECT_EQ(background(), palette(component<MainBackground>(), 5));
    EXPECT_EQ(framed("breatherColorHighlight"), 2);
    EXPECT_EQ(framed("backgroundColorHighlight"), 5);
    // Closing the panel is what saves the settings; the relaunch then has the new numbers to read.
    sim().tap("settingsButton");
    relaunch();
    EXPECT_EQ(settings().BreatherColor(), 2);
    EXPECT_EQ(settings().BackgroundColor(), 5);
    EXPECT_EQ(background(), palette(component<MainBackground>(), 5));
    EXPECT_EQ(framed("backgroundColorHighlight"), 5);
}

// In night display the number is stored and framed at once, while the image keeps the night
// colour. Ending night display then paints the stored entry 3.
TEST_F(DisplayPanelTest, ABackgroundChosenInNightDisplayWaitsForTheDay) {
    sim().tap("nightDisplayButton");
    panel().setBackgroundColor(3);
    EXPECT_EQ(settings().BackgroundColor(), 3);
    EXPECT_EQ(framed("backgroundColorHighlight"), 3);
    EXPECT_EQ(background(), MainBackground::NIGHT_COLOR);
    sim().tap("nightDisplayButton");
    EXPECT_EQ(background(), palette(component<MainBackground>(), 3));
}

TEST_F(DisplayPanelTest, OutlinesSwitchedOnInNightDisplayShowOnlyWhenItEnds) {
    // Switched off first, so that switching it on during night display is a real change.
    sim().setToggle("breatherLimitsToggle", false);
    EXPECT_TRUE(limitsHidden());
    sim().tap("nightDisplayButton");
    sim().setToggle("breatherLimitsToggle", true);
    EXPECT_TRUE(settings().DisplayBreatherLimits());
    EXPECT_TRUE(limitsHidden());
    sim().tap("nightDisplayButton");
    EXPECT_TRUE(limitsShown());
}

TEST_F(DisplayPanelTest, HidingTheBreatherMakesTheOutlineToggleUnusableOnly) {
    ASSERT_TRUE(limitsShown());
    sim().setToggle("breatherToggle", false);
    EXPECT_FALSE(settings().DisplayBreather());
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(), 0.0f);
    EXPECT_FALSE(widget<Toggle>("breatherLimitsToggle").interactable());
    // Hiding the breather works through the alpha of its group; the outline nodes keep their own
    // shown state, and so does the setting behind them.
    EXPECT_TRUE(limitsShown());
    sim().setToggle("breatherLimitsToggle", false);  // unusable: refused
    EXPECT_TRUE(settings().DisplayBreatherLimits());
    sim().setToggle("breatherToggle", true);
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(), 1.0f);
    EXPECT_TRUE(widget<Toggle>("breatherLimitsToggle").interactable());
}

TEST_F(DisplayPanelTest, ColourNumbersOutsideThePaletteAreStoredButChangeNothing) {
    const Color before = widget<Image>("breatherImage").color();
    const int framedBefore = framed("breatherColorHighlight");
    // The nearest numbers on either side of the swatches 0 to 8. Both are compared with the state
    // before the loop, so neither call may paint or move the frame.
    for (int n : {-1, 9}) {
        panel().setBreatherColor(n);
        EXPECT_EQ(settings().BreatherColor(), n);
        EXPECT_EQ(widget<Image>("breatherImage").color(), before);
        EXPECT_EQ(framed("breatherColorHighlight"), framedBefore);
    }
}

TEST_F(DisplayPanelTest, AStoredColourOutsideThePaletteShowsTheDefaultWithOneHighlight) {
    // As a damaged file leaves them.
    settings().setBreatherColor(42);
    // One past the last swatch, 8, so it tests the upper bound itself, while 42 is far outside.
    settings().setBackgroundColor(9);
    relaunch();
    sim().tap("settingsButton");
    sim().tap("displayButton");
    const auto& backgroundPalette = component<MainBackground>();
    EXPECT_EQ(background(), palette(backgroundPalette, UserSettings::DEFAULT_BACKGROUND_COLOR));
    EXPECT_EQ(widget<Image>("breatherImage").color(),
              palette(breather(), UserSettings::DEFAULT_BREATHER_COLOR));
    EXPECT_EQ(framed("backgroundColorHighlight"), UserSettings::DEFAULT_BACKGROUND_COLOR);
    EXPECT_EQ(framed("breatherColorHighlight"), UserSettings::DEFAULT_BREATHER_COLOR);
    EXPECT_TRUE(log().contains("MainBackground: colour 9 is not in the palette; colour 6 shows instead"));
    // The day display after a night shows the default too.
    sim().tap("settingsButton");
    sim().tap("nightDisplayButton");
    sim().tap("infoPanelCenterBttn");  // its first use opens its help page
    sim().tap("nightDisplayButton");
    EXPECT_EQ(background(), palette(backgroundPalette, UserSettings::DEFAULT_BACKGROUND_COLOR));
}

TEST_F(DisplayPanelTest, APaletteLongerOrShorterThanTheSwatchesPaintsWhatBothHave) {
    Image swatches[3] = {Image("swatch0"), Image("swatch1"), Image("swatch2")};
    // A grey that no palette entry below uses, so a swatch left unpainted can be told from a
    // painted one.
    const Color sceneColor{0.5f, 0.5f, 0.5f, 1.0f};
    for (Image& s : swatches) s.setColor(sceneColor);
    MainBackground shortPalette(sim().scene().context());
    shortPalette.colors = {"10,20,30,255", "40,50,60,255"};
    DisplayPanelController ctrl(sim().scene().context());
    // The controller gets plain pointers to locals. They are declared before it and so are
    // destroyed after it.
    ctrl.background = &shortPalette;
    ctrl.backgroundColors = {&swatches[0], &swatches[1], &swatches[2]};
    ctrl.start();
    EXPECT_EQ(swatches[1].color(), *ColoredUIElement::parseColor("40,50,60,255"));
    EXPECT_EQ(swatches[2].color(), sceneColor);

    // More entries than swatches: the extra entries have none, and nothing breaks.
    shortPalette.colors = {"1,1,1,255", "2,2,2,255", "3,3,3,255", "4,4,4,255", "5,5,5,255"};
    // A second start() reads the palette again. Swatch 2, left grey before, now takes entry 2, and
    // entries 3 and 4 have no swatch.
    ctrl.start();
    EXPECT_EQ(swatches[2].color(), *ColoredUIElement::parseColor("3,3,3,255"));
}

}  // namespace
}  // namespace tobrel
