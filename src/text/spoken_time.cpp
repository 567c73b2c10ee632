#include "text/spoken_time.hpp"

#include "platform/formats.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {

std::string fill(std::string pattern, std::size_t index, const std::string& value) {
    // Appended piece by piece: g++ 12 sees a false overlap in "{" + ... + "}" at -O2 (-Wrestrict).
    std::string mark = "{";
    mark += std::to_string(index);
    mark += '}';
    const auto at = pattern.find(mark);
    if (at != std::string::npos) pattern.replace(at, mark.size(), value);
    return pattern;
}

// The singular form for one (and for zero in French), both with the number for {0}.
std::string count(const Lang& lang, int n, const char* one, const char* many) {
    const bool singular = n == 1 || (n == 0 && lang.currentLanguage() == SupportedLanguage::French);
    return singular ? fill(lang.getString(one), 0, std::to_string(n))
                    : fill(lang.getString(many), 0, std::to_string(n));
}

}  // namespace

std::string spokenTime(const Lang& lang, int seconds) {
    if (seconds < 0) seconds = 0;
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string text;
    if (minutes > 0) text = count(lang, minutes, "a11y_minute", "a11y_minutes");
    if (rest > 0 || minutes == 0) {
        if (!text.empty()) text += ' ';
        text += count(lang, rest, "a11y_second", "a11y_seconds");
    }
    return text;
}

std::string spokenSeconds(const Lang& lang, float seconds) {
    const bool french = lang.currentLanguage() == SupportedLanguage::French;
    // French counts below two in the singular, English only one itself.
    const bool singular = french ? seconds < 2.0f : seconds == 1.0f;
    return fill(lang.getString(singular ? "a11y_second" : "a11y_seconds"), 0,
                formatGeneral(seconds, lang.decimalSeparator()));
}

std::string spokenLengthWithSteady(const Lang& lang, int rampSeconds, int steadySeconds) {
    return fill(fill(lang.getString("a11y_length_with_steady"), 0, spokenTime(lang, rampSeconds)), 1,
                spokenTime(lang, steadySeconds));
}

std::string spokenProgress(const Lang& lang, int elapsedSeconds, int totalSeconds) {
    return fill(fill(lang.getString("a11y_progress_value"), 0, spokenTime(lang, elapsedSeconds)), 1,
                spokenTime(lang, totalSeconds));
}

}  // namespace tobrel
