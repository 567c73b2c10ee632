#pragma once

#include <vector>

namespace tobrel {

// Kind of haptic feedback for vibration cues where no vibration length is
// supported; the numbers are the stored values.
enum class HapticType {
    SelectionChange = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
    None = 7,
};

class Vibration {
public:
    virtual ~Vibration() = default;
    virtual bool hasVibrator() const = 0;
    virtual void vibrate(long milliseconds) = 0;
    // First value: wait before the first pulse, then on and off alternately.
    // repeat -1: play once.
    virtual void vibratePattern(const std::vector<long>& pattern, int repeat) = 0;
    virtual void standardVibration() = 0;
    virtual bool hapticSupported() const = 0;
    virtual void haptic(HapticType kind) = 0;
};

}  // namespace tobrel
