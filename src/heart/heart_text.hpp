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

}  // namespace heart_text

}  // namespace tobrel
