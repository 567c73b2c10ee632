#pragma once

#include <cstdint>

#include "platform/component.hpp"

namespace tobrel {

// The way cues are given where no vibration length is supported; the numbers are stored values.
enum class IOSVibrationType : std::int32_t {
    None = 0,
    Standard = 1,
    Haptic = 2,
};

// Turns a vibration request into what the phone supports: a length in milliseconds or a
// pattern where the phone has a vibrator and takes lengths, else the system's standard
// vibration or a haptic feedback. Whether a cue is wanted is the callers' decision.
class Vibrator : public Component {
public:
    static constexpr const char* TYPE_NAME = "Vibrator";
    // Pause between the cues of the iPhone end-of-session sequence.
    static constexpr float IPHONE_END_SESSION_INTERVAL = 0.75f;

    using Component::Component;

    int iPhoneMaxEndSessionVibrations = 3;
    IOSVibrationType iOSVibrationType = IOSVibrationType::None;
    int iPhoneEndSessionVibrationCounter = 0;

    void onDestroy() override;

    bool platformSupportsVibrationDuration() const;
    void vibrate(int duration);
    // On Android: a wait of `duration`, then three pulses of `duration` apart by `duration`.
    // Where no lengths are supported: the iPhone sequence of cues.
    void vibrateEndSession(std::int64_t duration);

private:
    void vibrateEndSessioniPhone();
};

}  // namespace tobrel
