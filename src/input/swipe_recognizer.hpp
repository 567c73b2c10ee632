#pragma once

#include "platform/geometry.hpp"
#include "platform/host.hpp"

namespace tobrel {

class AppControl;

enum class SwipeDirection { Unknown = 0, Vertical = 1, Horizontal = 2 };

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
    bool isSwipeFromScreenBorder() const { return m_isSwipeFromScreenBorder; }

private:
    bool isBorderTouch(Vec2 p) const;
    void reset();
    void verticalStep(int touches, bool up);
    void horizontalStep(int touches, bool right);
    void completionCheck();

    AppControl& m_app;
    Host& m_host;
    Vec2 m_swipeStartPosition;
    SwipeDirection m_swipeDir = SwipeDirection::Unknown;
    bool m_isSwipeFromScreenBorder = false;
};

}  // namespace tobrel
