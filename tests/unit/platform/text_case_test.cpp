#include "platform/text_case.hpp"

#include <gtest/gtest.h>

namespace tobrel {
namespace {

TEST(TextCase, UpperCaseTable) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"", ""},
        {"slide to unlock", "SLIDE TO UNLOCK"},
        // The neighbours of the ASCII letters stay as they are.
        {"`az{@AZ[", "`AZ{@AZ["},
        {"5,5 resp./min", "5,5 RESP./MIN"},
        // French letters with accents, the ligatures and ÿ.
        {"déverrouiller", "DÉVERROUILLER"},
        {"àâäçéèêëîïôöùûü", "ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ"},
        {"œuvre", "ŒUVRE"},
        {"ÿ", "Ÿ"},
        {"æøåñõýþ", "ÆØÅÑÕÝÞ"},
        // Already upper case, or without an upper case form in one character: unchanged.
        {"ÉÀŒŸ", "ÉÀŒŸ"},
        {"ß", "ß"},
        {"÷×µ", "÷×µ"},
        // Other characters pass through whole, whatever their bytes.
        {"l’été", "L’ÉTÉ"},
        {"➟ 5\"", "➟ 5\""},
        {"€ 😀 ж", "€ 😀 ж"},
        // A sequence cut short at the end is kept.
        {"a\xC3", "A\xC3"},
    };
    for (const auto& c : cases) EXPECT_EQ(toUpper(c.text), c.upper) << c.text;
}

}  // namespace
}  // namespace tobrel
