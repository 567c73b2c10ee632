#pragma once

#include <string>

namespace tobrel {

// Upper case of a UTF-8 text: ASCII, the Latin-1 letters and œ, enough for French and
// English; every other character is kept as it is.
std::string toUpper(const std::string& text);

}  // namespace tobrel
