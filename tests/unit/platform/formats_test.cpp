#include "platform/formats.hpp"

#include <gtest/gtest.h>

namespace tobrel {
namespace {

TEST(Formats, TwoDecimals) {
    EXPECT_EQ(formatTwoDecimals(6.0f), "6");
}

} // namespace
} // namespace tobrel
