#pragma once

#include <string>

namespace tobrel {

// Shared static helpers.
class Utilities {
public:
    // Exhale share of the breathing cycle at ratio-slider position 0, and per position.
    static constexpr int SLIDER_RATIO_PERCENT_START = 10;
    static constexpr int SLIDER_RATIO_PERCENT_INCREMENT = 5;
    // The exhale share in percent at a ratio-slider position; the inhale share is the rest.
    static constexpr int exhalePercent(int sliderPosition) {
        return sliderPosition * SLIDER_RATIO_PERCENT_INCREMENT + SLIDER_RATIO_PERCENT_START;
    }

    static std::string secondsToMinSecString(float secs);
};

}  // namespace tobrel
