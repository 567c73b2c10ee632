#pragma once

namespace tobrel {

// Breathing mode; the numbers are the stored values.
enum class Mode { Normal = 0, Advanced = 1, Target = 2, Yoga = 3 };

// What stays visible while the interface is dimmed.
enum class SessionUIBehavior { Sphere = 0, SphereTimer = 1, All = 2 };

// Session timer state.
enum class TimerState { Running = 0, Completed = 1, Stopped = 2, Paused = 3 };

const char* modeName(Mode mode);
// The string id of the mode's name ("mode_normal"...).
const char* modeStringId(Mode mode);
const char* sessionUIBehaviorName(SessionUIBehavior behavior);
const char* timerStateName(TimerState state);

}  // namespace tobrel
