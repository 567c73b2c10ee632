#include "text/text_format.hpp"

#include "text/lang.hpp"

namespace tobrel {

std::string fillPlaceholder(std::string pattern, std::size_t index, const std::string& value) {
    // Appended piece by piece: g++ 12 sees a false overlap in "{" + ... + "}" at -O2 (-Wrestrict).
    std::string mark = "{";
    mark += std::to_string(index);
    mark += '}';
    const auto at = pattern.find(mark);
    if (at != std::string::npos) pattern.replace(at, mark.size(), value);
    return pattern;
}

std::string countText(const Lang& lang, int n, const char* one, const char* many) {
    const bool singular = n == 1 || (n == 0 && lang.currentLanguage() == SupportedLanguage::French);
    return fillPlaceholder(lang.getString(singular ? one : many), 0, std::to_string(n));
}

}  // namespace tobrel
