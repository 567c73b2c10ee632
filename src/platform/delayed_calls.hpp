#pragma once

#include <functional>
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
    // Runs, in the order they were scheduled, the calls due by now.
    void run();

private:
    struct Call {
        const void* owner;
        std::string name;
        float dueTime;
        std::function<void()> call;
        bool cancelled = false;
    };
    const Clock& m_clock;
    std::vector<Call> m_calls;
};

} // namespace tobrel
