#pragma once

#include <string>

namespace tobrel {

// Number texts. `decimalSeparator` is the interface language's (',' in French, '.' in English).

// "{0:##.##}": at most two decimals, rounded half away from zero on the number's shortest
// decimal form; no trailing zeros, no point for a whole number, no zero before the point
// (5.5 -> "5.5", 6 -> "6", 6.3157 -> "6.32", 0.5 -> ".5").
std::string formatTwoDecimals(float value, char decimalSeparator = '.');

// The general form: the shortest text that reads back as the same 32-bit value (5.1 -> "5.1").
std::string formatGeneral(float value, char decimalSeparator = '.');

// Minutes and seconds, two digits each ("05:00"); whole hours are dropped.
std::string secondsToMinSecString(float secs);

// Parses a decimal text written by formatGeneral with a point; false if it is not one.
bool parseFloat(const std::string& text, float& out);
bool parseInt(const std::string& text, int& out);

} // namespace tobrel
