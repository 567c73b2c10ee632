#pragma once

#include "platform/geometry.hpp"

namespace tobrel {

enum class SleepTimeout { NeverSleep, SystemSetting };

class Screen {
public:
    virtual ~Screen() = default;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;  // pixels
    // The part of the screen where content is fully visible, in pixels.
    virtual Rect safeArea() const = 0;
    virtual void setSleepTimeout(SleepTimeout timeout) = 0;
    // The user asked the system for less motion: animations jump to their end.
    virtual bool reducedMotion() const { return false; }
};

}  // namespace tobrel
