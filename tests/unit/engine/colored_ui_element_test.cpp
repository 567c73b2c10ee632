/*
 * Checks how palette entries, given as text, become the tint of an image. The fixture builds an
 * element of its own beside the launched scene and points it at an image preset to a known colour,
 * so a call that must do nothing shows as an unchanged tint. The last test turns to the scene's
 * own breather and ties the colour number in the record to what is on screen.
 */
#include "engine/colored_ui_element.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

// Differs from what the palette entries below parse to, so a wrong write can't pass for no write.
const Color UNTOUCHED{0.1f, 0.2f, 0.3f, 0.4f};

// A coloured element with its own image, beside the launched scene.
class ColoredUIElementTest : public SimFixture {
protected:
    void SetUp() override {
        launch();
        element = std::make_unique<ColoredUIElement>(sim().scene().context());
        element->coloredElement = &image;
        element->colors = {"255,0,0,255", "0,127.5,255,51", "10,20,30,40,99", "10,20,30", "a,b,c,d", ""};
        image.setColor(UNTOUCHED);
    }

    // Declared before the element, which keeps a pointer to it: members are destroyed in reverse
    // order, so the pointer never outlives the image.
    Image image{"tint"};
    std::unique_ptr<ColoredUIElement> element;
};

TEST_F(ColoredUIElementTest, PaletteEntriesAreRedGreenBlueAlphaOutOf255) {
    element->setColor(0);
    EXPECT_EQ(image.color(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    element->setColor(1);
    // Pieces may be fractions: 127.5 / 255 = 0.5 and 51 / 255 = 0.2.
    EXPECT_EQ(image.color(), (Color{0.0f, 0.5f, 1.0f, 0.2f}));
    // Pieces after the fourth are ignored.
    element->setColor(2);
    EXPECT_EQ(image.color(), (Color{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f}));
}

TEST_F(ColoredUIElementTest, NumbersOutsideThePaletteAndMalformedEntriesKeepTheColour) {
    // The palette has six entries, so -1, 6 and 100 fall outside it, while 3, 4 and 5 name entries
    // that don't parse.
    for (const int n : {-1, 6, 100, 3, 4, 5}) {
        SCOPED_TRACE(n);
        element->setColor(n);
        EXPECT_EQ(image.color(), UNTOUCHED);
    }
}

TEST_F(ColoredUIElementTest, NoPaletteOrNoImageDoesNothing) {
    element->colors.clear();
    element->setColor(0);
    EXPECT_EQ(image.color(), UNTOUCHED);
    EXPECT_FALSE(element->GetColors().has_value());

    element->colors = {"255,0,0,255"};
    // The palette is valid again here, so only the missing image can stop the two setColor
    // overloads.
    element->coloredElement = nullptr;
    element->setColor(0);
    element->setColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(image.color(), UNTOUCHED);
}

TEST_F(ColoredUIElementTest, GetColorsParsesTheWholePaletteInOrder) {
    const auto colors = element->GetColors();
    ASSERT_TRUE(colors.has_value());
    ASSERT_EQ(colors->size(), 6u);
    EXPECT_EQ((*colors)[0], (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ((*colors)[1], (Color{0.0f, 0.5f, 1.0f, 0.2f}));
    // An entry that fails to parse keeps its place as an empty optional, so positions still match
    // the numbers that setColor takes.
    EXPECT_TRUE((*colors)[2].has_value());
    EXPECT_FALSE((*colors)[3].has_value());
    EXPECT_FALSE((*colors)[4].has_value());
    EXPECT_FALSE((*colors)[5].has_value());
}

TEST_F(ColoredUIElementTest, AGivenColourIsShownAsIs) {
    element->setColor(Color{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_EQ(image.color(), (Color{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(ColoredUIElementTest, TheBreatherShowsTheRecordsColourFromItsPalette) {
    const auto palette = breather().GetColors();
    ASSERT_TRUE(palette.has_value());
    ASSERT_GT(palette->size(), 4u);
    EXPECT_EQ(settings().BreatherColor(), 4);
    EXPECT_EQ(widget<Image>("breatherImage").color(), (*palette)[4]);
}

}  // namespace
}  // namespace tobrel::test
