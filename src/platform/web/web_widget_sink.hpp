#pragma once

// Web host: the widgets on the page.
// Implements WidgetSink by handing each property change straight to the page, by numbers:
// widgets are numbered in the order the scene lists them, property names get a number the
// first time they are written (the page learns the name once). The page finds the element of
// each widget by its data-widget name and writes the change at once, except what it must
// compose (a node's transform, a bar's fill), which apply() writes once per frame. A motion
// becomes an animation the compositor plays while the core's frames are skipped.
// Limits: a widget without an element on the page is kept in step by the core only.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/toolkit/widget.hpp"
#include "platform/web/web_clock_input.hpp"

namespace tobrel::web {

class WebWidgetSink : public WidgetSink {
public:
    // Ties the widgets to their elements and control events; the number of widget i is i.
    void registerWidgets(const std::vector<Widget*>& widgets);
    // The name of widget number `widget`, or an empty text when there is none.
    const std::string& nameOf(int widget) const;
    // Writes what the page composes from the frame's changes.
    void apply();

    void setBool(const std::string& widget, std::string_view property, bool value) override;
    void setNumber(const std::string& widget, std::string_view property, double value) override;
    void setText(const std::string& widget, std::string_view property, std::string_view value) override;
    void setColor(const std::string& widget, std::string_view property, Color value) override;
    void setTextList(const std::string& widget, std::string_view property,
                     const std::vector<std::string>& values) override;
    void fireTrigger(const std::string& widget, std::string_view trigger) override;
    // The page plays a motion as an animation of the element's transform, timed on the page's
    // clock: its numbers are sampled here, so that one curve serves the core and the page.
    void setMotion(const std::string& widget, std::string_view property, const Motion* motion) override;
    void setClock(const WebClock& clock) { m_clock = &clock; }
    // Whether the page plays motions; a page that cannot needs every frame of a session.
    bool playsMotions() const;

private:
    int numberOf(const std::string& widget) const;
    int propertyNumber(std::string_view property);

    std::vector<std::string> m_names;
    // By the address of the widget's own name (stable while the widget lives), so that a
    // write finds its widget without hashing the text.
    std::unordered_map<const std::string*, int> m_numbers;
    std::vector<std::string> m_properties;
    const WebClock* m_clock = nullptr;
};

}  // namespace tobrel::web
