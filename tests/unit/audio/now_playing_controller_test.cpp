/*
 * Checks the text and state that the media controls show for a session, as the simulated host
 * holds them. The test starts a session, applies changes one after another with a frame after
 * each, and ends by stopping it.
 */
#include "audio/now_playing_controller.hpp"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class NowPlayingControllerTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    const NowPlaying& shown() { return sim().host().audio.nowPlaying(); }
};

// The media controls' text is made again only when what it shows changes: each change reaches
// them at the next frame.
TEST_F(NowPlayingControllerTest, TheMediaControlsFollowEveryChangeOfWhatTheyShow) {
    // The cases build on each other, so their order matters: the rhythm goes from 5.5 to 5.75 in
    // the second and stays there, and the minute added in the third turns 04:57 into 05:57, which
    // the pause then keeps.
    const struct {
        const char* name;
        std::function<void(sim::SimApp&)> change;
        const char* text;
        NowPlayingState state;
    } cases[] = {
        {"the next second", [](sim::SimApp& a) { a.advance(1.0); }, "5.5 breaths per minute · 04:57 left",
         NowPlayingState::Playing},
        {"a rhythm step", [](sim::SimApp& a) { a.keyStep(SwipeDirection::Vertical, true); },
         "5.75 breaths per minute · 04:57 left", NowPlayingState::Playing},
        {"a longer session", [](sim::SimApp& a) { a.keyStep(SwipeDirection::Horizontal, true); },
         "5.75 breaths per minute · 05:57 left", NowPlayingState::Playing},
        {"a pause", [](sim::SimApp& a) { a.tap("startBttn"); }, "5.75 breaths per minute · 05:57 left",
         NowPlayingState::Paused},
    };
    sim().tap("startBttn");
    sim().advance(2.0);
    ASSERT_EQ(shown().text, "5.5 breaths per minute · 04:58 left");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(sim());
        sim().frame();
        EXPECT_EQ(shown().text, c.text);
        EXPECT_EQ(shown().state, c.state);
    }
    sim().tap("stopBttn");
    sim().frame();
    EXPECT_EQ(shown().state, NowPlayingState::None);
}

}  // namespace
}  // namespace tobrel::test
