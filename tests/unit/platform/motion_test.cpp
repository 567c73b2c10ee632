/*
 * Checks the curves by themselves and then a motion built on one: a motion maps elapsed share to a
 * position on its course, and the curve maps that position to the way covered between two values.
 */
#include "platform/toolkit/motion.hpp"

#include <gtest/gtest.h>

namespace tobrel {
namespace {

TEST(MotionTest, TheCurvesCoverTheWayFromStartToEnd) {
    struct Case {
        MotionCurve curve;
        float position;
        float covered;
    };
    const Case cases[] = {
        {MotionCurve::Linear, 0.0f, 0.0f},       {MotionCurve::Linear, 0.3f, 0.3f},
        {MotionCurve::Linear, 1.0f, 1.0f},       {MotionCurve::HalfSine, 0.0f, 0.0f},
        {MotionCurve::HalfSine, 0.25f, 0.1464f}, {MotionCurve::HalfSine, 0.5f, 0.5f},
        {MotionCurve::HalfSine, 0.75f, 0.8536f}, {MotionCurve::HalfSine, 1.0f, 1.0f},
        {MotionCurve::OutQuad, 0.0f, 0.0f},      {MotionCurve::OutQuad, 0.5f, 0.75f},
        {MotionCurve::OutQuad, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(motionCurveAt(c.curve, c.position), c.covered, 1e-4f) << c.position;
    }
}

// A motion resumed mid-way keeps the curve's shape: it runs the rest of the course, and
// backwards when it goes from the top down.
TEST(MotionTest, AMotionRunsItsPartOfTheCourseAndHoldsAtItsEnds) {
    // Halfway down a course from 100 to 450, it runs from position 0.5 back to 0 in 2.5 s,
    // starting at clock time 10.
    const Motion down{100.0f, 450.0f, 0.5f, 0.0f, 2.5f, 10.0f, MotionCurve::HalfSine};
    EXPECT_NEAR(down.valueAt(0.0f), 275.0f, 1e-3f);
    // Half the time brings position 0.25, where the curve has covered 0.1464: 100 + 350 * 0.1464
    // is about 151.2.
    EXPECT_NEAR(down.valueAt(0.5f), 100.0f + 350.0f * motionCurveAt(MotionCurve::HalfSine, 0.25f), 1e-3f);
    EXPECT_NEAR(down.valueAt(1.0f), 100.0f, 1e-3f);
    EXPECT_NEAR(down.valueAt(-1.0f), 275.0f, 1e-3f) << "before its start";
    EXPECT_NEAR(down.valueAt(3.0f), 100.0f, 1e-3f) << "after its end";
    EXPECT_FLOAT_EQ(down.endTime(), 12.5f);
}

}  // namespace
}  // namespace tobrel
