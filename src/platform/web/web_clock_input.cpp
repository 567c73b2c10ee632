#include "platform/web/web_clock_input.hpp"

#include <array>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

namespace {
constexpr double NOMINAL_FRAME_MILLISECONDS = 1000.0 / 60.0;
// The second finger of a Shift-drag, as a fraction of the screen width to the right.
constexpr float SECOND_FINGER_SPACING = 0.08f;
constexpr int MAX_POINTERS = 10;
}  // namespace

void WebClock::beginFrame(double nowMilliseconds) {
    if (!m_started) {
        m_started = true;
        m_startMilliseconds = nowMilliseconds - NOMINAL_FRAME_MILLISECONDS;
        m_previousMilliseconds = m_startMilliseconds;
    }
    m_time = static_cast<float>((nowMilliseconds - m_startMilliseconds) / 1000.0);
    m_frameTime = static_cast<float>((nowMilliseconds - m_previousMilliseconds) / 1000.0);
    m_previousMilliseconds = nowMilliseconds;
    ++m_frameCount;
}

void WebInput::beginFrame(float time, float screenWidth, float screenHeight) {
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
        for (int k = 0; k < fingers; ++k) {
            const float dx = SECOND_FINGER_SPACING * screenWidth * static_cast<float>(k);
            report(pointerId * 2 + k, {position.x + dx, position.y}, phase, time);
        }
    }
}

void WebInput::report(int fingerId, Vec2 position, TouchPhase phase, float time) {
    Touch touch{fingerId, position, {}, 0.0f, phase};
    const auto last = m_last.find(fingerId);
    if (phase != TouchPhase::Began && last != m_last.end()) {
        touch.deltaPosition = {position.x - last->second.position.x, position.y - last->second.position.y};
        touch.deltaTime = time - last->second.time;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        m_last.erase(fingerId);
    } else {
        m_last[fingerId] = {position, time};
    }
    m_touches.push_back(touch);
}

}  // namespace tobrel::web
