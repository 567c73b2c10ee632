/*
 * Checks the help layer, which lays captions for the current mode over the screen until a tap
 * closes it. Turning it on makes one of three overlays opaque, draws the background and lets a
 * full-screen button catch taps; turning it off undoes all three. The tests switch it with
 * simulated taps and read the state back through the fixture's helpers.
 */
#include "ui/help_layer.hpp"

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

class HelpLayerTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }
    // Which overlays are opaque: Normal, Target, Advanced. A transparent one is also put
    // away, so that a screen reader finds only the current mode's captions.
    std::vector<bool> overlays() {
        // The order of the names fixes the order of the flags, so {false, true, false} means the
        // Target overlay alone. Each overlay must also be shown exactly when it is opaque.
        std::vector<bool> opaque;
        for (const char* name : {"normalHelpOverlay", "targetHelpOverlay", "advancedHelpOverlay"}) {
            const auto& overlay = widget<OpacityGroup>(name);
            opaque.push_back(overlay.alpha() == 1.0f);
            EXPECT_EQ(overlay.shown(), opaque.back()) << name;
        }
        return opaque;
    }
    bool catchesTaps() { return widget<Button>("helpLayerFullScreenButton").acceptsInput(); }
    bool backgroundDrawn() { return widget<Image>("helpLayerBackground").drawn(); }
};

TEST_F(HelpLayerTest, StartsOffWithEverythingTransparent) {
    EXPECT_EQ(overlays(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(catchesTaps());
    EXPECT_FALSE(backgroundDrawn());
}

// Normal and Yoga share the first overlay, so four modes map to three overlays.
TEST_F(HelpLayerTest, ShowsTheOverlayOfEachMode) {
    const struct {
        Mode mode;
        std::vector<bool> overlays;
    } cases[] = {
        {Mode::Normal, {true, false, false}},
        {Mode::Yoga, {true, false, false}},
        {Mode::Target, {false, true, false}},
        {Mode::Advanced, {false, false, true}},
    };
    for (const auto& c : cases) {
        // A new launch for each case, as the case before left its layer switched on.
        launch();
        settings().setMode(c.mode);
        ASSERT_TRUE(sim().tap("helpLayerButton"));
        EXPECT_EQ(overlays(), c.overlays) << modeName(c.mode);
        EXPECT_TRUE(catchesTaps());
        EXPECT_TRUE(backgroundDrawn());
    }
}

// A mode change swaps the overlay while the layer is on, but must not bring it back once a tap has
// closed it.
TEST_F(HelpLayerTest, AShownLayerFollowsTheModeAndATapAnywhereSwitchesItOff) {
    settings().setMode(Mode::Yoga);
    sim().tap("helpLayerButton");
    EXPECT_EQ(overlays(), (std::vector<bool>{true, false, false}));
    app().onModeChanged(Mode::Target);
    EXPECT_EQ(overlays(), (std::vector<bool>{false, true, false}));

    ASSERT_TRUE(sim().tap("helpLayerFullScreenButton"));
    EXPECT_EQ(overlays(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(catchesTaps());
    EXPECT_FALSE(backgroundDrawn());
    // Off, a mode change shows nothing.
    app().onModeChanged(Mode::Advanced);
    EXPECT_EQ(overlays(), (std::vector<bool>{false, false, false}));
}

TEST_F(HelpLayerTest, TheCaptionsComeFromTheStringTable) {
    EXPECT_EQ(widget<Label>("helpTapToClose").text(), "Tap anywhere to close");
    EXPECT_EQ(widget<Label>("helpTargetTwoVertical").text(), "Two fingers up or down: target rhythm");
}

}  // namespace
}  // namespace tobrel
