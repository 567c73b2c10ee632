/*
 * Walks the UTF-8 bytes once, changing ASCII letters alone and the known two-byte letters as
 * pairs, and copies everything else byte by byte.
 */
#include "platform/text_case.hpp"

namespace tobrel {

std::string toUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - ('a' - 'A'));
            continue;
        }
        // A pair needs a following byte, so a lead byte that ends the text is copied unchanged.
        // For é, C3 A9 becomes C3 89, which is É.
        if (i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // U+00E0..U+00FE except U+00F7 (division sign): the upper case is 0x20 below.
            if (c == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) {
                out += static_cast<char>(c);
                out += static_cast<char>(next - 0x20);
                ++i;
                continue;
            }
            // Subtracting 0x20 here would give ß, so this letter has its own case.
            if (c == 0xC3 && next == 0xBF) {  // ÿ -> Ÿ (U+0178)
                out += "\xC5\xB8";
                ++i;
                continue;
            }
            if (c == 0xC5 && next == 0x93) {  // œ -> Œ
                out += "\xC5\x92";
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace tobrel
