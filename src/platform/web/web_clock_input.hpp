#pragma once

// Web host: the frame clock and the touch list.
// Implements Clock from the page's animation frames (performance.now(), in milliseconds)
// and Input from pointer events: one report per finger and frame, positions in device
// pixels with y up from the bottom edge, the movement since the finger's previous report and
// the real time between the two positions (the events' own times), as the simulated host
// reports a drag. A Shift-drag with the mouse is two fingers moving together, a small step
// apart. Only pointers that start off the controls count as touches (the page decides which).
// The first finger of the list is the one that went down first; a finger that becomes the
// first while it moves (the one before it lifted) begins anew there, so that a gesture never
// measures from where another finger was.
// Not implemented: more than two fingers per pointer, pressure, radius. Limits: the first
// frame, and the first after the loop slept at rest with nothing counting time, follow a
// nominal frame of 1/60 s; a frame after a hidden page has a long frame time, not clamped.

#include <cstddef>
#include <map>
#include <vector>

#include "platform/clock.hpp"
#include "platform/input.hpp"

namespace tobrel::web {

class WebClock : public Clock {
public:
    float time() const override { return m_time; }
    float frameTime() const override { return m_frameTime; }
    long frameCount() const override { return m_frameCount; }
    // Starts the frame of the animation frame at `nowMilliseconds`; `afterRest` when the loop
    // slept since the previous frame and its frames changed nothing.
    void beginFrame(double nowMilliseconds, bool afterRest = false);
    // The page's time (performance.now()) of the clock's `time`, and of the previous frame.
    double millisecondsAt(float time) const {
        return m_startMilliseconds + static_cast<double>(time) * 1000.0;
    }
    double previousMilliseconds() const { return m_previousMilliseconds; }

private:
    bool m_started = false;
    double m_startMilliseconds = 0.0;
    double m_previousMilliseconds = 0.0;
    float m_time = 0.0f;
    float m_frameTime = 0.0f;
    long m_frameCount = 0;
};

class WebInput : public Input {
public:
    int touchCount() const override { return static_cast<int>(m_touches.size()); }
    Touch touch(int i) const override { return m_touches.at(static_cast<std::size_t>(i)); }
    bool primaryButtonDown() const override { return m_primaryDown; }
    // Takes the pointers reported since the last frame.
    void beginFrame(float screenWidth, float screenHeight);
    // A frame the loop skipped at rest, run later: it had no input (the pointers reported
    // meanwhile are the next frame's).
    void beginFrameWithoutInput() {
        m_touches.clear();
        m_primaryDown = false;
    }

private:
    struct LastReport {
        Vec2 position;
        double milliseconds = 0.0;
    };
    void report(int fingerId, Vec2 position, TouchPhase phase, double milliseconds);

    std::vector<Touch> m_touches;
    std::map<int, LastReport> m_last;
    int m_firstFinger = -1;
    bool m_primaryDown = false;
};

}  // namespace tobrel::web
