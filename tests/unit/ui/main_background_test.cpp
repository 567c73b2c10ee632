/*
 * Checks that the background image is tinted at launch with the palette entry whose number is in
 * the settings, for the default and for a choice kept over a relaunch.
 */
#include "ui/main_background.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

class MainBackgroundTest : public test::SimFixture {
protected:
    Color shownColor() { return widget<Image>("mainBackground").color(); }
    Color paletteColor(int number) {
        return *ColoredUIElement::parseColor(
            component<MainBackground>().colors.at(static_cast<std::size_t>(number)));
    }
};

TEST_F(MainBackgroundTest, TheBackgroundTakesTheRecordsColourAtLaunch) {
    launch();
    const int defaultColor = settings().BackgroundColor();
    EXPECT_EQ(shownColor(), paletteColor(defaultColor));
    // The default is a dark colour, not the image's untinted white.
    EXPECT_NE(shownColor(), Color{});

    // Takes 2, or 3 if 2 is the default, so the choice always differs and the last check cannot
    // pass by coincidence.
    settings().setBackgroundColor(defaultColor == 2 ? 3 : 2);
    const int chosen = settings().BackgroundColor();
    relaunch();
    EXPECT_EQ(settings().BackgroundColor(), chosen);
    EXPECT_EQ(shownColor(), paletteColor(chosen));
    EXPECT_NE(shownColor(), paletteColor(defaultColor));
}

}  // namespace
}  // namespace tobrel
