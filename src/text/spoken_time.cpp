/*
 * Turns counts of seconds into phrases in the interface language. The number is worded by
 * countText() or formatGeneral() and set into a pattern from the string table. The functions that
 * take whole seconds build on spokenTime(), so clamping, zero and plurals are settled there.
 */
#include "text/spoken_time.hpp"

#include "platform/formats.hpp"
#include "text/lang.hpp"
#include "text/text_format.hpp"

namespace tobrel {

std::string spokenTime(const Lang& lang, int seconds) {
    // A negative time reads as zero. Minutes are the largest unit: 125 splits into 2 and 5, and
    // 3660 reads as 61 minutes.
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string text;
    if (minutes > 0) text = countText(lang, minutes, "a11y_minute", "a11y_minutes");
    // Whole minutes drop the seconds, so 300 gives minutes alone, while 0 still gives a phrase
    // instead of an empty text.
    if (rest > 0 || minutes == 0) {
        if (!text.empty()) text += ' ';
        text += countText(lang, rest, "a11y_second", "a11y_seconds");
    }
    return text;
}

std::string spokenSeconds(const Lang& lang, float seconds) {
    const bool french = lang.currentLanguage() == SupportedLanguage::French;
    // French counts below two in the singular, English only one itself.
    const bool singular = french ? seconds < 2.0f : seconds == 1.0f;
    return fillPlaceholder(lang.getString(singular ? "a11y_second" : "a11y_seconds"), 0,
                           formatGeneral(seconds, lang.decimalSeparator()));
}

std::string spokenLengthWithSteady(const Lang& lang, int rampSeconds, int steadySeconds) {
    return fillPlaceholder(
        fillPlaceholder(lang.getString("a11y_length_with_steady"), 0, spokenTime(lang, rampSeconds)), 1,
        spokenTime(lang, steadySeconds));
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
