#pragma once

// Web host: vibration.
// Implements Vibration with navigator.vibrate: lengths in milliseconds and patterns (a
// wait first, then on and off alternately); the standard vibration is one pulse of
// STANDARD_VIBRATION_MS. Not implemented: haptic feedback (no browser API: reported as
// unsupported) and repeating patterns (a pattern plays once). Limits: browsers vibrate only
// after the user has touched the page, and most desktop and iPhone browsers not at all.

#include "platform/vibration.hpp"

namespace tobrel::web {

class WebVibration : public Vibration {
public:
    static constexpr int STANDARD_VIBRATION_MS = 400;

    bool hasVibrator() const override;
    void vibrate(long milliseconds) override;
    void vibratePattern(const std::vector<long>& pattern, int repeat) override;
    void standardVibration() override;
    bool hapticSupported() const override { return false; }
    void haptic(HapticType) override {}
};

// navigator.vibrate's form of a pattern that starts with a wait: on and off alternately,
// starting with on (a zero-length pulse stands for the wait).
std::vector<int> browserPattern(const std::vector<long>& pattern);

}  // namespace tobrel::web
