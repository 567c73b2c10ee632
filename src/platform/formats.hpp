#pragma once

#include <string>

namespace tobrel {

// Number texts. `decimalSeparator` is the interface language's (',' in French, '.' in English).

// "{0:##.##}": at most two decimals, rounded half away from zero on the number's shortest
// decimal form; no trailing zeros, no point for a whole number, no zero before the point
// (5.5 -> "5.5", 6 -> "6", 6.3157 -> "6.32", 0.5 -> ".5").
std::string formatTwoDecimals(float value, char decimalSeparator = '.');

// The general form: the shortest digits that read back as the same 32-bit value, written out
// from 0.0001 up to below 1e9 (5.1 -> "5.1", 6 -> "6", 1000000 -> "1000000"), with an exponent
// outside that range (1E-05, 1.5E+10). With a point it is also the settings file's float form.
std::string formatGeneral(float value, char decimalSeparator = '.');

// Minutes and seconds, two digits each ("05:00"); from one hour on, the hours before them
// ("1:01:40"). Fractions of a second are cut, except within half a millisecond of the next.
std::string secondsToMinSecString(float secs);
// The whole seconds that secondsToMinSecString shows for `secs` (from whole milliseconds).
long long wholeSecondsOf(float secs);

// Parse a number written with a point (XML white space around it and a leading '+' allowed);
// false if the text is not one. parseFloat also reads "nan" and "inf": callers check.
bool parseFloat(const std::string& text, float& out);
bool parseInt(const std::string& text, int& out);

}  // namespace tobrel
