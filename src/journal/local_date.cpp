/*
 * Converts between calendar dates, day counts and ISO 8601 text with integer arithmetic alone.
 * Formatting shifts the moment by its own offset, splits it into a day and a second of that day,
 * and turns the day into a date through civilFromDays(). Parsing goes the other way through
 * daysFromCivil() and then takes the offset off again. Both directions lean on floorDiv(), so
 * moments before 1970 work like later ones.
 */
#include "journal/local_date.hpp"

#include <cstdio>

namespace tobrel {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Rounds down where plain division rounds toward zero: one second before 1970 gives floorDiv(-1,
// 86400) = -1, the day before, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : DAYS[month - 1];
}

// Reads `count` decimal digits at `at`; -1 when they are not all digits.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// The era-based algorithm: 400-year eras of 146097 days, years starting in March.
std::int64_t daysFromCivil(CivilDate date) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // at the year's end.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = (date.month + 9) % 12;
    // The fraction yields the days before each month, counted from March: 0 for March, 31 for
    // April, 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365; the last term keeps the era's final day,
    // 146096, in year 399 instead of 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const auto month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int weekdayOf(std::int64_t days) {
    // 1970-01-01 was a Thursday.
    const std::int64_t fromMonday = days + 3;
    return static_cast<int>(fromMonday - floorDiv(fromMonday, 7) * 7);
}

std::int64_t localDay(LocalTime time) {
    return floorDiv(time.unixSeconds + std::int64_t{time.utcOffsetMinutes} * 60, SECONDS_PER_DAY);
}

std::string formatLocalTime(LocalTime time) {
    const std::int64_t local = time.unixSeconds + std::int64_t{time.utcOffsetMinutes} * 60;
    const std::int64_t day = floorDiv(local, SECONDS_PER_DAY);
    const std::int64_t second = local - day * SECONDS_PER_DAY;
    const CivilDate date = civilFromDays(day);
    // The sign is printed apart from the digits, since an offset of -30 minutes would otherwise
    // lose it in its 0 hours.
    const int offset = time.utcOffsetMinutes < 0 ? -time.utcOffsetMinutes : time.utcOffsetMinutes;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year, date.month,
                  date.day, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                  static_cast<int>(second % 60), time.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return text;
}

std::optional<LocalTime> parseLocalTime(std::string_view text) {
    // The length test comes first because the others index the text up to 16.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // A -1 from digits() fails these ranges, and the month is checked before daysInMonth() uses it
    // as an index.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    int offset = 0;
    if (text.size() == 20 && text[19] == 'Z') {
        offset = 0;
    } else if (text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':') {
        const int hours = digits(text, 20, 2), minutes = digits(text, 23, 2);
        if (hours < 0 || hours > 18 || minutes < 0 || minutes > 59) return std::nullopt;
        offset = (hours * 60 + minutes) * (text[19] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const std::int64_t local =
        daysFromCivil({year, month, day}) * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
    // 01:30 at +01:00 is stored as 00:30 UTC; the offset is kept so that formatLocalTime() can
    // give the wall clock back.
    return LocalTime{local - std::int64_t{offset} * 60, offset};
}

}  // namespace tobrel
