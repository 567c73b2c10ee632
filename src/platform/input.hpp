#pragma once

#include "platform/geometry.hpp"

namespace tobrel {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // pixels, x right, y up from the bottom edge
    Vec2 deltaPosition;   // pixels moved since the previous report
    float deltaTime = 0;  // seconds since the previous report of this touch
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    virtual ~Input() = default;
    virtual int touchCount() const = 0;
    // Touch i of this frame, 0 <= i < touchCount().
    virtual Touch touch(int i) const = 0;
    // The primary pointer button went down in this frame.
    virtual bool primaryButtonDown() const = 0;
};

}  // namespace tobrel
