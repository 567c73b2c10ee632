#pragma once

#include "engine/modes.hpp"

namespace tobrel {

class UserSettings;

enum class SwipeDirection { Unknown = 0, Vertical = 1, Horizontal = 2 };

// The setting a swipe's step changes.
enum class SwipeTarget { Frequency, TargetFrequency, InhDuration, ExhDuration, Duration, SteadyDuration };

// The setting a step on `axis` with `touches` fingers (1 or 2) changes in `mode`. Two fingers
// up or down outside Advanced mode name the target frequency, which only Target mode has:
// there the step changes nothing.
SwipeTarget swipeTarget(Mode mode, SwipeDirection axis, int touches);

// The setting's value in the record (durations in seconds).
float swipeTargetValue(const UserSettings& settings, SwipeTarget target);

// One step of the record on `axis` (Vertical: up increases, Horizontal: right increases)
// with `touches` fingers, `elapsed` seconds into the session, by the record's step
// operations and the guards of a session's length. Returns whether the setting changed
// (a step at a limit, or beyond what the session allows, changes nothing).
bool makeSwipeStep(UserSettings& settings, SwipeDirection axis, int touches, bool increase, float elapsed);

}  // namespace tobrel
