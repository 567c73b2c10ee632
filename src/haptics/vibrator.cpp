/*
 * Gives a cue as a timed vibration on an Android phone with a vibrator, and by iOSVibrationType
 * everywhere else. The iPhone end-of-session sequence is a chain of delayed calls: each gives one
 * cue through vibrate() and schedules the next, with iPhoneEndSessionVibrationCounter ending the
 * chain.
 */
#include "haptics/vibrator.hpp"

#include <vector>

#include "engine/app_control.hpp"
#include "platform/singleton.hpp"

namespace tobrel {

void Vibrator::onDestroy() {
    // The sequence's pending call captures this, so it must not outlive the component.
    context().delayedCalls.cancelAll(this);
    Singleton<Vibrator>::forget(context());
}

bool Vibrator::platformSupportsVibrationDuration() const {
    const Host& host = context().host;
    return host.system.platform() == PlatformKind::Android && host.vibration.hasVibrator();
}

void Vibrator::vibrate(int duration) {
    Vibration& vibration = context().host.vibration;
    if (platformSupportsVibrationDuration()) {
        vibration.vibrate(duration);
        return;
    }
    switch (iOSVibrationType) {
        case IOSVibrationType::Standard:
            vibration.standardVibration();
            break;
        case IOSVibrationType::Haptic: {
            AppControl* app = Singleton<AppControl>::instance(context());
            // Without an AppControl or its settings the kind is None, so the standard vibration is
            // given instead.
            const HapticType kind = app != nullptr && app->hasUserSettings()
                                        ? app->userSettings().IPhoneHapticType()
                                        : HapticType::None;
            if (kind != HapticType::None) {
                vibration.haptic(kind);
            } else {
                vibration.standardVibration();
            }
            break;
        }
        case IOSVibrationType::None:
            break;
    }
}

void Vibrator::vibrateEndSession(std::int64_t duration) {
    Host& host = context().host;
    if (host.system.platform() == PlatformKind::Android) {
        // A duration of 400 gives 400 ms off and 400 ms on, three times over; -1 means no repeat.
        host.vibration.vibratePattern(std::vector<long>(6, static_cast<long>(duration)), -1);
        return;
    }
    // The iPhone has no pattern: a short sequence of cues stands for it, started afresh
    // at each session end.
    if (host.system.platform() == PlatformKind::IPhone) {
        // A chain still pending would otherwise run beside the new one and use up its count.
        context().delayedCalls.cancel(this, "vibrateEndSessioniPhone");
        iPhoneEndSessionVibrationCounter = 0;
        vibrateEndSessioniPhone();
    }
}

void Vibrator::vibrateEndSessioniPhone() {
    ++iPhoneEndSessionVibrationCounter;
    // With a maximum of 3, cues come at about 0, 0.75 and 1.5 s; the fourth call only ends the
    // chain.
    if (iPhoneEndSessionVibrationCounter > iPhoneMaxEndSessionVibrations) return;
    vibrate(0);
    context().delayedCalls.invoke(this, "vibrateEndSessioniPhone", IPHONE_END_SESSION_INTERVAL,
                                  [this] { vibrateEndSessioniPhone(); });
}

}  // namespace tobrel
