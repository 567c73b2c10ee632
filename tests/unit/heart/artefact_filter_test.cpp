/*
 * Feeds beat-to-beat intervals in milliseconds to the filter one at a time, checking each verdict
 * and the count of drops. An interval is kept when it lies from 300 to 2000 inclusive and within
 * 25% of the running median. The filter carries its history from call to call, so the order of the
 * intervals matters.
 */
#include "heart/artefact_filter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tobrel {
namespace {

// Each case: a run of intervals and which of them are kept.
TEST(ArtefactFilter, KeepsOrDropsByRangeAndRunningMedian) {
    struct Case {
        const char* what;
        std::vector<float> rr;
        std::vector<bool> kept;
    };
    // With a median of 1000 the limits are 750 and 1250, so 1250 stays and 740 goes. Against 800,
    // the split beats 350 and 450 are both too short, though each lies within the range.
    const Case cases[] = {
        {"a steady heart", {1000, 1010, 990, 1000, 1005}, {true, true, true, true, true}},
        {"too short", {1000, 1000, 1000, 299}, {true, true, true, false}},
        {"too long", {1500, 1500, 1500, 2001}, {true, true, true, false}},
        {"the range's low end is kept", {300, 300, 300}, {true, true, true}},
        {"the range's high end is kept", {2000, 2000, 2000}, {true, true, true}},
        {"a first interval out of range", {250, 1000, 1000}, {false, true, true}},
        {"a missed beat (double length)",
         {800, 800, 800, 800, 1600, 800},
         {true, true, true, true, false, true}},
        {"an extra beat splits one",
         {800, 800, 800, 800, 350, 450, 800},
         {true, true, true, true, false, false, true}},
        {"an ectopic beat and its pause",
         {900, 900, 900, 900, 600, 1200, 900},
         {true, true, true, true, false, false, true}},
        {"25% away is kept, more is not",
         {1000, 1000, 1000, 1250, 1000, 740},
         {true, true, true, true, true, false}},
        {"not a number", {1000, 1000, 1000, NAN}, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        // A new filter for each case, since the median and the drop count would otherwise carry
        // over.
        ArtefactFilter filter;
        int dropped = 0;
        for (std::size_t i = 0; i < c.rr.size(); ++i) {
            EXPECT_EQ(filter.accept(c.rr[i]), c.kept[i]) << c.what << ", interval " << i;
            if (!c.kept[i]) ++dropped;
        }
        EXPECT_EQ(filter.dropped(), dropped) << c.what;
    }
}

// The median follows the intervals in range, kept or not: a real change of pace is kept again
// once it holds for a few beats.
TEST(ArtefactFilter, ARealChangeOfPaceIsFollowed) {
    ArtefactFilter filter;
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(filter.accept(1000.0f));
    int keptAfter = -1;
    for (int i = 0; i < 9; ++i) {
        if (filter.accept(600.0f)) {
            keptAfter = i;
            break;
        }
    }
    // keptAfter is the number of 600s dropped first. The first one is 40% below 1000 and must go;
    // at most five may go before one is kept. The initial -1 fails here if none ever is.
    EXPECT_GE(keptAfter, 1);
    EXPECT_LE(keptAfter, 5);
}

}  // namespace
}  // namespace tobrel
