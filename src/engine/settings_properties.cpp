/*
 * Gives access to the user's settings by name, through a constant table that pairs each name with
 * a getter and a setter. Values travel as a SettingValue variant, and enumerations travel as their
 * names, not their numbers. A caller finds an entry with findSettingProperty or walks them all
 * with settingProperties, then applies its functions to a UserSettings it supplies. A setter
 * returns false and changes nothing when the value has the wrong type or an unknown name; the
 * table itself holds no setting values.
 */
#include "engine/settings_properties.hpp"

#include <array>
#include <cstring>

namespace tobrel {

// These names are also what the IPhoneHapticType entry reads back through enumFromName, so
// changing one makes values saved under the old name unreadable.
const char* hapticTypeName(HapticType t) {
    switch (t) {
        case HapticType::SelectionChange:
            return "SelectionChange";
        case HapticType::ImpactLight:
            return "ImpactLight";
        case HapticType::ImpactMedium:
            return "ImpactMedium";
        case HapticType::ImpactHeavy:
            return "ImpactHeavy";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::None:
            return "None";
    }
    // Reached only by a value that matches none of the cases, such as a number cast to the type.
    return "";
}

namespace {

// Looks a value name up among the enumeration's values.
template <class E, int N>
bool enumFromName(const SettingValue& v, const char* (*nameOf)(E), E& out) {
    // A value that holds anything but text is refused here; a number is not taken as an
    // enumerator's index.
    const auto* s = std::get_if<std::string>(&v);
    if (s == nullptr) return false;
    // Tries the values 0 to N - 1, so the enumerators must be numbered from 0 without gaps and N
    // must grow with them. With N = 4 for Mode, a fifth mode numbered 4 could be written out by
    // name but never read back.
    for (int i = 0; i < N; ++i) {
        // The match is exact, including case: "warning" does not find HapticType::Warning. out is
        // written only on a match.
        if (*s == nameOf(static_cast<E>(i))) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// Yields null unless the variant holds exactly T. Nothing is converted, so an int offered to a
// float property is refused, even a whole number such as 6.
template <class T>
const T* as(const SettingValue& v) {
    return std::get_if<T>(&v);
}

// Builds the entry from one accessor name: INT_PROP(Duration) gives the key "Duration", reads
// s.Duration() and writes through s.setDuration(). Renaming an accessor therefore renames the key
// too. The setter reports whether the type matched, not whether the number was in range.
#define INT_PROP(NAME)                                                              \
    SettingProperty {                                                               \
#NAME, [](const UserSettings& s) -> SettingValue { return s.NAME(); },            \
            [](UserSettings& s, const SettingValue& v) {                                  \
                const int* p = as<int>(v);                                                \
                if (p) s.set##NAME(*p);                                                   \
                return p != nullptr;                                                      \
            } \
    }
// Same scheme for floats; the stored alternative must be float itself, not int or double.
#define FLOAT_PROP(NAME)                                                            \
    SettingProperty {                                                               \
#NAME, [](const UserSettings& s) -> SettingValue { return s.NAME(); },            \
            [](UserSettings& s, const SettingValue& v) {                                  \
                const float* p = as<float>(v);                                            \
                if (p) s.set##NAME(*p);                                                   \
                return p != nullptr;                                                      \
            } \
    }
// Same scheme for flags; 0 or 1 held as an int is refused.
#define BOOL_PROP(NAME)                                                             \
    SettingProperty {                                                               \
#NAME, [](const UserSettings& s) -> SettingValue { return s.NAME(); },            \
            [](UserSettings& s, const SettingValue& v) {                                  \
                const bool* p = as<bool>(v);                                              \
                if (p) s.set##NAME(*p);                                                   \
                return p != nullptr;                                                      \
            } \
    }
// For settings that are plain data members: the value is assigned directly and no setter function
// runs, so any rule about its range has to be kept elsewhere.
#define INT_FIELD(NAME)                                                             \
    SettingProperty {                                                               \
#NAME, [](const UserSettings& s) -> SettingValue { return s.NAME; },              \
            [](UserSettings& s, const SettingValue& v) {                                  \
                const int* p = as<int>(v);                                                \
                if (p) s.NAME = *p;                                                       \
                return p != nullptr;                                                      \
            } \
    }
// The flag counterpart of INT_FIELD, likewise assigning without a setter.
#define BOOL_FIELD(NAME)                                                            \
    SettingProperty {                                                               \
#NAME, [](const UserSettings& s) -> SettingValue { return s.NAME; },              \
            [](UserSettings& s, const SettingValue& v) {                                  \
                const bool* p = as<bool>(v);                                              \
                if (p) s.NAME = *p;                                                       \
                return p != nullptr;                                                      \
            } \
    }

// The size must be kept in step with the list: an extra entry fails to compile, while a missing
// one leaves a last element that the list did not fill. Keys must stay unique, because
// findSettingProperty stops at the first match.
const std::array<SettingProperty, 35> PROPERTIES = {
    INT_PROP(Duration),
    INT_PROP(SteadyDuration),
    FLOAT_PROP(Frequency),
    FLOAT_PROP(TargetFrequency),
    FLOAT_PROP(InhDuration),
    FLOAT_PROP(ExhDuration),
    FLOAT_PROP(InhPauseDuration),
    FLOAT_PROP(ExhPauseDuration),
    SettingProperty{"mode",
                    [](const UserSettings& s) -> SettingValue { return std::string(modeName(s.mode())); },
                    [](UserSettings& s, const SettingValue& v) {
                        // m is only a placeholder until a name matches; on failure the function
                        // returns before setMode, and the current mode stays.
                        Mode m{};
                        if (!enumFromName<Mode, 4>(v, modeName, m)) return false;
                        s.setMode(m);
                        return true;
                    }},
    INT_PROP(RatioSliderPosition),
    BOOL_PROP(PlaySounds),
    BOOL_PROP(DisplayBreather),
    INT_PROP(CurrentAudioSet),
    INT_PROP(BreatherColor),
    INT_PROP(BackgroundColor),
    SettingProperty{"VersionNumber", [](const UserSettings& s) -> SettingValue { return s.VersionNumber(); },
                    [](UserSettings& s, const SettingValue& v) {
                        // Written out by hand because the macros cover only int, float and bool.
                        const auto* p = as<std::string>(v);
                        if (p) s.setVersionNumber(*p);
                        return p != nullptr;
                    }},
    INT_PROP(RunCounter),
    BOOL_PROP(PleaseReviewDisplayed),
    BOOL_PROP(ReviewLater),
    BOOL_PROP(FirstTargetMode),
    BOOL_PROP(FirstAdvancedtMode),
    BOOL_PROP(FirstNightDisplay),
    BOOL_PROP(PlayEndSessionSound),
    BOOL_PROP(DisplayBreatherLimits),
    SettingProperty{"SessionUIDisplay",
                    [](const UserSettings& s) -> SettingValue {
                        // Made a std::string explicitly so that the variant holds text, the
                        // alternative enumFromName looks for.
                        return std::string(sessionUIBehaviorName(s.SessionUIDisplay()));
                    },
                    [](UserSettings& s, const SettingValue& v) {
                        SessionUIBehavior b{};
                        // The count must match the three values of SessionUIBehavior, numbered 0
                        // to 2.
                        if (!enumFromName<SessionUIBehavior, 3>(v, sessionUIBehaviorName, b)) return false;
                        s.setSessionUIDisplay(b);
                        return true;
                    }},
    SettingProperty{"IPhoneHapticType",
                    [](const UserSettings& s) -> SettingValue {
                        return std::string(hapticTypeName(s.IPhoneHapticType()));
                    },
                    [](UserSettings& s, const SettingValue& v) {
                        HapticType t{};
                        // Eight is the number of names hapticTypeName knows; a new haptic type
                        // needs both a case there and a higher count here.
                        if (!enumFromName<HapticType, 8>(v, hapticTypeName, t)) return false;
                        s.setIPhoneHapticType(t);
                        return true;
                    }},
    BOOL_FIELD(VibrateGeneral),
    BOOL_FIELD(VibrateEndSession),
    BOOL_FIELD(VibrateEndPhase),
    INT_FIELD(VibrateDurationEndSession),
    INT_FIELD(VibrateDurationEndInhale),
    INT_FIELD(VibrateDurationEndExhale),
    BOOL_FIELD(NightDisplay),
    BOOL_PROP(ShowPhaseWord),
    BOOL_PROP(GuideWithScreenOff),
};

}  // namespace

// The span views the static table without copying it, in the order listed above, and can be kept
// for as long as the program runs.
std::span<const SettingProperty> settingProperties() {
    return PROPERTIES;
}

// Searches from the front, with case counting: "mode" is found, "Mode" gives null. Callers must
// check for null before using the result, which points into the table and is not theirs to delete.
const SettingProperty* findSettingProperty(const std::string& name) {
    for (const auto& p : PROPERTIES) {
        if (name == p.name) return &p;
    }
    return nullptr;
}

}  // namespace tobrel
