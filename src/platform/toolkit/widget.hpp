#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/toolkit/motion.hpp"

namespace tobrel {

class OpacityGroup;
class WidgetRegistry;

// Receives widget properties: the changes of a frame (host) or a full description (tests).
class WidgetSink {
public:
    virtual ~WidgetSink() = default;
    virtual void setBool(const std::string& widget, std::string_view property, bool value) = 0;
    virtual void setNumber(const std::string& widget, std::string_view property, double value) = 0;
    virtual void setText(const std::string& widget, std::string_view property, std::string_view value) = 0;
    virtual void setColor(const std::string& widget, std::string_view property, Color value) = 0;
    virtual void setTextList(const std::string& widget, std::string_view property,
                             const std::vector<std::string>& values) = 0;
    virtual void fireTrigger(const std::string& widget, std::string_view trigger) = 0;
    // How `property` moves on while no frame runs, or null when it stands still. A host that
    // runs every frame sees each number set and may ignore motions.
    virtual void setMotion(const std::string& /*widget*/, std::string_view /*property*/,
                           const Motion* /*motion*/) {}
};

// A retained control: plain state, named after the component field it fills.
// Every change marks a property dirty; the host reads the changes once per frame.
class Widget {
public:
    explicit Widget(std::string name) : m_name(std::move(name)) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const std::string& name() const { return m_name; }

    // Whether the screen object is active (shown).
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The control's name for assistive technology, in the interface language.
    const std::string& accessibleName() const { return m_accessibleName; }
    void setAccessibleName(const std::string& accessibleName);
    // What assistive technology reads as the control's value ("1 minute 5 seconds of
    // 5 minutes"), when its number alone says too little; empty: the number.
    const std::string& accessibleValue() const { return m_accessibleValue; }
    void setAccessibleValue(const std::string& accessibleValue);

    // The opacity group this widget sits in; a non-interactable group blocks its input.
    void setGroup(OpacityGroup* group) { m_group = group; }
    OpacityGroup* group() const { return m_group; }

    // Whether a user can operate this control now: shown, interactable itself and
    // inside interactable groups.
    bool acceptsInput() const;

    // Host events.
    void pointerDown();
    void pointerUp();
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;

    // Writes the properties changed since the last flush, then forgets them.
    void flush(WidgetSink& sink);
    // Writes every property.
    void describe(WidgetSink& sink) const;

    // Joins a registry; the whole widget counts as changed, so the host's next read of the
    // changes shows it complete.
    void attach(WidgetRegistry* registry);

protected:
    enum Property : std::uint32_t {
        SHOWN = 1u << 0,
        TEXT = 1u << 1,
        ALPHA = 1u << 2,
        COLOR = 1u << 3,
        PICTURE = 1u << 4,
        INTERACTABLE = 1u << 5,
        VALUE = 1u << 6,
        RANGE = 1u << 7,
        OPTIONS = 1u << 8,
        POSITION = 1u << 9,
        SCALE = 1u << 10,
        BLOCKS_TOUCHES = 1u << 11,
        DRAWN = 1u << 12,
        TRIGGER = 1u << 13,
        LAYOUT = 1u << 14,
        ACCESSIBLE_NAME = 1u << 15,
        ACCESSIBLE_VALUE = 1u << 16,
        EXPANDED = 1u << 17,
        MOTION = 1u << 18,
        PRESSED = 1u << 19,
        ALL = 0xffffffffu,
    };
    void markDirty(std::uint32_t properties);
    virtual bool interactableSelf() const { return true; }
    // Writes the properties in `mask` (the base writes SHOWN).
    virtual void write(WidgetSink& sink, std::uint32_t mask) const;
    virtual void clearTransient() {}

private:
    std::string m_name;
    std::string m_accessibleName;
    std::string m_accessibleValue;
    bool m_shown = true;
    OpacityGroup* m_group = nullptr;
    WidgetRegistry* m_registry = nullptr;
    std::uint32_t m_dirty = 0;
};

}  // namespace tobrel
