#include "platform/formats.hpp"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace tobrel {
namespace {

struct FloatText {
    float value;
    const char* text;
};

TEST(Formats, TwoDecimalsTable) {
    const FloatText cases[] = {
        {6.0f, "6"},
        {5.5f, "5.5"},
        {5.25f, "5.25"},
        {6.3157f, "6.32"},
        {0.5f, ".5"},
        {0.05f, ".05"},
        {1234.5678f, "1234.57"},
        {-5.5f, "-5.5"},
        // Halves go away from zero, on the shortest decimal form of the float: 2.675f is
        // 2.67499995... in binary but reads "2.675", so it rounds up.
        {0.125f, ".13"},
        {2.675f, "2.68"},
        {0.005f, ".01"},
        {0.0049f, ""},
        // Carries ripple into the integer part.
        {9.995f, "10"},
        {99.999f, "100"},
        // The pattern shows nothing at all for zero.
        {0.0f, ""},
        // The rhythm display's frequencies of Advanced mode: 60 / (inhale + exhale).
        {60.0f / (4.3f + 5.2f), "6.32"},
        {60.0f / (60.0f + 60.0f), ".5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTwoDecimals(c.value), c.text) << "value " << c.value;
    }
}

TEST(Formats, TwoDecimalsUseTheLanguagesSeparator) {
    EXPECT_EQ(formatTwoDecimals(5.25f, ','), "5,25");
    EXPECT_EQ(formatTwoDecimals(0.5f, ','), ",5");
    EXPECT_EQ(formatTwoDecimals(6.0f, ','), "6");
}

TEST(Formats, GeneralFormTable) {
    const FloatText cases[] = {
        {5.0f, "5"},
        {5.1f, "5.1"},
        {6.0f, "6"},
        {0.25f, "0.25"},
        {0.1f, "0.1"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0"},
        // Written out from 0.0001 to below 1e9, with an exponent outside.
        {1000000.0f, "1000000"},
        {0.0001f, "0.0001"},
        {123456792.0f, "123456790"},
        {0.00001f, "1E-05"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatGeneral(c.value), c.text) << "value " << c.value;
    }
    EXPECT_EQ(formatGeneral(5.1f, ','), "5,1");
    EXPECT_EQ(formatGeneral(2.5e-7f, ','), "2,5E-07");
}

// Every text the general form writes reads back as the same 32-bit value: over a spread of
// bit patterns through the whole finite range, both signs.
TEST(Formats, GeneralFormReadsBackAsTheSameFloat) {
    const std::uint32_t largestFinite = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max());
    int checked = 0;
    for (std::uint32_t bits = 0; bits <= largestFinite; bits += 30011) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            const std::string text = formatGeneral(value);
            float back = 0.0f;
            ASSERT_TRUE(parseFloat(text, back)) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits | sign) << text;
            ++checked;
        }
    }
    EXPECT_GT(checked, 140000);
}

TEST(Formats, SecondsToMinSecTable) {
    const FloatText cases[] = {
        {0.0f, "00:00"},
        {59.4f, "00:59"},
        // Within half a millisecond below a whole second counts as that second.
        {59.9996f, "01:00"},
        {59.9994f, "00:59"},
        {300.0f, "05:00"},
        {3540.0f, "59:00"},
        {3599.0f, "59:59"},
        // From one hour on the hours come first.
        {3599.9996f, "1:00:00"},
        {3600.0f, "1:00:00"},
        {3661.0f, "1:01:01"},
        {3700.0f, "1:01:40"},
        {7080.0f, "1:58:00"},
        {7199.0f, "1:59:59"},
        {7200.0f, "2:00:00"},
        {36000.0f, "10:00:00"},
        // Times no session reaches still read as times, never as negative numbers.
        {-1.0f, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
        {2147483647.0f, "596523:14:08"},
        {std::numeric_limits<float>::max(), "277777777:46:40"},
        {std::numeric_limits<float>::infinity(), "277777777:46:40"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(secondsToMinSecString(c.value), c.text) << "secs " << c.value;
    }
}

TEST(Formats, ParseFloatTable) {
    const FloatText accepted[] = {
        {5.5f, "5.5"},
        {5.5f, " 5.5\n"},
        {5.5f, "+5.5"},
        {-2.0f, "-2"},
        {0.5f, ".5"},
        {1e10f, "1E+10"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
    };
    for (const auto& c : accepted) {
        float v = 0.0f;
        EXPECT_TRUE(parseFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    for (const char* text : {"", "  ", "5,5", "5.5x", "x", "+", "+-5", "- 5", "0x10", "1 2", "1e39"}) {
        float v = 7.0f;
        EXPECT_FALSE(parseFloat(text, v)) << text;
        EXPECT_EQ(v, 7.0f) << "a rejected text leaves the output alone: " << text;
    }
}

TEST(Formats, ParseIntTable) {
    const std::pair<const char*, int> accepted[] = {{"300", 300}, {"-5", -5}, {"+7", 7}, {" 42\r\n", 42}};
    for (const auto& [text, value] : accepted) {
        int v = 0;
        EXPECT_TRUE(parseInt(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    for (const char* text : {"", "5.0", "2147483648", "+-1", "1e3", "0x1F", "12a", "- 1"}) {
        int v = 9;
        EXPECT_FALSE(parseInt(text, v)) << text;
        EXPECT_EQ(v, 9) << text;
    }
}

}  // namespace
}  // namespace tobrel
