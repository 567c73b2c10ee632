/*
 * Times the message box against the simulated clock: a 0.2 s fade-in, a stay and a 0.2 s fade-out.
 * A show call makes the panel interactable at once, and the moment it stops being so marks the
 * start of the fade-out, from which the tests measure how long a message lasted. That time runs
 * from the newest show call, and a tap on the box cuts it short.
 */
#include "ui/message_box.hpp"

#include <gtest/gtest.h>

#include "audio/audio_switch_button.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

// One simulated frame in seconds; the clock moves in such steps, so the tolerances are multiples
// of it.
constexpr float FRAME = 1.0f / 60.0f;

class MessageBoxTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }
    MessageBox& box() { return component<MessageBox>(); }
    OpacityGroup& panel() { return widget<OpacityGroup>("messageBox"); }
    const std::string& text() { return widget<Label>("messageText").text(); }
    // The clock at which the fade-out begins: the box stops catching touches.
    float fadeOutStart() {
        // Call this while the panel is interactable; otherwise the condition holds at once and the
        // current time is returned.
        framesUntil([&] { return !panel().interactable(); });
        return sim().host().clock.time();
    }
};

TEST_F(MessageBoxTest, StartsHiddenAndLetsTouchesThrough) {
    EXPECT_EQ(panel().alpha(), 0.0f);
    EXPECT_FALSE(panel().blocksTouches());
    EXPECT_FALSE(widget<Button>("messageBoxButton").acceptsInput());
}

TEST_F(MessageBoxTest, AShowFadesInOverAFifthOfASecondAndStaysForItsDuration) {
    const struct {
        // A member pointer lets one loop run all four show calls, which share this signature.
        void (MessageBox::*show)(const std::string&);
        const char* argument;
        const char* shown;
        float duration;
    } cases[] = {
        {&MessageBox::showShortMessage, "plain", "plain", 2.0f},
        {&MessageBox::showMessage, "plain", "plain", 5.0f},
        {&MessageBox::showShortMessageWithStringId, "msg_share_copied", "Text copied to the clipboard.",
         2.0f},
        {&MessageBox::showMessageWithStringId, "alertMuteSwitch",
         "Your phone is on silent. Turn silent mode off to hear the guidance sounds.", 5.0f},
    };
    for (const auto& c : cases) {
        launch();
        // Read before the call, so the duration includes the fade-in: a short message starts to go
        // at 2.0 s, not 2.2 s.
        const float t0 = sim().host().clock.time();
        (box().*c.show)(c.argument);
        EXPECT_EQ(text(), c.shown);
        EXPECT_TRUE(panel().interactable());
        EXPECT_TRUE(panel().blocksTouches());
        sim().advance(0.2 + 2 * FRAME);
        EXPECT_FLOAT_EQ(panel().alpha(), 1.0f) << c.argument;
        EXPECT_NEAR(fadeOutStart() - t0, c.duration, 1.5f * FRAME) << c.argument;
        sim().advance(0.2 + 2 * FRAME);
        EXPECT_EQ(panel().alpha(), 0.0f) << c.argument;
    }
}

TEST_F(MessageBoxTest, TheNewestMessageDecidesWhenTheBoxGoes) {
    const struct {
        bool firstLong;
        bool secondLong;
        float fadeOutAfterSecond;
    } cases[] = {{true, false, 2.0f}, {false, true, 5.0f}};
    for (const auto& c : cases) {
        launch();
        c.firstLong ? box().showMessage("first") : box().showShortMessage("first");
        sim().advance(1.0);
        const float t1 = sim().host().clock.time();
        c.secondLong ? box().showMessage("second") : box().showShortMessage("second");
        EXPECT_EQ(text(), "second");
        EXPECT_NEAR(fadeOutStart() - t1, c.fadeOutAfterSecond, 1.5f * FRAME);
    }
}

TEST_F(MessageBoxTest, ATapDuringTheFadeInFadesOutFromWhereItStoodForGood) {
    box().showMessage("tap me");
    // Half of the 0.2 s fade-in, so the alpha is between its ends.
    sim().advance(0.1);
    const float reached = panel().alpha();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    ASSERT_TRUE(sim().tap("messageBoxButton"));
    EXPECT_FALSE(panel().interactable());
    sim().frames(2);  // the fade-out takes its start value, then moves
    EXPECT_LT(panel().alpha(), reached);
    // Longer than the 5 s the message would have stayed, so neither the interrupted fade-in nor
    // the old end time may bring the box back.
    sim().advance(6.0);
    EXPECT_EQ(panel().alpha(), 0.0f);
    EXPECT_FALSE(box().isShown());
}

TEST_F(MessageBoxTest, TheDisabledSoundButtonExplainsItselfForFiveSeconds) {
    // Disabled, the button still takes taps, but answers with the message.
    component<AudioSwitchButton>().enable(false);
    const float t0 = sim().host().clock.time();
    ASSERT_TRUE(sim().tap("audioSwitchButton"));
    EXPECT_EQ(text(), "Your phone is on silent. Turn silent mode off to hear the guidance sounds.");
    EXPECT_NEAR(fadeOutStart() - t0, 5.0f, 1.5f * FRAME);
}

}  // namespace
}  // namespace tobrel
