#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tobrel {

// An event without arguments. Subscribers are called in the order they subscribed;
// each subscription is identified by the key given to subscribe (usually the subscriber).
class VoidEvent {
public:
    void subscribe(const void* key, std::function<void()> handler) {
        m_handlers.emplace_back(key, std::move(handler));
    }
    void unsubscribe(const void* key) {
        std::erase_if(m_handlers, [key](const auto& h) { return h.first == key; });
    }
    bool hasSubscribers() const { return !m_handlers.empty(); }
    void raise() const {
        // A handler may unsubscribe itself: call a copy.
        const auto handlers = m_handlers;
        for (const auto& h : handlers) {
            h.second();
        }
    }

private:
    std::vector<std::pair<const void*, std::function<void()>>> m_handlers;
};

}  // namespace tobrel
