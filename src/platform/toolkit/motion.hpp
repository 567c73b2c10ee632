#pragma once

namespace tobrel {

// The shape of a motion: the fraction of the way covered at each point of its course.
enum class MotionCurve {
    Linear,
    // Slow at both ends, fastest half-way: half a turn of a sine.
    HalfSine,
    // Fast at the start, gentle at the end: the tweens' default easing (`Ease::OutQuad`).
    OutQuad,
};

// The fraction of the way covered at `position` (0 to 1) along `curve`.
float motionCurveAt(MotionCurve curve, float position);

// How a widget's number moves on from `startTime` (the clock's, in seconds) while no frame of
// the core runs: the course goes from `fromPosition` to `toPosition` at a steady pace over
// `seconds`, and the number is `low + (high - low) * curve(position)`. A host that skips frames
// shows the motion meanwhile; the core's frames set the same numbers when they run.
struct Motion {
    float low = 0.0f;
    float high = 1.0f;
    float fromPosition = 0.0f;
    float toPosition = 1.0f;
    float seconds = 0.0f;
    float startTime = 0.0f;
    MotionCurve curve = MotionCurve::Linear;

    // The number at `progress` of the way through the motion (0 at its start, 1 at its end).
    float valueAt(float progress) const;
    float endTime() const { return startTime + seconds; }
    bool operator==(const Motion&) const = default;
};

}  // namespace tobrel
