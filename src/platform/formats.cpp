#include "platform/formats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <system_error>

namespace tobrel {

namespace {

// Digits and decimal exponent of the shortest round-trip form: value = 0.d1d2d3... x 10^exp10.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int pointPos = 0;    // digits before the point
};

// The float in scientific notation with `precision` digits after the point, whatever the
// process's locale. (Float to_chars is not in every standard library the core is built with.)
std::string scientific(float value, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::scientific;
    out.precision(precision);
    out << static_cast<double>(value);
    return out.str();
}

// Reads a whole decimal text as a float, whatever the process's locale. Where the standard
// library reads floats by from_chars, that (many times faster) way, refusing what a stream
// refuses too ("nan", "inf", a value beyond the floats); a stream elsewhere.
bool readFloat(const char* first, const char* last, float& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    float value = 0.0f;
    const auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return false;
    out = value;
    return true;
#else
    std::istringstream in(std::string(first, last));
    in.imbue(std::locale::classic());
    float v = 0.0f;
    in >> v;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = v;
    return true;
#endif
}

bool sameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Decimal shortestDecimal(float value) {
    // The fewest significant digits that read back as the same float (nine always do).
    std::string s;
    for (int precision = 0; precision <= 8; ++precision) {
        s = scientific(value, precision);
        float back = 0.0f;
        if (readFloat(s.data(), s.data() + s.size(), back) && sameFloat(back, value)) break;
    }
    Decimal d;
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(i, e - i);
    const int exp = std::stoi(s.substr(e + 1));
    for (char c : mantissa) {
        if (c != '.') d.digits += c;
    }
    d.pointPos = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;  // zero has no digits to place
    return d;
}

// Outside this range of digits before the point the general form switches to an exponent.
constexpr int MIN_FIXED_POINT_POS = -3;  // 0.0001 is still written out
constexpr int MAX_FIXED_POINT_POS = 9;   // as is every value below 1e9

// The number inside `text` without the XML white space around it and without a leading '+';
// false when nothing that may be a number is left.
bool numberSpan(const std::string& text, const char*& first, const char*& last) {
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    const std::size_t e = text.find_last_not_of(" \t\r\n");
    first = text.data() + b;
    last = text.data() + e + 1;
    if (*first == '+') {
        ++first;
        // the number reader takes a '-' of its own: "+-5" must not read as -5.
        if (first == last || *first == '-') return false;
    }
    return true;
}

}  // namespace

std::string formatTwoDecimals(float value, char decimalSeparator) {
    if (!std::isfinite(value)) {
        return formatGeneral(value, decimalSeparator);
    }
    Decimal d = shortestDecimal(value);
    // Keep digits up to the second decimal; round half away from zero.
    const int keep = d.pointPos + 2;
    std::string digits = d.digits;
    int pointPos = d.pointPos;
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits = keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
        if (keep < 0) {
            digits.clear();
        } else if (roundUp) {
            int j = static_cast<int>(digits.size()) - 1;
            while (j >= 0 && digits[static_cast<std::size_t>(j)] == '9') {
                digits[static_cast<std::size_t>(j)] = '0';
                --j;
            }
            if (j < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            } else {
                ++digits[static_cast<std::size_t>(j)];
            }
        }
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }
    std::string intPart;
    std::string fracPart;
    for (int k = 0; k < static_cast<int>(digits.size()); ++k) {
        (k < pointPos ? intPart : fracPart) += digits[static_cast<std::size_t>(k)];
    }
    if (pointPos > static_cast<int>(digits.size())) {
        intPart.append(static_cast<std::size_t>(pointPos - static_cast<int>(digits.size())), '0');
    }
    if (pointPos < 0 && !fracPart.empty()) {
        fracPart.insert(0, static_cast<std::size_t>(-pointPos), '0');
    }
    if (intPart.empty() && fracPart.empty()) {
        return "";  // the pattern shows nothing for zero
    }
    std::string out = d.negative ? "-" : "";
    out += intPart;
    if (!fracPart.empty()) {
        out += decimalSeparator;
        out += fracPart;
    }
    return out;
}

std::string formatGeneral(float value, char decimalSeparator) {
    if (!std::isfinite(value)) {
        if (std::isnan(value)) return "nan";
        return value < 0 ? "-inf" : "inf";
    }
    const Decimal d = shortestDecimal(value);
    std::string out = d.negative ? "-" : "";
    if (d.digits.empty()) {
        return out + "0";
    }
    const int size = static_cast<int>(d.digits.size());
    if (d.pointPos > MAX_FIXED_POINT_POS || d.pointPos < MIN_FIXED_POINT_POS) {
        // One digit before the point, then the exponent with its sign and at least two digits.
        out += d.digits[0];
        if (size > 1) {
            out += decimalSeparator;
            out.append(d.digits, 1);
        }
        const int exponent = d.pointPos - 1;
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buf;
    }
    if (d.pointPos <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-d.pointPos), '0');
        return out + d.digits;
    }
    if (d.pointPos >= size) {
        return out + d.digits + std::string(static_cast<std::size_t>(d.pointPos - size), '0');
    }
    const auto point = static_cast<std::size_t>(d.pointPos);
    return out + d.digits.substr(0, point) + decimalSeparator + d.digits.substr(point);
}

namespace {

// Whole milliseconds, halves to even, in double precision; a time that is no time, or below
// zero, reads as zero, and one beyond a trillion seconds as that much, so the conversion to an
// integer always has a value to give.
long long wholeMillisecondsOf(float secs) {
    constexpr double MAX_MILLISECONDS = 1e15;
    const double ms = std::isnan(secs) ? 0.0
                                       : std::clamp(std::nearbyint(static_cast<double>(secs) * 1000.0), 0.0,
                                                    MAX_MILLISECONDS);
    return static_cast<long long>(ms);
}

}  // namespace

long long wholeSecondsOf(float secs) {
    return wholeMillisecondsOf(secs) / 1000;
}

namespace {
// `value` (never negative) in decimal, with leading zeros up to `width` digits.
void appendDigits(std::string& out, long long value, std::size_t width) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const auto digits = static_cast<std::size_t>(end - buf);
    if (digits < width) out.append(width - digits, '0');
    out.append(buf, digits);
}
}  // namespace

// Written digit by digit: the counter's text is made in every frame that counts.
std::string secondsToMinSecString(float secs) {
    const long long total = wholeMillisecondsOf(secs);
    const long long hours = total / 3600000;
    std::string out;
    if (hours > 0) {
        appendDigits(out, hours, 1);
        out += ':';
    }
    appendDigits(out, (total / 60000) % 60, 2);
    out += ':';
    appendDigits(out, (total / 1000) % 60, 2);
    return out;
}

bool parseFloat(const std::string& text, float& out) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!numberSpan(text, first, last)) return false;
    return readFloat(first, last, out);
}

bool parseInt(const std::string& text, int& out) {
    const char* first = nullptr;
    const char* last = nullptr;
    if (!numberSpan(text, first, last)) return false;
    int v = 0;
    const auto res = std::from_chars(first, last, v);
    if (res.ec != std::errc() || res.ptr != last) return false;
    out = v;
    return true;
}

}  // namespace tobrel
