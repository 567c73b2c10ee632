#include "text/spoken_time.hpp"

#include "text/lang.hpp"
#include "text/text_format.hpp"

namespace tobrel {

std::string spokenTime(const Lang& lang, int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string text;
    if (minutes > 0) text = countText(lang, minutes, "a11y_minute", "a11y_minutes");
    if (rest > 0 || minutes == 0) {
        if (!text.empty()) text += ' ';
        text += countText(lang, rest, "a11y_second", "a11y_seconds");
    }
    return text;
}

std::string sessionCompleteMessage(const Lang& lang, int seconds) {
    return fillPlaceholder(lang.getString("msg_session_complete"), 0, spokenTime(lang, seconds));
}

std::string spokenProgress(const Lang& lang, int elapsedSeconds, int totalSeconds) {
    return fillPlaceholder(
        fillPlaceholder(lang.getString("a11y_progress_value"), 0, spokenTime(lang, elapsedSeconds)), 1,
        spokenTime(lang, totalSeconds));
}

}  // namespace tobrel
