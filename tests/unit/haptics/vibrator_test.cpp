/*
 * Drives the vibrator in a simulated app and compares the cues the simulated host records with
 * those expected for the platform, the vibrator and the settings. The first tests call the
 * vibrator directly; the last two run a breathing session and let its phases and its end give the
 * cues. start() has to come first, as the other helpers read the app it launched.
 */
#include "haptics/vibrator.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/singleton.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class VibratorTest : public SimFixture {
protected:
    void start(PlatformKind platform, bool vibrator) {
        sim::SimOptions o = options();
        o.platform = platform;
        o.vibrator = vibrator;
        launch(o);
    }
    // Looked up through the current scene at every call, so after another start() a test gets the
    // new launch's vibrator.
    Vibrator& vibrator() { return *Singleton<Vibrator>::instance(sim().scene().context()); }
    const std::vector<sim::VibrationRecord>& cues() { return sim().host().vibration.records(); }
    std::vector<std::string> kinds() {
        std::vector<std::string> k;
        for (const auto& c : cues()) k.push_back(c.kind);
        return k;
    }
};

TEST_F(VibratorTest, AnAndroidPhoneWithAVibratorTakesTheLength) {
    start(PlatformKind::Android, true);
    // A haptic kind is set as well, to show that a usable length takes precedence over it.
    settings().setIPhoneHapticType(HapticType::ImpactHeavy);
    EXPECT_TRUE(vibrator().platformSupportsVibrationDuration());
    vibrator().vibrate(100);
    ASSERT_EQ(cues().size(), 1u);
    EXPECT_EQ(cues()[0].kind, "vibrate");
    EXPECT_EQ(cues()[0].milliseconds, 100);
}

TEST_F(VibratorTest, WithoutLengthsTheCueFollowsTheVibrationType) {
    struct Case {
        PlatformKind platform;
        bool hasVibrator;
        IOSVibrationType type;
        HapticType haptic;
        std::vector<std::string> expected;
    } cases[] = {
        {PlatformKind::IPhone, false, IOSVibrationType::Haptic, HapticType::ImpactHeavy, {"haptic"}},
        {PlatformKind::IPhone, false, IOSVibrationType::Haptic, HapticType::None, {"standard"}},
        {PlatformKind::IPhone, false, IOSVibrationType::Standard, HapticType::ImpactHeavy, {"standard"}},
        {PlatformKind::IPhone, false, IOSVibrationType::None, HapticType::Success, {}},
        // An Android phone without a vibrator takes the same path.
        {PlatformKind::Android, false, IOSVibrationType::Standard, HapticType::None, {"standard"}},
    };
    for (const Case& c : cases) {
        start(c.platform, c.hasVibrator);
        // Set after start(), which launches a new app for the case. A haptic cue needs the Haptic
        // type and a kind other than None; with kind None the standard cue is given, and with type
        // None no cue at all.
        vibrator().iOSVibrationType = c.type;
        settings().setIPhoneHapticType(c.haptic);
        EXPECT_FALSE(vibrator().platformSupportsVibrationDuration());
        vibrator().vibrate(100);
        EXPECT_EQ(kinds(), c.expected);
        if (!cues().empty() && c.expected[0] == "haptic") {
            EXPECT_EQ(cues()[0].haptic, c.haptic);
        }
    }
}

TEST_F(VibratorTest, TheAndroidEndOfSessionIsAWaitThenThreePulses) {
    for (const bool hasVibrator : {true, false}) {
        start(PlatformKind::Android, hasVibrator);
        vibrator().vibrateEndSession(300);
        ASSERT_EQ(cues().size(), 1u);
        EXPECT_EQ(cues()[0].kind, "pattern");
        // Six entries of 300 ms, which Android reads as wait and pulse in turn: 1.8 s in one
        // recorded cue. The round brackets matter, since braces would make a vector of the two
        // values 6 and 300.
        EXPECT_EQ(cues()[0].pattern, (std::vector<long>(6, 300)));
    }
}

TEST_F(VibratorTest, TheIPhoneEndOfSessionIsThreeCuesThreeQuartersOfASecondApart) {
    start(PlatformKind::IPhone, false);
    vibrator().iOSVibrationType = IOSVibrationType::Standard;
    for (int session = 0; session < 2; ++session) {
        const float begin = sim().host().clock.time();
        vibrator().vibrateEndSession(300);
        // Three seconds outlast the last cue, due at 1.5 s. Records pile up over both sessions, so
        // the second is read from index 3.
        sim().advance(3.0);
        ASSERT_EQ(cues().size(), std::size_t(3 * (session + 1)));
        for (int i = 0; i < 3; ++i) {
            const auto& cue = cues()[std::size_t(3 * session + i)];
            EXPECT_EQ(cue.kind, "standard");
            EXPECT_NEAR(cue.time - begin, 0.75f * float(i), 1.5f / 60.0f);
        }
    }
}

TEST_F(VibratorTest, TheBreatherCuesTheEndOfEachPhase) {
    start(PlatformKind::Android, true);
    ASSERT_TRUE(sim().tap("startBttn"));
    framesUntil([&] { return breather().PhaseCounter() >= 2; });
    ASSERT_EQ(cues().size(), 2u);
    EXPECT_EQ(cues()[0].milliseconds, 100);  // the end of an inhalation
    EXPECT_EQ(cues()[1].milliseconds, 200);  // the end of an exhalation
    // At 5.5 breaths a minute a breath takes 10.9 s, and the inhalation is its first half, 5.45 s.
    EXPECT_NEAR(cues()[0].time, 60.0f / 5.5f / 2.0f, 2.0f / 60.0f);
}

TEST_F(VibratorTest, PhaseAndEndCuesFollowTheirSwitches) {
    struct Case {
        bool general, endPhase, endSession;
        std::vector<std::string> expected;
    } cases[] = {
        {true, true, true, {"vibrate", "vibrate", "pattern"}},
        {true, false, true, {"pattern"}},
        {true, true, false, {"vibrate", "vibrate"}},
        {false, true, true, {}},
    };
    for (const Case& c : cases) {
        start(PlatformKind::Android, true);
        settings().VibrateGeneral = c.general;
        settings().VibrateEndPhase = c.endPhase;
        settings().VibrateEndSession = c.endSession;
        // In 12 s two phases end, at about 5.45 and 10.9 s; the third would end at 16.4 s. Hence
        // two phase cues, then the pattern when the session completes.
        settings().setDuration(12);
        applySettings();
        ASSERT_TRUE(sim().tap("startBttn"));
        sim().advance(13.0);
        ASSERT_EQ(app().timerState(), TimerState::Completed);
        EXPECT_EQ(kinds(), c.expected);
        if (!cues().empty() && cues().back().kind == "pattern") {
            EXPECT_EQ(cues().back().pattern, std::vector<long>(6, settings().VibrateDurationEndSession));
        }
    }
}

}  // namespace
}  // namespace tobrel::test
