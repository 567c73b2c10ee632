/*
 * Turns the values of three enumerations into fixed texts. The settings table uses modeName and
 * sessionUIBehaviorName in both directions: it writes the text out and later finds the value by
 * comparing against the same function, so changing a text here means that a value stored under the
 * old one is no longer recognised.
 */
#include "engine/modes.hpp"

namespace tobrel {

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Normal:
            return "Normal";
        case Mode::Advanced:
            return "Advanced";
        case Mode::Target:
            return "Target";
        case Mode::Yoga:
            return "Yoga";
    }
    // Reached only by a number outside the enumeration, such as a cast of 4; the empty text keeps
    // the result a valid C string.
    return "";
}

const char* modeStringId(Mode mode) {
    switch (mode) {
        case Mode::Normal:
            return "mode_normal";
        case Mode::Advanced:
            return "mode_advanced";
        case Mode::Target:
            return "mode_target";
        case Mode::Yoga:
            return "mode_yoga";
    }
    return "";
}

const char* sessionUIBehaviorName(SessionUIBehavior behavior) {
    switch (behavior) {
        case SessionUIBehavior::Sphere:
            return "Sphere";
        case SessionUIBehavior::SphereTimer:
            return "SphereTimer";
        case SessionUIBehavior::All:
            return "All";
    }
    return "";
}

const char* timerStateName(TimerState state) {
    switch (state) {
        case TimerState::Running:
            return "Running";
        case TimerState::Completed:
            return "Completed";
        case TimerState::Stopped:
            return "Stopped";
        case TimerState::Paused:
            return "Paused";
    }
    return "";
}

}  // namespace tobrel
