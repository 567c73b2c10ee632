#pragma once

// Web host: the widgets on the page.
// Implements WidgetSink by queueing each property change for the page, which writes the
// frame's changes into the DOM in one batch (apply()). Widgets are numbered in the order
// the scene lists them; the page finds the element of each by its data-widget name.
// Limits: a widget without an element on the page is kept in step by the core only.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/toolkit/widget.hpp"

namespace tobrel::web {

class WebWidgetSink : public WidgetSink {
public:
    // Ties the widgets to their elements and control events; the number of widget i is i.
    void registerWidgets(const std::vector<Widget*>& widgets);
    // The name of widget number `widget`, or an empty text when there is none.
    const std::string& nameOf(int widget) const;
    // Writes the queued changes into the page.
    void apply();

    void setBool(const std::string& widget, std::string_view property, bool value) override;
    void setNumber(const std::string& widget, std::string_view property, double value) override;
    void setText(const std::string& widget, std::string_view property, std::string_view value) override;
    void setColor(const std::string& widget, std::string_view property, Color value) override;
    void setTextList(const std::string& widget, std::string_view property,
                     const std::vector<std::string>& values) override;
    void fireTrigger(const std::string& widget, std::string_view trigger) override;

private:
    int numberOf(const std::string& widget) const;

    std::vector<std::string> m_names;
    std::unordered_map<std::string, int> m_numbers;
};

}  // namespace tobrel::web
