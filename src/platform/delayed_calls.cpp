/*
 * Keeps callbacks by owner and name, and runs each one once when run() finds its time reached. The
 * owner is only compared as an address, so an object whose callbacks use it must cancel them
 * before it goes away.
 */
#include "platform/delayed_calls.hpp"

#include <algorithm>
#include <utility>

namespace tobrel {

void DelayedCalls::invoke(const void* owner, const std::string& name, float delay,
                          std::function<void()> call) {
    // Scheduling the same name twice queues two calls; cancel() removes both.
    m_calls.push_back({m_nextId++, owner, name, m_clock.time() + delay, std::move(call)});
}

void DelayedCalls::cancel(const void* owner, const std::string& name) {
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::cancelAll(const void* owner) {
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == owner; });
}

bool DelayedCalls::isPending(const void* owner, const std::string& name) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == name; });
}

std::optional<float> DelayedCalls::nextDueTime() const {
    if (m_calls.empty()) return std::nullopt;
    return std::min_element(m_calls.begin(), m_calls.end(),
                            [](const Call& a, const Call& b) { return a.dueTime < b.dueTime; })
        ->dueTime;
}

void DelayedCalls::run() {
    const float now = m_clock.time();
    // Only calls queued by now are taken. One that schedules itself again with no delay waits for
    // the next run() instead of looping here.
    std::vector<std::pair<float, std::uint64_t>> due;
    for (const auto& c : m_calls) {
        if (c.dueTime <= now) due.emplace_back(c.dueTime, c.id);
    }
    // Ids grow with scheduling, so this also keeps the scheduling order among equal times.
    std::sort(due.begin(), due.end());
    // A call may schedule or cancel others: look each one up again just before it runs.
    for (const auto& entry : due) {
        const std::uint64_t id = entry.second;
        const auto it =
            std::find_if(m_calls.begin(), m_calls.end(), [id](const Call& c) { return c.id == id; });
        if (it == m_calls.end()) continue;
        auto call = std::move(it->call);
        // Removed before it runs, because the call may add to m_calls and invalidate the iterator.
        m_calls.erase(it);
        call();
    }
}

}  // namespace tobrel
