/*
 * Converts vibration requests to the int lists the browser takes. The public calls that vibrate
 * all end in send(), which drops an empty pattern.
 */
#include "platform/web/web_vibration.hpp"

#include <algorithm>
#include <limits>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

namespace {
int milliseconds(long value) {
    // Negative lengths become 0, and lengths beyond int's range become its maximum.
    return static_cast<int>(std::clamp<long>(value, 0, std::numeric_limits<int>::max()));
}

void send(const std::vector<int>& pattern) {
    if (!pattern.empty()) tobrel_js_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}
}  // namespace

// {100, 200, 50} becomes {0, 100, 200, 50}, while {0, 200, 50} becomes {200, 50}; either way the
// 200 ms stay a pulse.
std::vector<int> browserPattern(const std::vector<long>& pattern) {
    std::vector<int> result;
    if (pattern.empty()) return result;
    // A wait becomes a pulse of no length followed by a pause; no wait, no pause.
    if (const int wait = milliseconds(pattern.front()); wait > 0) result = {0, wait};
    for (std::size_t i = 1; i < pattern.size(); ++i) result.push_back(milliseconds(pattern[i]));
    return result;
}

bool WebVibration::hasVibrator() const {
    return tobrel_js_vibration_available() != 0;
}

void WebVibration::vibrate(long ms) {
    send({milliseconds(ms)});
}

void WebVibration::vibratePattern(const std::vector<long>& pattern, int) {
    send(browserPattern(pattern));
}

void WebVibration::standardVibration() {
    send({STANDARD_VIBRATION_MS});
}

}  // namespace tobrel::web
