/*
 * Keeps a control's state and tells a sink what changed. A setter that really alters a value marks
 * its bit, and the first bit on a clean widget also lists it with its registry, whose flush later
 * writes the marked properties. Input runs the other way, from the host's pointer events to the
 * bound callbacks.
 */
#include "platform/toolkit/widget.hpp"

#include "platform/toolkit/controls.hpp"
#include "platform/toolkit/widget_registry.hpp"

namespace tobrel {

void Widget::setShown(bool shown) {
    if (m_shown != shown) {
        m_shown = shown;
        markDirty(SHOWN);
    }
}

void Widget::setAccessibleName(const std::string& accessibleName) {
    if (m_accessibleName != accessibleName) {
        m_accessibleName = accessibleName;
        markDirty(ACCESSIBLE_NAME);
    }
}

void Widget::setAccessibleValue(const std::string& accessibleValue) {
    if (m_accessibleValue != accessibleValue) {
        m_accessibleValue = accessibleValue;
        markDirty(ACCESSIBLE_VALUE);
    }
}

bool Widget::acceptsInput() const {
    if (!m_shown || !interactableSelf()) {
        return false;
    }
    // Groups nest, so the walk goes outward to the root: one hidden or non-interactable group at
    // any depth blocks the widget.
    for (const OpacityGroup* g = m_group; g != nullptr; g = g->group()) {
        if (!g->shown() || !g->interactable()) {
            return false;
        }
    }
    return true;
}

void Widget::pointerDown() {
    if (acceptsInput()) {
        // A binding may add or remove bindings: run a copy.
        const auto bindings = onPointerDown;
        for (const auto& f : bindings) {
            f();
        }
    }
}

void Widget::pointerUp() {
    // A release always reaches the control that was pressed, even if it was disabled meanwhile.
    const auto bindings = onPointerUp;
    for (const auto& f : bindings) {
        f();
    }
}

void Widget::attach(WidgetRegistry* registry) {
    m_registry = registry;
    markDirty(ALL & ~static_cast<std::uint32_t>(TRIGGER));
}

void Widget::markDirty(std::uint32_t properties) {
    const bool wasClean = m_dirty == 0;
    m_dirty |= properties;
    if (wasClean && m_registry != nullptr) {
        m_registry->noteChanged(*this);
    }
}

void Widget::flush(WidgetSink& sink) {
    // The mask is taken and cleared before writing, so a change made during the write marks the
    // widget again and lists it for the next flush instead of being lost.
    const std::uint32_t mask = m_dirty;
    m_dirty = 0;
    if (mask != 0) {
        write(sink, mask);
        clearTransient();
    }
}

void Widget::describe(WidgetSink& sink) const {
    // Leaves m_dirty alone, so changes still pending reach the next flush as usual.
    write(sink, ALL & ~static_cast<std::uint32_t>(TRIGGER));
}

void Widget::write(WidgetSink& sink, std::uint32_t mask) const {
    if ((mask & SHOWN) != 0) {
        sink.setBool(m_name, "shown", m_shown);
    }
    if ((mask & ACCESSIBLE_NAME) != 0 && !m_accessibleName.empty()) {
        sink.setText(m_name, "accessibleName", m_accessibleName);
    }
    if ((mask & ACCESSIBLE_VALUE) != 0 && !m_accessibleValue.empty()) {
        sink.setText(m_name, "accessibleValue", m_accessibleValue);
    }
}

}  // namespace tobrel
