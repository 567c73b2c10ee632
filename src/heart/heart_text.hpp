#pragma once

// Texts of the heart's figures in the interface language.

#include <string>

namespace tobrel {

struct Context;

namespace heart_text {

// The string of `id`, its "{0}", "{1}"... replaced by `args` in order.
std::string format(Context& context, const std::string& id, std::initializer_list<std::string> args = {});
// A number with `decimals` decimals (0 or 1) and the interface language's separator.
std::string number(Context& context, float value, int decimals);

// A breathing rhythm: one decimal, none when it is whole ("6.5", "6").
std::string rhythm(Context& context, float breathsPerMinute);
// Now on the device's wall clock, as the result file keeps it (ISO 8601 with the offset).
std::string wallDate(Context& context);
// A kept date as a reader sees it: the day and the time ("2026-01-05 09:00").
std::string shownDate(const std::string& wallDate);

}  // namespace heart_text

}  // namespace tobrel
