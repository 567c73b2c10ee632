#pragma once

// Calendar arithmetic on local days, and the ISO 8601 form of a local time with its offset
// ("2026-03-29T01:30:00+01:00"). Days are counted from 1970-01-01 in the proleptic Gregorian
// calendar; a local day is the date on the wall clock where the moment was lived.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system.hpp"

namespace tobrel {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CivilDate&) const = default;
};

std::int64_t daysFromCivil(CivilDate date);
CivilDate civilFromDays(std::int64_t days);
// 0 for Monday up to 6 for Sunday.
int weekdayOf(std::int64_t days);
// The day on the wall clock where the moment was lived.
std::int64_t localDay(LocalTime time);

std::string formatLocalTime(LocalTime time);
// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM" / "-HH:MM"; nothing when
// the text is not exactly that, or names no real date or time.
std::optional<LocalTime> parseLocalTime(std::string_view text);

}  // namespace tobrel
