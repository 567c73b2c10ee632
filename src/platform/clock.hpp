#pragma once

namespace tobrel {

// The host's frame clock: constant within one frame.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the application started, as of the start of this frame.
    virtual float time() const = 0;
    // Duration of the previous frame, in seconds.
    virtual float frameTime() const = 0;
    // Frames since the application started.
    virtual long frameCount() const = 0;
};

}  // namespace tobrel
