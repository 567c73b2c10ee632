/*
 * Turns string ids, figures and dates into text for the interface. Language-dependent parts come
 * from the Lang singleton; without one, the id itself and a decimal point stand in. rhythm goes
 * through number, and wallDate gives the full timestamp that shownDate later cuts down for a
 * reader.
 */
#include "heart/heart_text.hpp"

#include <cmath>

#include "journal/local_date.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "text/lang.hpp"

namespace tobrel::heart_text {

std::string format(Context& context, const std::string& id, std::initializer_list<std::string> args) {
    const Lang* lang = Singleton<Lang>::instance(context);
    std::string text = lang != nullptr ? lang->getString(id) : id;
    std::size_t n = 0;
    for (const std::string& arg : args) {
        std::string mark = std::to_string(n++);
        mark.insert(mark.begin(), '{');
        mark.push_back('}');
        // The search resumes behind the inserted text, so an argument that contains its own mark
        // cannot make the loop run forever.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size())) {
            text.replace(at, mark.size(), arg);
        }
    }
    return text;
}

std::string number(Context& context, float value, int decimals) {
    if (!std::isfinite(value)) return "-";
    // Rounding precedes the split into digits so that a carry reaches the whole part: 5.96 becomes
    // 60, then "6.0".
    const long scaled = std::lround(value * (decimals == 1 ? 10.0f : 1.0f));
    if (decimals != 1) return std::to_string(scaled);
    const Lang* lang = Singleton<Lang>::instance(context);
    const char separator = lang != nullptr ? lang->decimalSeparator() : '.';
    // Kept apart from the digits: -0.4 scales to -4, whose whole part is 0 and would lose the
    // minus.
    const std::string sign = scaled < 0 ? "-" : "";
    return sign + std::to_string(std::labs(scaled) / 10) + separator + std::to_string(std::labs(scaled) % 10);
}

std::string rhythm(Context& context, float breathsPerMinute) {
    return number(context, breathsPerMinute, std::round(breathsPerMinute) == breathsPerMinute ? 0 : 1);
}

std::string wallDate(Context& context) {
    return formatLocalTime(context.host.system.localTime());
}

std::string shownDate(const std::string& wallDate) {
    // "2026-01-05T09:00:00+01:00": the day, then the hour and minute.
    if (wallDate.size() < 16 || wallDate[10] != 'T') return wallDate;
    return wallDate.substr(0, 10) + " " + wallDate.substr(11, 5);
}

}  // namespace tobrel::heart_text
