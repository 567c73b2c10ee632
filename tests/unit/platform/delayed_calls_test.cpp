/*
 * Checks the scheduling of delayed calls against a simulated clock that moves only when a test
 * begins a frame. A delay counts from the clock's time at scheduling, and a call runs in the first
 * frame that reaches its due time. Calls are told apart by owner address and name, and the tests
 * compare the names noted as they run.
 */
#include "platform/delayed_calls.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/sim_host.hpp"

namespace tobrel {
namespace {

class DelayedCallsTest : public ::testing::Test {
protected:
    // Schedules a call that notes its name when it runs.
    void schedule(const void* who, const std::string& name, float delay) {
        // The name is captured by copy because the call runs long after this function has
        // returned.
        calls.invoke(who, name, delay, [this, name] { ran.push_back(name); });
    }
    // One frame of `dt` seconds, then the scene's run of the due calls.
    void frame(float dt) {
        // The clock moves first, so a call with a 0.5 s delay is due within a frame of 0.5 s.
        clock.beginFrame(dt);
        calls.run();
    }

    sim::SimClock clock;
    // Declared after the clock, which must exist before this is built on it.
    DelayedCalls calls{clock};
    std::vector<std::string> ran;
    // Just the addresses of the two owners matter; their equal values do not make them the same
    // owner.
    const int owner = 0;
    const int otherOwner = 0;
};

TEST_F(DelayedCallsTest, TheNextDueTimeIsTheEarliestPendingCall) {
    EXPECT_FALSE(calls.nextDueTime().has_value());
    // Moves off zero so that due times differ from delays: 0.5 + 1 = 1.5 and 0.5 + 2 = 2.5.
    frame(0.5f);
    schedule(&owner, "late", 2.0f);
    schedule(&owner, "soon", 1.0f);
    EXPECT_FLOAT_EQ(*calls.nextDueTime(), 1.5f);
    calls.cancel(&owner, "soon");
    EXPECT_FLOAT_EQ(*calls.nextDueTime(), 2.5f);
    frame(2.0f);
    EXPECT_FALSE(calls.nextDueTime().has_value());
}

TEST_F(DelayedCallsTest, RunsOnceWhenTheFrameClockReachesItsTime) {
    frame(0.5f);
    schedule(&owner, "fadeOut", 1.0f);
    frame(0.25f);
    frame(0.5f);
    EXPECT_TRUE(ran.empty()) << "0.75 s of the 1 s delay have passed";
    EXPECT_TRUE(calls.isPending(&owner, "fadeOut"));
    // The clock reaches 1.5 s, exactly the due time, and that is enough. These steps are exact in
    // binary, so no rounding blurs the comparison.
    frame(0.25f);
    EXPECT_EQ(ran, std::vector<std::string>{"fadeOut"});
    EXPECT_FALSE(calls.isPending(&owner, "fadeOut"));
    frame(1.0f);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(DelayedCallsTest, CallsDueInOneRunGoEarliestFirstThenInSchedulingOrder) {
    schedule(&owner, "late", 2.0f);
    schedule(&owner, "early", 1.0f);
    schedule(&otherOwner, "alsoEarly", 1.0f);
    frame(3.0f);  // a long frame, as after coming back from the background
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "alsoEarly", "late"}));
}

TEST_F(DelayedCallsTest, ACallCancelledByAnEarlierCallOfTheSameRunDoesNotRun) {
    // All three calls are due at 1 s and this one was scheduled first. The run must therefore look
    // at what is still pending before each call, not work through a list fixed at its start.
    calls.invoke(&owner, "open", 1.0f, [this] {
        ran.push_back("open");
        calls.cancel(&owner, "deactivate");
        calls.cancelAll(&otherOwner);
    });
    schedule(&owner, "deactivate", 1.0f);
    schedule(&otherOwner, "UpdateSafeArea", 1.0f);
    frame(1.0f);
    EXPECT_EQ(ran, std::vector<std::string>{"open"});
    frame(1.0f);
    EXPECT_EQ(ran, std::vector<std::string>{"open"});
}

TEST_F(DelayedCallsTest, ACallScheduledByARunningCallWaitsForTheNextRun) {
    calls.invoke(&owner, "first", 0.5f, [this] {
        ran.push_back("first");
        // Due at once, yet it waits; otherwise a call that rescheduled itself without delay would
        // keep one run going forever.
        schedule(&owner, "second", 0.0f);
    });
    frame(0.5f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_TRUE(calls.isPending(&owner, "second"));
    frame(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DelayedCallsTest, ACallMayScheduleItselfAgain) {
    std::function<void()> tick = [&] {
        ran.push_back("tick");
        calls.invoke(&owner, "tick", 1.0f, tick);
    };
    calls.invoke(&owner, "tick", 1.0f, tick);
    // Four half-second frames reach 2 s, so the call runs at 1 s and 2 s and leaves a third
    // pending for 3 s.
    for (int i = 0; i < 4; ++i) frame(0.5f);
    EXPECT_EQ(ran.size(), 2u);
    calls.cancel(&owner, "tick");
    frame(5.0f);
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(DelayedCallsTest, CancelTakesOnlyThatOwnersCallsOfThatName) {
    schedule(&owner, "fadeOut", 1.0f);
    // The same owner and name may be pending twice; one cancel takes both.
    schedule(&owner, "fadeOut", 2.0f);
    schedule(&owner, "deactivate", 1.0f);
    schedule(&otherOwner, "fadeOut", 1.0f);
    calls.cancel(&owner, "fadeOut");
    EXPECT_FALSE(calls.isPending(&owner, "fadeOut"));
    EXPECT_TRUE(calls.isPending(&owner, "deactivate"));
    EXPECT_TRUE(calls.isPending(&otherOwner, "fadeOut"));
    frame(2.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"deactivate", "fadeOut"}));
}

TEST_F(DelayedCallsTest, CancelAllTakesEveryPendingCallOfOneOwner) {
    schedule(&owner, "fadeOut", 1.0f);
    schedule(&owner, "deactivate", 0.5f);
    schedule(&otherOwner, "UpdateSafeArea", 0.1f);
    calls.cancelAll(&owner);
    frame(1.0f);
    EXPECT_EQ(ran, std::vector<std::string>{"UpdateSafeArea"});
}

}  // namespace
}  // namespace tobrel
