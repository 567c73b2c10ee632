#include "platform/delayed_calls.hpp"

#include <algorithm>

namespace tobrel {

void DelayedCalls::invoke(const void* owner, const std::string& name, float delay,
                          std::function<void()> call) {
    m_calls.push_back({owner, name, m_clock.time() + delay, std::move(call)});
}

void DelayedCalls::cancel(const void* owner, const std::string& name) {
    for (auto& c : m_calls) {
        if (c.owner == owner && c.name == name) c.cancelled = true;
    }
}

void DelayedCalls::cancelAll(const void* owner) {
    for (auto& c : m_calls) {
        if (c.owner == owner) c.cancelled = true;
    }
}

bool DelayedCalls::isPending(const void* owner, const std::string& name) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && c.name == name;
    });
}

void DelayedCalls::run() {
    const float now = m_clock.time();
    // Take the due calls out first: a call may schedule or cancel others.
    std::vector<Call> due;
    for (auto& c : m_calls) {
        if (!c.cancelled && c.dueTime <= now) {
            due.push_back(std::move(c));
            c.cancelled = true;
        }
    }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled; });
    for (auto& c : due) {
        c.call();
    }
}

} // namespace tobrel
