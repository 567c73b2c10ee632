#include "heart/heart_controller.hpp"

#include <cmath>
#include <vector>

#include "platform/toolkit/trace.hpp"
#include "support/sim_fixture.hpp"
#include "ui/message_box.hpp"

namespace tobrel::test {
namespace {

class HeartControllerTest : public SimFixture {
protected:
    HeartController& heart() { return *sim().scene().heart(); }
    const std::vector<std::string>& requests() { return sim().host().heart.requests(); }
    std::string toast() { return widget<Label>("messageText").text(); }
};

TEST_F(HeartControllerTest, TheFiguresShowOnlyWhileAStrapIsConnectedAndDimWithTheRhythm) {
    launch();
    EXPECT_FALSE(widget<Node>("heartHUD").shown());
    EXPECT_EQ(widget<Node>("heartHUD").group(), &widget<OpacityGroup>("freqHUD"));
    heart().connectButtonPressed();
    EXPECT_EQ(requests(), std::vector<std::string>{"connect"});
    EXPECT_EQ(heart().strapState(), StrapState::Connecting);
    heart().sensorEvent(HeartSensorEvent::Connected);
    EXPECT_TRUE(widget<Node>("heartHUD").shown());
    // A second press lets the strap go.
    heart().connectButtonPressed();
    EXPECT_EQ(requests().back(), "disconnect");
    EXPECT_FALSE(widget<Node>("heartHUD").shown());
}

// The figures speak the interface's language, its decimal comma included, from the connection on.
TEST_F(HeartControllerTest, TheFiguresAreInFrench) {
    sim::SimOptions french = options();
    french.language = "French";
    launch(french);
    heart().sensorEvent(HeartSensorEvent::Connected);
    EXPECT_EQ(widget<Node>("heartHUD").accessibleName(),
              "Fréquence cardiaque : en attente des premiers battements");
    settings().setFrequency(6.0f);
    applySettings();
    sim().tap("startBttn");
    int beats = 0;
    const float start = sim().host().clock.time();
    while (sim().host().clock.time() < start + 25.0f) {
        sim().frame();
        if (sim().host().clock.time() - start - 0.5f >= static_cast<float>(beats)) {
            // 60 bpm on each breath's first half, 75 on its second: a swing of 15.
            heart().intervals(std::vector<float>{beats % 10 < 5 ? 1000.0f : 800.0f});
            ++beats;
        }
    }
    EXPECT_EQ(widget<Label>("heartSwingText").text(), "Amplitude 15,0");
    const std::string spoken = widget<Node>("heartHUD").accessibleName();
    EXPECT_EQ(spoken.rfind("Fréquence cardiaque ", 0), 0u) << spoken;
    EXPECT_NE(spoken.find(" ; amplitude du dernier souffle 15,0 battements par minute"), std::string::npos)
        << spoken;
}

TEST_F(HeartControllerTest, AFailedConnectionIsTold) {
    launch();
    heart().connectButtonPressed();
    heart().sensorEvent(HeartSensorEvent::Failed);
    EXPECT_EQ(heart().strapState(), StrapState::None);
    EXPECT_EQ(toast(), "No heart-rate strap connected.");
}

// A lost strap is told, tried again every few seconds, and told again when it is back; the
// session goes on meanwhile.
TEST_F(HeartControllerTest, ALostStrapIsToldAndTriedAgain) {
    launch();
    heart().sensorEvent(HeartSensorEvent::Connected);
    sim().tap("startBttn");
    sim().advance(2.0);
    heart().sensorEvent(HeartSensorEvent::Lost);
    EXPECT_EQ(heart().strapState(), StrapState::Lost);
    EXPECT_EQ(toast(), "Heart-rate strap lost: trying to connect it again…");
    EXPECT_TRUE(widget<Node>("heartHUD").shown());
    sim().advance(HeartController::RETRY_DELAY + 0.1);
    EXPECT_EQ(requests(), std::vector<std::string>{"reconnect"});
    heart().sensorEvent(HeartSensorEvent::Failed);
    sim().advance(HeartController::RETRY_DELAY + 0.1);
    EXPECT_EQ(requests().size(), 2u);
    heart().sensorEvent(HeartSensorEvent::Connected);
    EXPECT_EQ(toast(), "Heart-rate strap connected again.");
    EXPECT_EQ(app().timerState(), TimerState::Running);
    sim().advance(2 * HeartController::RETRY_DELAY);
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(HeartControllerTest, AStrapThatNeverComesBackIsGivenUp) {
    launch();
    heart().sensorEvent(HeartSensorEvent::Connected);
    heart().sensorEvent(HeartSensorEvent::Lost);
    for (int i = 0; i < HeartController::MAX_RETRIES; ++i) {
        sim().advance(HeartController::RETRY_DELAY + 0.1);
        heart().sensorEvent(HeartSensorEvent::Failed);
    }
    EXPECT_EQ(static_cast<int>(requests().size()), HeartController::MAX_RETRIES);
    EXPECT_EQ(heart().strapState(), StrapState::None);
    EXPECT_FALSE(widget<Node>("heartHUD").shown());
}

TEST_F(HeartControllerTest, MeasurementsAreDecodedAndATruncatedOneIsLoggedAndIgnored) {
    launch();
    heart().sensorEvent(HeartSensorEvent::Connected);
    const std::vector<std::uint8_t> twoIntervals = {0x10, 60, 0x00, 0x04, 0x00, 0x04};
    for (int i = 0; i < 3; ++i) heart().measurement(twoIntervals);
    EXPECT_FLOAT_EQ(*heart().rhythm().rate(), 60.0f);
    EXPECT_EQ(widget<Label>("heartRateText").text(), "60\u00a0bpm");
    EXPECT_EQ(widget<Node>("heartHUD").accessibleName(), "Heart rate 60 beats per minute");
    heart().measurement(std::vector<std::uint8_t>{0x10, 60, 0x00});
    EXPECT_TRUE(
        log().contains("HeartController: heart-rate measurement ignored: its RR intervals take 1 bytes"));
    EXPECT_EQ(heart().rhythm().intervalsBetween(-1000.0f, 1000.0f), 6);
}

// The breaths are the breather's: with a heart that rises through each inhale and falls
// through each exhale, each breath's swing is the rise, and the trace shows the minute.
TEST_F(HeartControllerTest, SwingsFollowTheBreathersCycles) {
    launch();
    settings().setFrequency(6.0f);
    applySettings();
    heart().sensorEvent(HeartSensorEvent::Connected);
    sim().tap("startBttn");
    const float start = sim().host().clock.time();
    // One beat a second, half-way between whole seconds (away from the breaths' ends):
    // 60 bpm at each breath's start, 72 at its top.
    int beats = 0;
    while (sim().host().clock.time() < start + 45.0f) {
        sim().frame();
        const float since = sim().host().clock.time() - start;
        if (since - 0.5f >= static_cast<float>(beats)) {
            const float phase = (static_cast<float>(beats % 10) + 0.5f) / 10.0f;
            ++beats;
            const float rate = 66.0f - 6.0f * std::cos(2.0f * 3.14159265f * phase);
            heart().intervals(std::vector<float>{60000.0f / rate});
        }
    }
    const auto breaths = heart().rhythm().breathsBetween(start - 1.0f, start + 45.0f);
    ASSERT_EQ(breaths.size(), 4u);
    for (std::size_t i = 0; i < breaths.size(); ++i) {
        EXPECT_NEAR(breaths[i].start, start + 10.0f * static_cast<float>(i), 0.05f) << i;
        ASSERT_TRUE(breaths[i].swing) << i;
        // The beats nearest the top and the bottom are 0.05 of a breath from them.
        EXPECT_NEAR(*breaths[i].swing, 12.0f * std::cos(0.1f * 3.14159265f), 0.05f) << i;
    }
    EXPECT_EQ(widget<Label>("heartSwingText").text(), "Swing 11.4");
    EXPECT_FALSE(widget<Trace>("heartTrace").path().empty());
    // The swing of a breath needs no frame of its own: the loop may still rest between phases.
    EXPECT_FALSE(heart().hasWork());
}

}  // namespace
}  // namespace tobrel::test
