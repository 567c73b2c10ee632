/*
 * Checks the settings record on its own, without launching the app: its defaults, the checks in
 * its setters, the rounding and stepping of values, and the property table that reads and writes
 * the same fields by name. Setters refuse only impossible values, while the step methods apply the
 * narrower limits, so a record may hold values no step would produce. Steps move first, then round
 * to their grid, then clamp. Table writes end in the same setters, and enumerations pass through
 * the table as names.
 */
#include "engine/user_settings.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/settings_properties.hpp"

namespace tobrel {
namespace {

// Each call gives an independent record with default values, so tests and loop passes share no
// state.
UserSettings record() {
    return UserSettings("Tobrel 3.2");
}

// Later tests lean on these defaults as their starting point, so a changed default also shifts
// expectations further down.
TEST(UserSettings, ANewRecordHoldsTheDefaults) {
    const UserSettings s = record();
    EXPECT_EQ(s.Duration(), 300);
    EXPECT_EQ(s.SteadyDuration(), 60);
    EXPECT_EQ(s.Frequency(), 5.5f);
    EXPECT_EQ(s.TargetFrequency(), 6.0f);
    EXPECT_EQ(s.InhDuration(), 5.0f);
    EXPECT_EQ(s.ExhDuration(), 5.0f);
    EXPECT_EQ(s.InhPauseDuration(), 3.0f);
    EXPECT_EQ(s.ExhPauseDuration(), 3.0f);
    EXPECT_EQ(s.mode(), Mode::Normal);
    EXPECT_EQ(s.RatioSliderPosition(), 8);
    EXPECT_TRUE(s.PlaySounds());
    EXPECT_TRUE(s.DisplayBreather());
    EXPECT_EQ(s.CurrentAudioSet(), 0);
    EXPECT_EQ(s.BreatherColor(), 4);
    EXPECT_EQ(s.BackgroundColor(), 6);
    EXPECT_EQ(s.VersionNumber(), "Tobrel 3.2");
    EXPECT_EQ(s.RunCounter(), 0);
    EXPECT_FALSE(s.PleaseReviewDisplayed());
    EXPECT_FALSE(s.ReviewLater());
    EXPECT_TRUE(s.FirstTargetMode());
    EXPECT_TRUE(s.FirstAdvancedtMode());
    EXPECT_TRUE(s.FirstNightDisplay());
    EXPECT_TRUE(s.PlayEndSessionSound());
    EXPECT_TRUE(s.DisplayBreatherLimits());
    EXPECT_EQ(s.SessionUIDisplay(), SessionUIBehavior::Sphere);
    EXPECT_EQ(s.IPhoneHapticType(), HapticType::None);
    EXPECT_TRUE(s.VibrateGeneral);
    EXPECT_TRUE(s.VibrateEndSession);
    EXPECT_TRUE(s.VibrateEndPhase);
    EXPECT_EQ(s.VibrateDurationEndSession, 300);
    EXPECT_EQ(s.VibrateDurationEndInhale, 100);
    EXPECT_EQ(s.VibrateDurationEndExhale, 200);
    EXPECT_FALSE(s.NightDisplay);
}

// A refused value leaves the field as it was, without an error. The values sit at or just past the
// edge: 0 for durations and frequencies, 17 and -1 around the slider range of 0 to 16.
TEST(UserSettings, SettersKeepTheOldValueForValuesThatCanNeverBeValid) {
    UserSettings s = record();
    s.setDuration(0);
    s.setSteadyDuration(-60);
    s.setFrequency(0.0f);
    s.setTargetFrequency(-1.0f);
    s.setInhDuration(0.0f);
    s.setExhDuration(-0.5f);
    s.setInhPauseDuration(0.0f);
    s.setExhPauseDuration(0.0f);
    s.setRatioSliderPosition(17);
    s.setRatioSliderPosition(-1);
    s.setCurrentAudioSet(-1);
    EXPECT_EQ(s.Duration(), 300);
    EXPECT_EQ(s.SteadyDuration(), 60);
    EXPECT_EQ(s.Frequency(), 5.5f);
    EXPECT_EQ(s.TargetFrequency(), 6.0f);
    EXPECT_EQ(s.InhDuration(), 5.0f);
    EXPECT_EQ(s.ExhDuration(), 5.0f);
    EXPECT_EQ(s.InhPauseDuration(), 3.0f);
    EXPECT_EQ(s.ExhPauseDuration(), 3.0f);
    EXPECT_EQ(s.RatioSliderPosition(), 8);
    EXPECT_EQ(s.CurrentAudioSet(), 0);

    // The setters reject only the impossible: they do not clamp to the step limits.
    s.setFrequency(20.0f);
    s.setRatioSliderPosition(0);
    s.setRatioSliderPosition(16);
    s.setDuration(1);
    // 20 lies above the limit of 15 that the frequency steps keep, and the duration of 1 s is not
    // a whole minute; both are stored as given.
    EXPECT_EQ(s.Frequency(), 20.0f);
    EXPECT_EQ(s.RatioSliderPosition(), 16);
    EXPECT_EQ(s.Duration(), 1);
}

struct RoundingCase {
    float in;
    float quarter;
    float decimal;
};

// The grid steps are 1/4 and 1/10: the value is scaled, rounded to a whole number with ties going
// to the even one, and scaled back. Ties rounded away from zero would turn 5.125 into 5.25 instead
// of 5.0.
TEST(UserSettings, RoundingSendsExactHalvesToTheEvenNeighbour) {
    const std::vector<RoundingCase> cases = {
        {5.375f, 5.5f, 5.4f},     // 21.5 quarters -> 22; 53.75 tenths -> 54
        {5.125f, 5.0f, 5.1f},     // 20.5 quarters -> 20
        {5.625f, 5.5f, 5.6f},     // 22.5 quarters -> 22
        {0.125f, 0.0f, 0.1f},     // 0.5 quarters -> 0
        {0.375f, 0.5f, 0.4f},     // 1.5 quarters -> 2
        {0.25f, 0.25f, 0.2f},     // 2.5 tenths -> 2
        {0.75f, 0.75f, 0.8f},     // 7.5 tenths -> 8
        {-0.125f, 0.0f, -0.1f},   // -0.5 quarters -> 0
        {-0.375f, -0.5f, -0.4f},  // -1.5 quarters -> -2
        {-0.25f, -0.25f, -0.2f},  // -2.5 tenths -> -2
        {5.637f, 5.75f, 5.6f},   {5.1f, 5.0f, 5.1f}, {-5.637f, -5.75f, -5.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Equality treats both zeros alike, so the case of -0.125 passes whether the result is
        // zero or negative zero.
        EXPECT_EQ(UserSettings::roundToQuarter(c.in), c.quarter);
        EXPECT_EQ(UserSettings::roundToDecimal(c.in), c.decimal);
    }
}

struct FrequencyStep {
    float from;
    float up;
    float down;
};

// The step of 0.25 comes before the rounding: 5.375 goes up to 5.625, which is 22.5 quarters and
// rounds to 5.5, and down to 5.125, which rounds to 5.0. Going up clamps only at 15 and going down
// only at 1, so 20 steps down to 19.75 and 0.5 steps up to 0.75.
TEST(UserSettings, FrequencyStepsSnapToTheQuarterGridWithinTheLimits) {
    const std::vector<FrequencyStep> cases = {
        {5.5f, 5.75f, 5.25f}, {15.0f, 15.0f, 14.75f}, {1.0f, 1.25f, 1.0f},    {5.375f, 5.5f, 5.0f},
        {5.625f, 6.0f, 5.5f}, {5.637f, 6.0f, 5.5f},   {20.0f, 15.0f, 19.75f}, {0.5f, 0.75f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // Separate records keep the upward step from changing where the downward one starts.
        UserSettings up = record();
        up.setFrequency(c.from);
        up.incrementFrequency();
        EXPECT_EQ(up.Frequency(), c.up);
        UserSettings down = record();
        down.setFrequency(c.from);
        down.decrementFrequency();
        EXPECT_EQ(down.Frequency(), c.down);

        // The target frequency follows the same grid, in Target mode.
        UserSettings target = record();
        // Needed before the steps, because target steps do nothing in the other modes.
        target.setMode(Mode::Target);
        target.setTargetFrequency(c.from);
        target.incrementTargetFrequency();
        EXPECT_EQ(target.TargetFrequency(), c.up);
        target.setTargetFrequency(c.from);
        target.decrementTargetFrequency();
        EXPECT_EQ(target.TargetFrequency(), c.down);
    }
}

TEST(UserSettings, TargetFrequencyStepsChangeNothingOutsideTargetMode) {
    for (const Mode mode : {Mode::Normal, Mode::Advanced, Mode::Yoga}) {
        UserSettings s = record();
        s.setMode(mode);
        s.incrementTargetFrequency();
        EXPECT_EQ(s.TargetFrequency(), 6.0f);
        s.decrementTargetFrequency();
        EXPECT_EQ(s.TargetFrequency(), 6.0f);
    }
}

// A step adds 60 s and is capped at 3540 s, which is 59 minutes: 3500 would become 3560 and ends
// at the cap.
TEST(UserSettings, DurationIncrementsStopAtFiftyNineMinutes) {
    const std::vector<std::pair<int, int>> cases = {{300, 360}, {3500, 3540}, {3540, 3540}, {60, 120}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        UserSettings s = record();
        s.setDuration(from);
        s.setSteadyDuration(from);
        s.incrementDuration();
        s.incrementSteadyDuration();
        EXPECT_EQ(s.Duration(), to);
        EXPECT_EQ(s.SteadyDuration(), to);
    }
}

// A stored value beyond the step limits: every step ends on a usable value, without
// overflow and without infinity.
TEST(UserSettings, StepsFromValuesAtTheEndOfTheirRangeStayUsable) {
    constexpr int INT_TOP = std::numeric_limits<int>::max();
    constexpr float FLOAT_TOP = std::numeric_limits<float>::max();
    UserSettings s = record();
    s.setMode(Mode::Target);
    s.setDuration(INT_TOP);
    s.setSteadyDuration(INT_TOP);
    // Adding 60 to the largest int would overflow, so the limit has to be applied without forming
    // that sum.
    s.incrementDuration();
    s.incrementSteadyDuration();
    EXPECT_EQ(s.Duration(), 3540);
    EXPECT_EQ(s.SteadyDuration(), 3540);

    s.setDuration(INT_TOP);
    s.setSteadyDuration(INT_TOP);
    s.decrementDuration(0.0f);
    // The downward step does not pull a value under the 59 minute cap; it takes off one minute and
    // no more.
    EXPECT_EQ(s.Duration(), INT_TOP - 60);
    s.setDuration(INT_TOP);
    s.decrementDuration(3e9f);  // no whole minute above the elapsed time fits: the top one is kept
    EXPECT_EQ(s.Duration(), INT_TOP);
    s.setDuration(60);
    // The steady part starts after the 60 s set above, so the elapsed steady time is still about
    // 3e9 s, more than an int can hold. The largest value is kept here too.
    s.decrementSteadyDuration(3e9f);
    EXPECT_EQ(s.SteadyDuration(), INT_TOP);

    // Even 1e38 becomes infinite in a float when it is multiplied by 4 or 10 for rounding, so both
    // values exercise that path.
    for (const float stored : {1e38f, FLOAT_TOP}) {
        SCOPED_TRACE(stored);
        for (auto step : {&UserSettings::decrementFrequency, &UserSettings::decrementTargetFrequency,
                          &UserSettings::decrementInhDuration, &UserSettings::decrementExhDuration}) {
            // All four fields are refilled before every step, since each pass changes one of them
            // and the checks below look at all four.
            s.setFrequency(stored);
            s.setTargetFrequency(stored);
            s.setInhDuration(stored);
            s.setExhDuration(stored);
            (s.*step)();
            for (float v : {s.Frequency(), s.TargetFrequency(), s.InhDuration(), s.ExhDuration()}) {
                EXPECT_TRUE(std::isfinite(v)) << v;
                // Not strictly less: at this size a float cannot represent a difference of 0.25 or
                // 0.1, so the step may leave the value unchanged.
                EXPECT_LE(v, stored);
            }
        }
        s.incrementFrequency();
        s.incrementTargetFrequency();
        s.incrementInhDuration();
        s.incrementExhDuration();
        EXPECT_EQ(s.Frequency(), 15.0f);
        EXPECT_EQ(s.TargetFrequency(), 15.0f);
        EXPECT_EQ(s.InhDuration(), 60.0f);
        EXPECT_EQ(s.ExhDuration(), 60.0f);
    }
}

TEST(UserSettings, SettersRefuseValuesThatAreNoNumber) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    UserSettings s = record();
    // Infinity passes a test for being positive, and every ordered comparison with NaN is false,
    // so a check that only rejects values of zero or below would let both through.
    for (const float v : {INF, NOT_A_NUMBER}) {
        s.setFrequency(v);
        s.setTargetFrequency(v);
        s.setInhDuration(v);
        s.setExhDuration(v);
        s.setInhPauseDuration(v);
        s.setExhPauseDuration(v);
    }
    EXPECT_EQ(s.Frequency(), 5.5f);
    EXPECT_EQ(s.TargetFrequency(), 6.0f);
    EXPECT_EQ(s.InhDuration(), 5.0f);
    EXPECT_EQ(s.ExhDuration(), 5.0f);
    EXPECT_EQ(s.InhPauseDuration(), 3.0f);
    EXPECT_EQ(s.ExhPauseDuration(), 3.0f);
}

struct DurationDecrement {
    int duration;
    float elapsed;
    int result;
};

// A step takes off 60 s but not below 60, then adds minutes until the result lies above the
// elapsed time. With 300 at 300 s, 240 and 300 are both too small, so 360 results: the step can
// lengthen a session. Equality counts as reached, which is why 240.0 gives 300 while 239.9 gives
// 240.
TEST(UserSettings, DurationDecrementNeverReachesTheElapsedTime) {
    const std::vector<DurationDecrement> cases = {
        {300, 0.0f, 240}, {300, 239.9f, 240}, {300, 240.0f, 300}, {300, 250.0f, 300}, {120, 0.0f, 60},
        {90, 0.0f, 60},   {60, 0.0f, 60},     {300, 330.0f, 360}, {300, 300.0f, 360}, {3540, 10.0f, 3480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << " at " << c.elapsed);
        UserSettings s = record();
        s.setDuration(c.duration);
        s.decrementDuration(c.elapsed);
        EXPECT_EQ(s.Duration(), c.result);
    }
}

struct SteadyDecrement {
    int steady;
    float elapsed;
    int result;
};

// The elapsed steady time is the session time minus the duration. For 60 at 400 s it is 100 s: the
// floor of 60 lies below that, so one minute is added and 120 results. For 240 at 480 s it is 180
// s, and 180 is not enough, so 240 stays.
TEST(UserSettings, SteadyDecrementNeverReachesTheElapsedSteadyTime) {
    // With Duration 300: the steady part begins at 300 s of session.
    const std::vector<SteadyDecrement> cases = {
        {60, 0.0f, 60},     {300, 500.0f, 240}, {180, 350.0f, 120}, {60, 400.0f, 120},
        {300, 299.0f, 240}, {300, 300.0f, 240}, {240, 480.0f, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.steady << " at " << c.elapsed);
        UserSettings s = record();
        s.setSteadyDuration(c.steady);
        s.decrementSteadyDuration(c.elapsed);
        EXPECT_EQ(s.SteadyDuration(), c.result);
        // The duration marks where the steady part begins, so a steady step must leave it alone.
        EXPECT_EQ(s.Duration(), 300);
    }
}

struct PhaseStep {
    float from;
    float up;
    float down;
};

// The same order as for frequencies, with tenths: 59.95 goes down to 59.85, which is 598.5 tenths,
// and the tie goes to the even 598, giving 59.8. The limits are 1 and 60 seconds.
TEST(UserSettings, PhaseDurationStepsSnapToTenthsWithinTheLimits) {
    const std::vector<PhaseStep> cases = {
        {5.0f, 5.1f, 4.9f},  {60.0f, 60.0f, 59.9f},  {1.0f, 1.1f, 1.0f},
        {1.05f, 1.2f, 1.0f}, {59.95f, 60.0f, 59.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        UserSettings s = record();
        s.setInhDuration(c.from);
        s.setExhDuration(c.from);
        // The two fields step in opposite directions, then swap, so each is checked both ways and
        // a step that touched the wrong field would show.
        s.incrementInhDuration();
        s.decrementExhDuration();
        EXPECT_EQ(s.InhDuration(), c.up);
        EXPECT_EQ(s.ExhDuration(), c.down);
        s.setInhDuration(c.from);
        s.setExhDuration(c.from);
        s.decrementInhDuration();
        s.incrementExhDuration();
        EXPECT_EQ(s.InhDuration(), c.down);
        EXPECT_EQ(s.ExhDuration(), c.up);
    }
}

// 0.1 has no exact float form, so plain repeated addition can pile up errors. Rounding to tenths
// after each step removes them, which is what lets the exact comparisons hold.
TEST(UserSettings, TenPhaseStepsUpAndDownComeBackExactly) {
    UserSettings s = record();
    for (int i = 0; i < 10; ++i) s.incrementInhDuration();
    EXPECT_EQ(s.InhDuration(), 6.0f);
    for (int i = 0; i < 10; ++i) s.decrementInhDuration();
    EXPECT_EQ(s.InhDuration(), 5.0f);
}

// --- The property table behind the settings file ---

TEST(UserSettings, PropertyTableListsEveryPropertyInDeclarationOrder) {
    // Both the names and their order are compared, so a property that is added, renamed or moved
    // in the table must be changed here too. The names are kept exactly as the table spells them.
    const std::vector<std::string> expected = {
        "Duration",
        "SteadyDuration",
        "Frequency",
        "TargetFrequency",
        "InhDuration",
        "ExhDuration",
        "InhPauseDuration",
        "ExhPauseDuration",
        "mode",
        "RatioSliderPosition",
        "PlaySounds",
        "DisplayBreather",
        "CurrentAudioSet",
        "BreatherColor",
        "BackgroundColor",
        "VersionNumber",
        "RunCounter",
        "PleaseReviewDisplayed",
        "ReviewLater",
        "FirstTargetMode",
        "FirstAdvancedtMode",
        "FirstNightDisplay",
        "PlayEndSessionSound",
        "DisplayBreatherLimits",
        "SessionUIDisplay",
        "IPhoneHapticType",
        "VibrateGeneral",
        "VibrateEndSession",
        "VibrateEndPhase",
        "VibrateDurationEndSession",
        "VibrateDurationEndInhale",
        "VibrateDurationEndExhale",
        "NightDisplay",
        "ShowPhaseWord",
        "GuideWithScreenOff",
    };
    std::vector<std::string> names;
    for (const auto& p : settingProperties()) names.emplace_back(p.name);
    EXPECT_EQ(names, expected);
    // An unknown name gives a null pointer, so a caller must test the result before using it.
    EXPECT_EQ(findSettingProperty("NoSuchProperty"), nullptr);
    ASSERT_NE(findSettingProperty("NightDisplay"), nullptr);
    EXPECT_STREQ(findSettingProperty("NightDisplay")->name, "NightDisplay");
}

// Another valid value of the same kind as `v`.
SettingValue otherValue(const std::string& name, const SettingValue& v) {
    // Enumerations are texts in the table, so each needs the name of a value other than its
    // default. The version is free text.
    static const std::map<std::string, std::string> texts = {{"mode", "Yoga"},
                                                             {"SessionUIDisplay", "All"},
                                                             {"IPhoneHapticType", "Failure"},
                                                             {"VersionNumber", "v9"}};
    // The offset has to keep every int property valid: the slider position goes from 8 to 15,
    // still within its top of 16.
    if (const auto* i = std::get_if<int>(&v)) return *i + 7;
    if (const auto* f = std::get_if<float>(&v)) return *f + 1.5f;
    if (const auto* b = std::get_if<bool>(&v)) return !*b;
    // Throws for a text property without an entry above, so a new one makes the test fail until it
    // is given a value.
    return texts.at(name);
}

TEST(UserSettings, EachPropertyReadsAndWritesItsOwnValueOnly) {
    for (const auto& p : settingProperties()) {
        SCOPED_TRACE(p.name);
        UserSettings s = record();
        const UserSettings defaults = record();
        const SettingValue value = otherValue(p.name, p.get(s));
        // A new value that a setter refused would leave the default in place, and the comparison
        // on the next line would catch it.
        ASSERT_TRUE(p.set(s, value));
        EXPECT_EQ(p.get(s), value);
        for (const auto& q : settingProperties()) {
            // Compares addresses, which relies on both loops walking the same table object.
            if (&q == &p) continue;
            EXPECT_EQ(q.get(s), q.get(defaults)) << "also changed: " << q.name;
        }
    }
}

TEST(UserSettings, PropertyWritesGoThroughTheSettersChecks) {
    UserSettings s = record();
    // The return value reports that the kind of value fits, not that the field changed: 0 is an
    // int, so the write returns true although the setter keeps 300.
    EXPECT_TRUE(findSettingProperty("Duration")->set(s, 0));
    EXPECT_TRUE(findSettingProperty("RatioSliderPosition")->set(s, 17));
    EXPECT_TRUE(findSettingProperty("CurrentAudioSet")->set(s, -1));
    EXPECT_EQ(s.Duration(), 300);
    EXPECT_EQ(s.RatioSliderPosition(), 8);
    EXPECT_EQ(s.CurrentAudioSet(), 0);

    // A value of the wrong kind, or a name that is no value of the enumeration, is refused.
    EXPECT_FALSE(findSettingProperty("Duration")->set(s, 1.5f));
    // Kinds are not converted into each other: an int is refused for a bool, and a mode is
    // accepted by name but not by number.
    EXPECT_FALSE(findSettingProperty("NightDisplay")->set(s, 1));
    EXPECT_FALSE(findSettingProperty("mode")->set(s, std::string("Fast")));
    EXPECT_FALSE(findSettingProperty("mode")->set(s, 2));
    EXPECT_EQ(s.mode(), Mode::Normal);
    EXPECT_TRUE(findSettingProperty("mode")->set(s, std::string("Target")));
    EXPECT_EQ(s.mode(), Mode::Target);
    EXPECT_EQ(findSettingProperty("IPhoneHapticType")->get(s), SettingValue(std::string("None")));
}

}  // namespace
}  // namespace tobrel
