#include "platform/toolkit/widget_registry.hpp"

#include <algorithm>

namespace tobrel {

Widget* WidgetRegistry::find(const std::string& name) const {
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

void WidgetRegistry::noteChanged(Widget& widget) {
    m_changed.push_back(&widget);
}

void WidgetRegistry::flushChanges(WidgetSink& sink) {
    // A widget is listed once per clean-to-dirty change, so the list holds no duplicates.
    std::vector<Widget*> changed;
    changed.swap(m_changed);
    for (Widget* w : changed) {
        w->flush(sink);
    }
}

}  // namespace tobrel
