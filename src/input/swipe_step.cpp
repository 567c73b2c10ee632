/*
 * Decides which setting a swipe changes and makes the step on a settings record. makeSwipeStep
 * picks the target from mode, axis and finger count, then compares the target's value before and
 * after the step to tell whether anything changed. It touches nothing but the record it is given,
 * so it can run on the live settings or on a copy made for a preview.
 */
#include "input/swipe_step.hpp"

#include "engine/user_settings.hpp"

namespace tobrel {

SwipeTarget swipeTarget(Mode mode, SwipeDirection axis, int touches) {
    // Any count other than two is treated as one finger.
    const bool two = touches == 2;
    if (axis == SwipeDirection::Vertical) {
        if (mode == Mode::Advanced) return two ? SwipeTarget::ExhDuration : SwipeTarget::InhDuration;
        return two ? SwipeTarget::TargetFrequency : SwipeTarget::Frequency;
    }
    // Only Target mode has a two-finger horizontal setting; in the other modes two fingers change
    // Duration, as one does.
    return two && mode == Mode::Target ? SwipeTarget::SteadyDuration : SwipeTarget::Duration;
}

float swipeTargetValue(const UserSettings& s, SwipeTarget target) {
    switch (target) {
        case SwipeTarget::Frequency:
            return s.Frequency();
        case SwipeTarget::TargetFrequency:
            return s.TargetFrequency();
        case SwipeTarget::InhDuration:
            return s.InhDuration();
        case SwipeTarget::ExhDuration:
            return s.ExhDuration();
        case SwipeTarget::Duration:
            return static_cast<float>(s.Duration());
        case SwipeTarget::SteadyDuration:
            return static_cast<float>(s.SteadyDuration());
    }
    return 0.0f;
}

namespace {

void step(UserSettings& s, SwipeTarget target, bool increase, float elapsed) {
    const bool targetMode = s.mode() == Mode::Target;
    switch (target) {
        case SwipeTarget::Frequency:
            increase ? s.incrementFrequency() : s.decrementFrequency();
            break;
        case SwipeTarget::TargetFrequency:
            increase ? s.incrementTargetFrequency() : s.decrementTargetFrequency();
            break;
        case SwipeTarget::InhDuration:
            increase ? s.incrementInhDuration() : s.decrementInhDuration();
            break;
        case SwipeTarget::ExhDuration:
            increase ? s.incrementExhDuration() : s.decrementExhDuration();
            break;
        case SwipeTarget::SteadyDuration:
            // Only the decrease takes the elapsed time.
            increase ? s.incrementSteadyDuration() : s.decrementSteadyDuration(elapsed);
            break;
        case SwipeTarget::Duration:
            // In Target mode the ramp cannot be lengthened once it is over, but is shortened
            // to the first length beyond the elapsed time; elsewhere the reverse.
            if (increase) {
                // With 300 s elapsed of a 300 s Duration, Target mode refuses the increase but
                // still passes on the decrease; the other modes do the opposite.
                if (!targetMode || elapsed < static_cast<float>(s.Duration())) s.incrementDuration();
            } else if (targetMode || elapsed < static_cast<float>(s.Duration())) {
                s.decrementDuration(elapsed);
            }
            break;
    }
}

}  // namespace

bool makeSwipeStep(UserSettings& s, SwipeDirection axis, int touches, bool increase, float elapsed) {
    const SwipeTarget target = swipeTarget(s.mode(), axis, touches);
    const float before = swipeTargetValue(s, target);
    step(s, target, increase, elapsed);
    // Exact comparison is right here: a setting left alone reads back as the same float.
    return swipeTargetValue(s, target) != before;
}

}  // namespace tobrel
