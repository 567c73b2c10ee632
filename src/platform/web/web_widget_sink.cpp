/*
 * Translates widget and property names to numbers and passes each change to the page under them.
 * Widgets get their numbers in registerWidgets(), which has to run before their changes are
 * written; properties get theirs on first use. Motions also need the clock from setClock(),
 * because their start is sent in the page's time.
 */
#include "platform/web/web_widget_sink.hpp"

#include <algorithm>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

void WebWidgetSink::registerWidgets(const std::vector<Widget*>& widgets) {
    for (const Widget* w : widgets) {
        // Numbers continue from the names already held, so a second call adds widgets without
        // renumbering the earlier ones.
        const int number = static_cast<int>(m_names.size());
        m_names.push_back(w->name());
        // The key is the address of the widget's own string, not of the copy in m_names, so writes
        // must pass w->name() itself to take the fast path.
        m_numbers[&w->name()] = number;
        tobrel_js_widget_register(number, w->name().c_str());
    }
}

const std::string& WebWidgetSink::nameOf(int widget) const {
    // A static text, because the method returns a reference that must outlive the call.
    static const std::string none;
    if (widget < 0 || widget >= static_cast<int>(m_names.size())) return none;
    return m_names[static_cast<std::size_t>(widget)];
}

int WebWidgetSink::numberOf(const std::string& widget) const {
    const auto it = m_numbers.find(&widget);
    if (it != m_numbers.end()) return it->second;
    // A name that is not the widget's own text (a copy): found by its text.
    const auto named = std::find(m_names.begin(), m_names.end(), widget);
    // If two widgets share a name, a copy of it finds the one registered first. An unknown name
    // gives -1, which the setters pass on to the page.
    return named == m_names.end() ? -1 : static_cast<int>(named - m_names.begin());
}

// The setters call this while building their arguments, so the page learns a new name before the
// write that uses its number. Entries are only appended, which keeps earlier numbers valid.
int WebWidgetSink::propertyNumber(std::string_view property) {
    const auto it = std::find(m_properties.begin(), m_properties.end(), property);
    if (it != m_properties.end()) return static_cast<int>(it - m_properties.begin());
    const int number = static_cast<int>(m_properties.size());
    m_properties.emplace_back(property);
    tobrel_js_widget_property(number, m_properties.back().c_str());
    return number;
}

void WebWidgetSink::apply() {
    tobrel_js_widgets_apply();
}

void WebWidgetSink::setBool(const std::string& widget, std::string_view property, bool value) {
    tobrel_js_widget_bool(numberOf(widget), propertyNumber(property), value ? 1 : 0);
}

void WebWidgetSink::setNumber(const std::string& widget, std::string_view property, double value) {
    tobrel_js_widget_number(numberOf(widget), propertyNumber(property), value);
}

void WebWidgetSink::setText(const std::string& widget, std::string_view property, std::string_view value) {
    // The length goes along because a string_view need not end in a zero byte.
    tobrel_js_widget_text(numberOf(widget), propertyNumber(property), value.data(),
                          static_cast<int>(value.size()));
}

void WebWidgetSink::setColor(const std::string& widget, std::string_view property, Color value) {
    tobrel_js_widget_color(numberOf(widget), propertyNumber(property), value.r, value.g, value.b, value.a);
}

void WebWidgetSink::setTextList(const std::string& widget, std::string_view property,
                                const std::vector<std::string>& values) {
    std::vector<const char*> texts;
    texts.reserve(values.size());
    // These pointers borrow from `values` and hold only while it is unchanged, so the page has to
    // read them during the call.
    for (const auto& v : values) texts.push_back(v.c_str());
    tobrel_js_widget_text_list(numberOf(widget), propertyNumber(property), texts.data(),
                               static_cast<int>(texts.size()));
}

void WebWidgetSink::fireTrigger(const std::string& widget, std::string_view trigger) {
    tobrel_js_widget_trigger(numberOf(widget), trigger.data(), static_cast<int>(trigger.size()));
}

bool WebWidgetSink::playsMotions() const {
    // The page is asked once, and the answer is kept for the rest of the run.
    static const bool supported = tobrel_js_widget_motions_supported() != 0;
    return supported;
}

void WebWidgetSink::setMotion(const std::string& widget, std::string_view property, const Motion* motion) {
    if (!playsMotions()) return;
    // Written as a negated comparison so that a NaN duration also lands here. No motion, no clock
    // or no duration sends an empty sample list.
    if (motion == nullptr || m_clock == nullptr || !(motion->seconds > 0.0f)) {
        tobrel_js_widget_motion(numberOf(widget), propertyNumber(property), nullptr, 0, 0.0, 0.0);
        return;
    }
    // Enough points that the straight steps between them stay within a hundredth of a
    // percent of a curve's range; a straight motion needs its two ends.
    constexpr int CURVE_SAMPLES = 33;
    const int count = motion->curve == MotionCurve::Linear ? 2 : CURVE_SAMPLES;
    std::vector<float> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Positions run from 0 to 1 inclusive: 33 samples lie 1/32 apart, and 2 samples are just
        // the ends.
        samples[static_cast<std::size_t>(i)] =
            motion->valueAt(static_cast<float>(i) / static_cast<float>(count - 1));
    }
    tobrel_js_widget_motion(numberOf(widget), propertyNumber(property), samples.data(), count,
                            m_clock->millisecondsAt(motion->startTime),
                            static_cast<double>(motion->seconds) * 1000.0);
}

}  // namespace tobrel::web
