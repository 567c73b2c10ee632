#include "platform/web/web_screen.hpp"

#include <array>
#include <cmath>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

void WebScreen::setSleepTimeout(SleepTimeout timeout) {
    tobrel_js_screen_keep_awake(timeout == SleepTimeout::NeverSleep ? 1 : 0);
}

void WebScreen::refresh() {
    // Width, height, then the insets left, top, right, bottom.
    std::array<float, 6> m{};
    tobrel_js_screen_metrics(m.data());
    m_width = static_cast<int>(std::lround(m[0]));
    m_height = static_cast<int>(std::lround(m[1]));
    // y up: the bottom inset lifts yMin, the top inset lowers yMax.
    m_safeArea = Rect{m[2], m[5], m[0] - m[4], m[1] - m[3]};
    m_reducedMotion = tobrel_js_screen_reduced_motion() != 0;
}

}  // namespace tobrel::web
