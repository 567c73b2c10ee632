/*
 * Computes a motion's number by mapping progress to a position on the course, then through the
 * curve.
 */
#include "platform/toolkit/motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobrel {

float motionCurveAt(MotionCurve curve, float position) {
    if (curve == MotionCurve::Linear) return position;
    if (curve == MotionCurve::OutQuad) return position * (2.0f - position);
    constexpr float PI = std::numbers::pi_v<float>;
    return (std::sin(PI * position - PI / 2.0f) + 1.0f) / 2.0f;
}

float Motion::valueAt(float progress) const {
    // Progress beyond either end holds that end's number. A course from 1 to 0 runs the curve
    // backwards, from high to low.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float position = fromPosition + (toPosition - fromPosition) * p;
    return low + (high - low) * motionCurveAt(curve, position);
}

}  // namespace tobrel
