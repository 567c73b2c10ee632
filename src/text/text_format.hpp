#pragma once

#include <cstddef>
#include <string>

namespace tobrel {

class Lang;

// The pattern with its first "{index}" replaced by `value`.
std::string fillPlaceholder(std::string pattern, std::size_t index, const std::string& value);

// A count in words: the string `one` for one (and for zero in French), else `many`, each with the
// number for {0} ("1 minute", "5 minutes").
std::string countText(const Lang& lang, int n, const char* one, const char* many);

}  // namespace tobrel
