/*
 * Turns the page's timestamps and pointer reports into per-frame time and touches. The clock
 * measures each frame against a start and a previous timestamp. The input rebuilds its touch list
 * on every beginFrame, while m_last carries finger positions from frame to frame so that report()
 * can work out the movement.
 */
#include "platform/web/web_clock_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

namespace {
constexpr double NOMINAL_FRAME_MILLISECONDS = 1000.0 / 60.0;
// The second finger of a Shift-drag, as a fraction of the screen width to the right (as
// the simulated host's two-finger drag).
constexpr float SECOND_FINGER_SPACING = 0.08f;
constexpr int MAX_POINTERS = 10;
}  // namespace

void WebClock::beginFrame(double nowMilliseconds, bool afterRest) {
    if (!m_started) {
        m_started = true;
        // Starting one nominal frame back makes the first time() and frameTime() 1/60 s rather
        // than zero.
        m_startMilliseconds = nowMilliseconds - NOMINAL_FRAME_MILLISECONDS;
        m_previousMilliseconds = m_startMilliseconds;
    }
    if (afterRest) {
        // The skipped frames count, so that what runs every few frames keeps its pace.
        const double skipped = (nowMilliseconds - m_previousMilliseconds) / NOMINAL_FRAME_MILLISECONDS - 1.0;
        // Waking 100 ms after the previous frame gives 100 / 16.67 - 1 = 5 skipped frames, and the
        // increment below counts the current one. The floor of 0 keeps an early wake from turning
        // the count back.
        m_frameCount += std::max(0L, std::lround(skipped));
        // Hides the sleep from frameTime() only; m_time still includes it.
        m_previousMilliseconds = nowMilliseconds - NOMINAL_FRAME_MILLISECONDS;
    }
    m_time = static_cast<float>((nowMilliseconds - m_startMilliseconds) / 1000.0);
    m_frameTime = static_cast<float>((nowMilliseconds - m_previousMilliseconds) / 1000.0);
    m_previousMilliseconds = nowMilliseconds;
    ++m_frameCount;
}

void WebInput::beginFrame(float screenWidth, float screenHeight) {
    m_touches.clear();
    m_primaryDown = tobrel_js_input_take_primary_down() != 0;
    std::array<float, MAX_POINTERS * TOBREL_POINTER_FIELDS> raw{};
    const int count = tobrel_js_input_take(raw.data(), MAX_POINTERS);
    for (int p = 0; p < count; ++p) {
        const float* f = raw.data() + p * TOBREL_POINTER_FIELDS;
        const int pointerId = static_cast<int>(f[0]);
        const Vec2 position{f[1], screenHeight - f[2]};
        const auto phase = static_cast<TouchPhase>(static_cast<int>(f[3]));
        const int fingers = static_cast<int>(f[4]);
        const double milliseconds = f[5];
        for (int k = 0; k < fingers; ++k) {
            const float dx = SECOND_FINGER_SPACING * screenWidth * static_cast<float>(k);
            // Two ids are set aside per pointer: pointer 3 reports fingers 6 and 7, so it cannot
            // collide with pointer 4's 8 and 9.
            report(pointerId * 2 + k, {position.x + dx, position.y}, phase, milliseconds);
        }
    }
    const int previousFirst = m_firstFinger;
    m_firstFinger = m_touches.empty() ? -1 : m_touches.front().fingerId;
    if (m_touches.empty() || m_firstFinger == previousFirst) return;
    Touch& first = m_touches.front();
    // A first finger that began or ended in this frame keeps its phase, so its end is not lost.
    if (first.phase == TouchPhase::Moved || first.phase == TouchPhase::Stationary) {
        first.phase = TouchPhase::Began;
        first.deltaPosition = {};
        first.deltaTime = 0.0f;
    }
}

void WebInput::report(int fingerId, Vec2 position, TouchPhase phase, double milliseconds) {
    Touch touch{fingerId, position, {}, 0.0f, phase};
    const auto last = m_last.find(fingerId);
    if (phase != TouchPhase::Began && last != m_last.end()) {
        touch.deltaPosition = {position.x - last->second.position.x, position.y - last->second.position.y};
        touch.deltaTime = static_cast<float>((milliseconds - last->second.milliseconds) / 1000.0);
    }
    // Forgetting a lifted finger keeps a later one with the same id from measuring its movement
    // from the old position.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        m_last.erase(fingerId);
    } else {
        m_last[fingerId] = {position, milliseconds};
    }
    m_touches.push_back(touch);
}

}  // namespace tobrel::web
