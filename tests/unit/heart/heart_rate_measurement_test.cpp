/*
 * Decodes heart-rate notifications given as raw bytes and compares each field with the expected
 * value. The first byte holds flags that say which fields follow and how wide the rate is, so the
 * position of every later field depends on it. Multi-byte values come low byte first. A packet
 * shorter than its flags promise gives no result, only a reason.
 */
#include "heart/heart_rate_measurement.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tobrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One notification per flag combination: 16-bit rate, contact (detected, supported),
// energy present, RR present; 1024 raw units are one second.
TEST(HeartRateMeasurement, EveryFlagCombinationDecodes) {
    // The optionals keep a field that was not sent apart from one sent as false or zero: contact
    // is false only when the sensor supports it and reports none.
    struct Case {
        const char* what;
        Bytes bytes;
        int rate;
        std::optional<bool> contact;
        std::optional<int> energy;
        std::vector<float> rr;
    };
    // For example, 0x19 is 0x01 + 0x08 + 0x10: a 16-bit rate, energy and RR. Its bytes then read
    // 0x0050 = 80, 0x0010 = 16, and 0x0300 = 768 raw units, which is 768 × 1000 / 1024 = 750 ms.
    const Case cases[] = {
        {"8-bit rate alone", {0x00, 72}, 72, std::nullopt, std::nullopt, {}},
        {"16-bit rate alone", {0x01, 0x2c, 0x01}, 300, std::nullopt, std::nullopt, {}},
        {"contact supported, none", {0x04, 60}, 60, false, std::nullopt, {}},
        {"contact supported and detected", {0x06, 60}, 60, true, std::nullopt, {}},
        {"contact bit without support says nothing", {0x02, 60}, 60, std::nullopt, std::nullopt, {}},
        {"energy after an 8-bit rate", {0x08, 65, 0x34, 0x12}, 65, std::nullopt, 0x1234, {}},
        {"energy after a 16-bit rate", {0x09, 65, 0x00, 0xff, 0x00}, 65, std::nullopt, 255, {}},
        {"one RR", {0x10, 60, 0x00, 0x04}, 60, std::nullopt, std::nullopt, {1000.0f}},
        {"three RR in one notification",
         {0x10, 60, 0x00, 0x04, 0x00, 0x02, 0x00, 0x08},
         60,
         std::nullopt,
         std::nullopt,
         {1000.0f, 500.0f, 2000.0f}},
        {"16-bit rate, energy and two RR",
         {0x19, 0x50, 0x00, 0x10, 0x00, 0x00, 0x03, 0x66, 0x03},
         80,
         std::nullopt,
         16,
         {750.0f, 870.0f * 1000.0f / 1024.0f}},
        {"everything", {0x1f, 0x48, 0x00, 0x01, 0x00, 0x00, 0x04}, 72, true, 1, {1000.0f}},
        {"reserved bits are ignored", {0xe0, 55}, 55, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        std::string problem;
        const auto m = decodeHeartRateMeasurement(c.bytes, &problem);
        ASSERT_TRUE(m.has_value()) << c.what << ": " << problem;
        EXPECT_EQ(m->heartRate, c.rate) << c.what;
        EXPECT_EQ(m->sensorContact, c.contact) << c.what;
        EXPECT_EQ(m->energyExpended, c.energy) << c.what;
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(m->rrMilliseconds.size(), c.rr.size()) << c.what;
        for (std::size_t i = 0; i < c.rr.size(); ++i)
            EXPECT_FLOAT_EQ(m->rrMilliseconds[i], c.rr[i]) << c.what;
    }
}

TEST(HeartRateMeasurement, RawRrUnitsAreOne1024thOfASecond) {
    // One raw unit is the smallest step, about 0.98 ms; a conversion in whole milliseconds would
    // lose it.
    const auto m = decodeHeartRateMeasurement(Bytes{0x10, 60, 0x01, 0x00});
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->rrMilliseconds.at(0), 1000.0f / 1024.0f);
}

TEST(HeartRateMeasurement, ATruncatedPacketIsRefusedWithItsReason) {
    // Announcing RR without sending one is refused rather than read as an empty list. In the last
    // packet the complete first interval is not handed over either: the whole packet is refused.
    const Bytes cases[] = {
        {},                              // nothing at all
        {0x01, 0x48},                    // a 16-bit rate cut short
        {0x08, 0x48, 0x01},              // energy cut short
        {0x10, 0x48},                    // RR announced, none there
        {0x10, 0x48, 0x00, 0x04, 0x00},  // the second RR cut short
    };
    for (const Bytes& bytes : cases) {
        std::string problem;
        EXPECT_FALSE(decodeHeartRateMeasurement(bytes, &problem).has_value()) << bytes.size() << " bytes";
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
}  // namespace tobrel
