/*
 * Checks how a number of seconds is worded as spoken minutes and seconds, in English and French,
 * alone and as progress out of a total. Each check launches the app in one language and passes its
 * Lang component to the function under test.
 */
#include "text/spoken_time.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"
#include "text/lang.hpp"

namespace tobrel::test {
namespace {

class SpokenTimeTest : public SimFixture {
protected:
    const Lang& lang(const char* language) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        return component<Lang>();
    }
};

TEST_F(SpokenTimeTest, MinutesAndSecondsInEachLanguage) {
    struct Case {
        int seconds;
        const char* english;
        const char* french;
    };
    // A zero part is left out unless nothing else remains: 60 gives just the minute, while 0 still
    // names seconds. There is no hour unit, so 3900 stays 65 minutes, and -3 reads like 0.
    const std::vector<Case> cases = {
        {0, "0 seconds", "0 seconde"},
        {1, "1 second", "1 seconde"},
        {59, "59 seconds", "59 secondes"},
        {60, "1 minute", "1 minute"},
        {65, "1 minute 5 seconds", "1 minute 5 secondes"},
        {121, "2 minutes 1 second", "2 minutes 1 seconde"},
        {3900, "65 minutes", "65 minutes"},
        {-3, "0 seconds", "0 seconde"},
    };
    for (const char* language : {"English", "French"}) {
        const Lang& l = lang(language);
        for (const auto& c : cases) {
            EXPECT_EQ(spokenTime(l, c.seconds), language[0] == 'E' ? c.english : c.french)
                << language << " " << c.seconds;
        }
    }
}

TEST_F(SpokenTimeTest, ProgressSaysTheElapsedTimeOutOfTheTotal) {
    EXPECT_EQ(spokenProgress(lang("English"), 65, 300), "1 minute 5 seconds of 5 minutes");
    EXPECT_EQ(spokenProgress(lang("French"), 65, 300), "1 minute 5 secondes sur 5 minutes");
}

}  // namespace
}  // namespace tobrel::test
