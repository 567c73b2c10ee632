#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/widget.hpp"

namespace tobrel {

// Owns every widget of the scene by name and keeps the list of those changed.
class WidgetRegistry {
public:
    template <class W, class... Args>
    W& add(const std::string& name, Args&&... args) {
        auto widget = std::make_unique<W>(name, std::forward<Args>(args)...);
        W& ref = *widget;
        ref.attach(this);
        m_order.push_back(widget.get());
        m_byName[name] = std::move(widget);
        return ref;
    }

    Widget* find(const std::string& name) const;
    template <class W>
    W* find(const std::string& name) const {
        return dynamic_cast<W*>(find(name));
    }
    const std::vector<Widget*>& all() const { return m_order; }

    // Hands every widget changed since the last call to the sink, in the order they changed.
    void flushChanges(WidgetSink& sink);

    void noteChanged(Widget& widget);

private:
    std::map<std::string, std::unique_ptr<Widget>> m_byName;
    std::vector<Widget*> m_order;
    std::vector<Widget*> m_changed;
};

}  // namespace tobrel
