#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"

namespace tobrel {

// Runs a component's named operation after a delay on the frame clock.
class DelayedCalls {
public:
    explicit DelayedCalls(const Clock& clock) : m_clock(clock) {}
    void invoke(const void* owner, const std::string& name, float delay, std::function<void()> call);
    void cancel(const void* owner, const std::string& name);
    void cancelAll(const void* owner);
    bool isPending(const void* owner, const std::string& name) const;
    std::size_t pendingCount() const { return m_calls.size(); }
    // The clock time at which the earliest pending call is due, or nothing when none is.
    std::optional<float> nextDueTime() const;
    // Runs the calls due by now, earliest due first (in the order they were scheduled when due
    // at the same time). A call cancelled by one that ran before it does not run; calls
    // scheduled meanwhile wait for the next run.
    void run();

private:
    struct Call {
        std::uint64_t id;
        const void* owner;
        std::string name;
        float dueTime;
        std::function<void()> call;
    };
    const Clock& m_clock;
    std::vector<Call> m_calls;
    std::uint64_t m_nextId = 0;
};

}  // namespace tobrel
