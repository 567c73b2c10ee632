#pragma once

#include "input/swipe_step.hpp"
#include "platform/geometry.hpp"
#include "platform/host.hpp"

namespace tobrel {

class AppControl;

// What the followed finger did in the last frame, as the recogniser weighed it: what the
// display shows while a finger is down.
struct SwipeReading {
    // A finger the recogniser follows: down, and not from the screen's border.
    bool following = false;
    // Its touch began in this frame (a new gesture).
    bool began = false;
    // It moved in this frame.
    bool moved = false;
    // The axis the touch is locked to, else the one it has travelled furthest along.
    SwipeDirection axis = SwipeDirection::Unknown;
    // The travel along `axis` since the step's origin, in screen fractions, up or right
    // positive.
    float travel = 0.0f;
    // How much this frame's speed along `axis` counts (speedToMultiplier): 1 counts fully.
    float weight = 0.0f;
    // The weighted travel as a share of the step distance, at most 1.
    float progress = 0.0f;
    int touches = 0;
    // A step fired in this frame, and whether it changed its setting.
    bool stepped = false;
    bool changed = false;
};

// Turns one- and two-finger drags into steps of the rhythm and the session length.
// Part of the hub: the frame step feeds it while one or two fingers touch the screen.
class SwipeRecognizer {
public:
    SwipeRecognizer(AppControl& app, Host& host) : m_app(app), m_host(host) {}

    // Weighted travel, in screen fractions, that makes one step (the scene chooses it). A
    // brisk flick steps after this travel; a drag at one to two screens a second needs four
    // times more, a slow one twenty times.
    float minSwipeDistance = 0.18f;

    void swipeUpdate();
    Vec2 pixelToRelativePosition(Vec2 pixels) const;
    static float speedToMultiplier(float speed);

    // One one-finger step on `axis` (Vertical: the rate, Horizontal: the length), increasing
    // for up or right, exactly as a swipe makes it; for the keyboard and the mouse wheel.
    // It leaves the current touch's origin, axis lock and border mark as they are.
    void step(SwipeDirection axis, bool increase);

    SwipeDirection direction() const { return m_swipeDir; }
    const SwipeReading& reading() const { return m_reading; }
    bool isSwipeFromScreenBorder() const { return m_isSwipeFromScreenBorder; }

private:
    bool isBorderTouch(Vec2 p) const;
    void reset();
    // Each returns whether the step changed its setting.
    bool verticalStep(int touches, bool up);
    bool horizontalStep(int touches, bool right);
    void read(Vec2 current, float vx, float vy, int touches);
    void completionCheck();

    AppControl& m_app;
    Host& m_host;
    Vec2 m_swipeStartPosition;
    SwipeDirection m_swipeDir = SwipeDirection::Unknown;
    bool m_isSwipeFromScreenBorder = false;
    SwipeReading m_reading;
};

}  // namespace tobrel
