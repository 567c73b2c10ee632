/*
 * Turns the first finger's frame-by-frame movement into steps of the user settings. swipeUpdate
 * measures the travel from a stored origin, scales it by the current frame's speed and, once it
 * passes minSwipeDistance, calls verticalStep or horizontalStep, which change the record through
 * makeSwipeStep. The origin, axis lock and border mark last from one touch's beginning to its end,
 * and reset clears them together. Each frame also leaves a SwipeReading for the display to follow.
 * The step method reaches the same two step methods without a touch, so it leaves that state
 * alone.
 */
#include "input/swipe_recognizer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app_control.hpp"
#include "text/announcer.hpp"
#include "ui/start_button_controller.hpp"

namespace tobrel {

Vec2 SwipeRecognizer::pixelToRelativePosition(Vec2 pixels) const {
    return {pixels.x / static_cast<float>(m_host.screen.width()),
            pixels.y / static_cast<float>(m_host.screen.height())};
}

// Speeds are in screens per second, and a bound belongs to the faster band: exactly 1.0 gives
// 0.25. With minSwipeDistance at 0.18, that weight asks for a travel of more than 0.72 of the
// screen.
float SwipeRecognizer::speedToMultiplier(float speed) {
    if (speed < 1.0f) return 0.05f;
    if (speed < 2.0f) return 0.25f;
    return 1.0f;
}

// Works in pixels with y growing upwards, so the top band is the widest: on a 1000 by 2000 screen
// a touch counts as border below x 25, above x 975, below y 50 or above y 1800.
bool SwipeRecognizer::isBorderTouch(Vec2 p) const {
    const double w = m_host.screen.width();
    const double h = m_host.screen.height();
    const double x = p.x;
    const double y = p.y;
    return x < 0.025 * w || x > 0.975 * w || y < 0.025 * h || y > 0.9 * h;
}

void SwipeRecognizer::reset() {
    m_swipeStartPosition = {0.0f, 0.0f};
    m_swipeDir = SwipeDirection::Unknown;
    m_isSwipeFromScreenBorder = false;
}

void SwipeRecognizer::swipeUpdate() {
    const Touch t = m_host.input.touch(0);
    const Vec2 m = pixelToRelativePosition(t.deltaPosition);
    float vy = 0.0f;
    float vx = 0.0f;
    // A frame without elapsed time has no speed; it keeps 0 and so gets the lowest weight instead
    // of dividing by zero.
    if (t.deltaTime != 0.0f) {
        vy = std::fabs(m.y / t.deltaTime);
        vx = std::fabs(m.x / t.deltaTime);
    }
    const int touches = m_host.input.touchCount();
    switch (t.phase) {
        // A touch the system takes over (an edge gesture, the notification shade) ends like
        // any other: what it locked or marked must not hold for the next one.
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            reset();
            m_reading = {};
            return;
        // A new touch starts afresh, even when the last one never told its end.
        case TouchPhase::Began:
            reset();
            m_reading = {};
            m_reading.began = true;
            if (isBorderTouch(t.position)) {
                // The mark holds for the whole touch, so a finger that slides inwards from the
                // border still makes no step.
                m_isSwipeFromScreenBorder = true;
            } else {
                m_swipeStartPosition = pixelToRelativePosition(t.position);
                m_reading.following = true;
                m_reading.touches = touches;
            }
            return;
        // Only the per-frame flags are cleared. Axis, travel and progress keep their last values,
        // so a finger that pauses does not lose its preview.
        case TouchPhase::Stationary:
            m_reading.began = false;
            m_reading.moved = false;
            m_reading.stepped = false;
            return;
        case TouchPhase::Moved:
            break;
    }
    if (m_isSwipeFromScreenBorder) {
        m_reading = {};
        return;
    }

    const Vec2 c = pixelToRelativePosition(t.position);
    // A copy, because a step below moves the origin while the reading still needs the travel that
    // led to the step.
    const Vec2 s = m_swipeStartPosition;
    // This frame's speed weighs the whole travel since the origin, not just the frame's share. A
    // slow drag of 0.2 counts as 0.01, but one brisk frame at its end makes it count as 0.2 and
    // step.
    const float dy = speedToMultiplier(vy) * (c.y - s.y);
    const float dx = speedToMultiplier(vx) * (c.x - s.x);
    bool stepped = false;
    bool changed = false;

    // Vertical is tested first and locks the axis, so a diagonal move that passes both limits
    // steps only vertically. The lock outlives the step and holds until reset.
    if (std::fabs(dy) > minSwipeDistance && m_swipeDir != SwipeDirection::Horizontal) {
        m_swipeDir = SwipeDirection::Vertical;
        changed = verticalStep(touches, dy > 0.0f);
        stepped = true;
        m_app.m_settingsChanged = true;
        // The origin jumps to the finger and any excess travel is dropped: a single brisk frame of
        // 0.5 makes one step, not two.
        m_swipeStartPosition = c;
    }
    if (std::fabs(dx) > minSwipeDistance && m_swipeDir != SwipeDirection::Vertical) {
        m_swipeDir = SwipeDirection::Horizontal;
        changed = horizontalStep(touches, dx > 0.0f);
        stepped = true;
        completionCheck();
        m_app.m_settingsChanged = true;
        m_swipeStartPosition = c;
    }
    // Called after the steps so that the reading takes the axis a step has just locked.
    read({c.x - s.x, c.y - s.y}, vx, vy, touches);
    m_reading.stepped = stepped;
    m_reading.changed = changed;
    if (stepped) m_reading.progress = 1.0f;
}

// The travel since the origin on the touch's axis: the locked one, else the one it went
// furthest along.
void SwipeRecognizer::read(Vec2 travel, float vx, float vy, int touches) {
    SwipeDirection axis = m_swipeDir;
    if (axis == SwipeDirection::Unknown) {
        // Equal travel on both axes, including none at all, counts as vertical.
        axis = std::fabs(travel.y) >= std::fabs(travel.x) ? SwipeDirection::Vertical
                                                          : SwipeDirection::Horizontal;
    }
    const bool vertical = axis == SwipeDirection::Vertical;
    m_reading.following = true;
    m_reading.began = false;
    m_reading.moved = true;
    m_reading.axis = axis;
    m_reading.touches = touches;
    m_reading.travel = vertical ? travel.y : travel.x;
    m_reading.weight = speedToMultiplier(vertical ? vy : vx);
    // With a step distance of 0.18, a travel of 0.36 at weight 0.25 gives 0.09, which is a
    // progress of 0.5.
    m_reading.progress = std::min(1.0f, std::fabs(m_reading.weight * m_reading.travel) / minSwipeDistance);
}

void SwipeRecognizer::step(SwipeDirection axis, bool increase) {
    if (axis == SwipeDirection::Vertical) {
        verticalStep(1, increase);
    } else if (axis == SwipeDirection::Horizontal) {
        horizontalStep(1, increase);
        completionCheck();
    } else {
        // Leaves before the settings are marked as changed, since no step was made.
        return;
    }
    m_app.m_settingsChanged = true;
}

bool SwipeRecognizer::verticalStep(int touches, bool up) {
    UserSettings& s = m_app.userSettings();
    const bool changed =
        makeSwipeStep(s, SwipeDirection::Vertical, touches, up, m_app.m_sessionTotalElapsedTime);
    // Two fingers outside Advanced mode move the ramp's target: the ramp is planned again.
    if (touches != 1 && s.mode() != Mode::Advanced) m_app.updateTargetModeParams();
    // The announcer is told of each step, even one that left the setting as it was.
    if (m_app.announcer != nullptr) m_app.announcer->stepped(SwipeDirection::Vertical, touches);
    return changed;
}

bool SwipeRecognizer::horizontalStep(int touches, bool right) {
    UserSettings& s = m_app.userSettings();
    const bool changed =
        makeSwipeStep(s, SwipeDirection::Horizontal, touches, right, m_app.m_sessionTotalElapsedTime);
    if (m_app.announcer != nullptr) m_app.announcer->stepped(SwipeDirection::Horizontal, touches);
    return changed;
}

// Brings the timer state in line with a length that a step has just moved across the elapsed time.
// Only Completed and Paused are exchanged; other states are left alone. At 300 s elapsed, a
// completed session lengthened to 360 s becomes Paused and can be started again, while a paused
// one whose length is 300 s or less becomes Completed.
void SwipeRecognizer::completionCheck() {
    const float e = m_app.m_sessionTotalElapsedTime;
    const float length = m_app.sessionLength();
    StartButtonController* start = m_app.startBttnCtrl;
    if (e < length && m_app.m_timerState == TimerState::Completed) {
        if (start != nullptr) {
            start->setInteractable(true);
            start->SwitchIcon();
        }
        m_app.m_timerState = TimerState::Paused;
    } else if (length <= e && m_app.m_timerState == TimerState::Paused) {
        if (start != nullptr) {
            start->setInteractable(false);
            start->SwitchIcon();
        }
        m_app.m_timerState = TimerState::Completed;
    }
}

}  // namespace tobrel
