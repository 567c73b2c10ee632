/*
 * Turns state changes of the toolkit's controls into property writes for a host. A setter stores
 * its value and, when that differs from the old one, marks a property bit dirty; a later flush
 * calls write() with the collected mask, and write() sends the fields those bits name to the sink.
 * Input from the host enters through click() and the userSet methods, which ask acceptsInput()
 * first and then take the same setters as the program does, so bindings run alike for both.
 * Bindings run at once inside the setter, before the host has been sent the new value.
 */
#include "platform/toolkit/controls.hpp"

#include <algorithm>
#include <cmath>

namespace tobrel {

namespace {
// Stores the value and tells whether it differed, so that setting the same value every frame costs
// the host nothing. Equality is exact: a float that moves by the smallest step counts as changed.
template <class T>
bool assign(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}
}  // namespace

// OpacityGroup

void OpacityGroup::setAlpha(float alpha) {
    if (assign(m_alpha, alpha)) markDirty(ALPHA);
}
void OpacityGroup::setAlphaMotion(const std::optional<Motion>& motion) {
    if (assign(m_alphaMotion, motion)) markDirty(MOTION);
}
void OpacityGroup::setInteractable(bool interactable) {
    if (assign(m_interactable, interactable)) markDirty(INTERACTABLE);
}
void OpacityGroup::setBlocksTouches(bool blocks) {
    if (assign(m_blocksTouches, blocks)) markDirty(BLOCKS_TOUCHES);
}
void OpacityGroup::write(WidgetSink& sink, std::uint32_t mask) const {
    // The base call comes first in every override here: it writes the properties common to all
    // widgets, and leaving it out would lose those changes, since a flush forgets the dirty bits
    // afterwards.
    Widget::write(sink, mask);
    if ((mask & ALPHA) != 0) sink.setNumber(name(), "alpha", m_alpha);
    // A null pointer tells the sink that the number stands still, so removing a motion is sent as
    // a change too. Otherwise the pointer leads into this widget's own field, which the next
    // setAlphaMotion() overwrites.
    if ((mask & MOTION) != 0) sink.setMotion(name(), "alpha", m_alphaMotion ? &*m_alphaMotion : nullptr);
    if ((mask & INTERACTABLE) != 0) sink.setBool(name(), "interactable", m_interactable);
    if ((mask & BLOCKS_TOUCHES) != 0) sink.setBool(name(), "blocksTouches", m_blocksTouches);
}

// Label

void Label::setText(const std::string& text) {
    if (assign(m_text, text)) markDirty(TEXT);
}
void Label::setAlpha(float alpha) {
    if (assign(m_alpha, alpha)) markDirty(ALPHA);
}
void Label::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & TEXT) != 0) sink.setText(name(), "text", m_text);
    if ((mask & ALPHA) != 0) sink.setNumber(name(), "alpha", m_alpha);
}

// Image

void Image::setColor(Color color) {
    if (assign(m_color, color)) markDirty(COLOR);
}
void Image::setPicture(const std::string& picture) {
    if (assign(m_picture, picture)) markDirty(PICTURE);
}
void Image::setDrawn(bool drawn) {
    if (assign(m_drawn, drawn)) markDirty(DRAWN);
}
void Image::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & COLOR) != 0) sink.setColor(name(), "color", m_color);
    if ((mask & PICTURE) != 0) sink.setText(name(), "picture", m_picture);
    if ((mask & DRAWN) != 0) sink.setBool(name(), "drawn", m_drawn);
}

// Button

void Button::setInteractable(bool interactable) {
    if (assign(m_interactable, interactable)) markDirty(INTERACTABLE);
}
void Button::setImageDrawn(bool drawn) {
    if (assign(m_imageDrawn, drawn)) markDirty(DRAWN);
}
void Button::setPicture(const std::string& picture) {
    if (assign(m_picture, picture)) markDirty(PICTURE);
}
void Button::setExpanded(bool expanded) {
    // An empty optional equals neither true nor false, so the first call counts as a change even
    // with false, and the host learns that the button has this state.
    if (m_expanded != expanded) {
        m_expanded = expanded;
        markDirty(EXPANDED);
    }
}
void Button::setPressed(bool pressed) {
    if (m_pressed != pressed) {
        m_pressed = pressed;
        markDirty(PRESSED);
    }
}
// A refused click marks nothing dirty, unlike a refused drag or toggle: the button holds no value
// that the host could be showing wrongly.
void Button::click() {
    if (!acceptsInput()) {
        return;
    }
    // A binding may rebind or disable the button: run a copy.
    const auto bindings = onClick;
    for (const auto& f : bindings) {
        f();
    }
}
void Button::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & INTERACTABLE) != 0) sink.setBool(name(), "interactable", m_interactable);
    if ((mask & DRAWN) != 0) sink.setBool(name(), "drawn", m_imageDrawn);
    if ((mask & PICTURE) != 0) sink.setText(name(), "picture", m_picture);
    // The second test matters for a full description, whose mask has every bit set: a button that
    // was never given the state must not be shown as a collapsed one.
    if ((mask & EXPANDED) != 0 && m_expanded) sink.setBool(name(), "expanded", *m_expanded);
    if ((mask & PRESSED) != 0 && m_pressed) sink.setBool(name(), "pressed", *m_pressed);
}

// Slider

void Slider::setRange(float minValue, float maxValue) {
    // Both results are stored before they are tested; calling assign() inside the || would skip
    // the maximum whenever the minimum had changed.
    const bool minChanged = assign(m_min, minValue);
    const bool maxChanged = assign(m_max, maxValue);
    if (minChanged || maxChanged) markDirty(RANGE);
    // Fits the present value into the new range without telling the bindings: a value of 8 becomes
    // 5 when the range shrinks to 0 to 5, and code that follows the value through onValueChanged
    // doesn't hear of it.
    setValueWithoutNotify(m_value);
}
void Slider::setWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    setValueWithoutNotify(m_value);
}
void Slider::setValueWithoutNotify(float value) {
    if (m_wholeNumbers) value = std::round(value);
    // The clamp follows the rounding, so the bounds have the last word: in whole steps from 0 to
    // 10, 2.5 becomes 3 and 12 becomes 10. Taking the smaller and larger bound keeps std::clamp's
    // precondition when a range is given in reverse.
    if (assign(m_value, std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max)))) {
        markDirty(VALUE);
    }
}
void Slider::setValue(float value) {
    const float old = m_value;
    setValueWithoutNotify(value);
    // Compares the stored value, after rounding and clamping, with the old one: at a maximum of 5,
    // a request for 9 stays at 5 and notifies nobody.
    if (m_value != old) {
        // The copy lets a binding add or remove bindings while the loop runs.
        const auto bindings = onValueChanged;
        for (const auto& f : bindings) f(m_value);
    }
}
void Slider::setInteractable(bool interactable) {
    if (assign(m_interactable, interactable)) markDirty(INTERACTABLE);
}
void Slider::userSetValue(float value) {
    // A host's value that is no number moves nothing (its bindings convert it to ints).
    if (acceptsInput() && !std::isnan(value)) {
        setValue(value);
    } else {
        markDirty(VALUE);  // the host's control, moved anyway, shows the value again
    }
}
void Slider::setValueMotion(const std::optional<Motion>& motion) {
    if (assign(m_valueMotion, motion)) markDirty(MOTION);
}
void Slider::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    // The range goes out before the value, so a host control that limits its value to its range
    // already has the new bounds when the value arrives.
    if ((mask & RANGE) != 0) {
        sink.setNumber(name(), "min", m_min);
        sink.setNumber(name(), "max", m_max);
    }
    if ((mask & VALUE) != 0) sink.setNumber(name(), "value", m_value);
    if ((mask & MOTION) != 0) sink.setMotion(name(), "value", m_valueMotion ? &*m_valueMotion : nullptr);
    if ((mask & INTERACTABLE) != 0) sink.setBool(name(), "interactable", m_interactable);
}

// Toggle

void Toggle::setIsOn(bool on) {
    // The new state is stored before the bindings run, so isOn() agrees with their argument, and a
    // binding that sets the same state again ends here instead of looping.
    if (assign(m_isOn, on)) {
        markDirty(VALUE);
        const auto bindings = onValueChanged;
        for (const auto& f : bindings) f(m_isOn);
    }
}
void Toggle::setInteractable(bool interactable) {
    if (assign(m_interactable, interactable)) markDirty(INTERACTABLE);
}
void Toggle::userSetIsOn(bool on) {
    if (acceptsInput()) {
        setIsOn(on);
    } else {
        // Nothing changed here, but the host's control may already have flipped; marking the value
        // makes the next flush put it back.
        markDirty(VALUE);
    }
}
void Toggle::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & VALUE) != 0) sink.setBool(name(), "value", m_isOn);
    if ((mask & INTERACTABLE) != 0) sink.setBool(name(), "interactable", m_interactable);
}

// Dropdown

void Dropdown::setOptions(std::vector<std::string> options) {
    if (assign(m_options, options)) markDirty(OPTIONS);
}
void Dropdown::setValue(int value) {
    // With three options the last index is 2, so 7 becomes 2. With none, the inner max keeps the
    // upper bound at 0 rather than -1, so the value is 0; options therefore have to be set before
    // a value that relies on them.
    const int last = std::max(0, static_cast<int>(m_options.size()) - 1);
    if (assign(m_value, std::clamp(value, 0, last))) {
        markDirty(VALUE);
        const auto bindings = onValueChanged;
        for (const auto& f : bindings) f(m_value);
    }
}
void Dropdown::setInteractable(bool interactable) {
    if (assign(m_interactable, interactable)) markDirty(INTERACTABLE);
}
void Dropdown::userSetValue(int value) {
    if (acceptsInput()) {
        setValue(value);
    } else {
        // Sends the unchanged choice again, as a refused toggle does.
        markDirty(VALUE);
    }
}
void Dropdown::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & OPTIONS) != 0) sink.setTextList(name(), "options", m_options);
    if ((mask & VALUE) != 0) sink.setNumber(name(), "value", m_value);
    if ((mask & INTERACTABLE) != 0) sink.setBool(name(), "interactable", m_interactable);
}

// Node

void Node::setLocalPosition(Vec2 position) {
    if (assign(m_position, position)) markDirty(POSITION);
}
void Node::setScale(float scale) {
    if (assign(m_scale, scale)) markDirty(SCALE);
}
void Node::setScaleMotion(const std::optional<Motion>& motion) {
    if (assign(m_scaleMotion, motion)) markDirty(MOTION);
}
void Node::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    // One bit covers both coordinates, so a move along x alone sends y as well.
    if ((mask & POSITION) != 0) {
        sink.setNumber(name(), "x", m_position.x);
        sink.setNumber(name(), "y", m_position.y);
    }
    if ((mask & SCALE) != 0) sink.setNumber(name(), "scale", m_scale);
    if ((mask & MOTION) != 0) sink.setMotion(name(), "scale", m_scaleMotion ? &*m_scaleMotion : nullptr);
}

// Animator

void Animator::setTrigger(const std::string& trigger) {
    m_lastTrigger = trigger;
    // No comparison with the last trigger: a trigger is an event, and firing the same one twice in
    // a frame must reach the host twice, in order. The queue is emptied through clearTransient(),
    // because write() is const.
    m_pending.push_back(trigger);
    markDirty(TRIGGER);
}
void Animator::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & TRIGGER) != 0) {
        for (const auto& t : m_pending) sink.fireTrigger(name(), t);
    }
}

// ScrollView

void ScrollView::setHeights(float viewHeight, float contentHeight) {
    // Marks nothing dirty, since the heights come from the host. They only feed showTop(), so new
    // heights move the content at its next call.
    m_viewHeight = viewHeight;
    m_contentHeight = contentHeight;
}
void ScrollView::setContentOffset(Vec2 offset) {
    if (assign(m_contentOffset, offset)) markDirty(POSITION);
}
// The content hangs from the view's bottom edge: a taller one is lowered by the difference.
void ScrollView::showTop() {
    // A content of 1000 in a view of 400 gets y = -600; one of 300 fits and stays at 0.
    m_contentOffset = {0.0f, m_contentHeight > m_viewHeight ? m_viewHeight - m_contentHeight : 0.0f};
    markDirty(POSITION);
}
void ScrollView::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & POSITION) != 0) {
        sink.setNumber(name(), "contentX", m_contentOffset.x);
        sink.setNumber(name(), "contentY", m_contentOffset.y);
    }
}

// RectLayout

void RectLayout::setAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    const bool minChanged = assign(m_anchorMin, anchorMin);
    const bool maxChanged = assign(m_anchorMax, anchorMax);
    if (minChanged || maxChanged) markDirty(LAYOUT);
}
void RectLayout::setOffsetMin(Vec2 offset) {
    if (assign(m_offsetMin, offset)) markDirty(LAYOUT);
}
void RectLayout::setOffsetMax(Vec2 offset) {
    if (assign(m_offsetMax, offset)) markDirty(LAYOUT);
}
void RectLayout::sizeChanged() {
    // Runs on a copy, so a handler may change the list of handlers.
    const auto handlers = onSizeChanged;
    for (const auto& f : handlers) f();
}
void RectLayout::write(WidgetSink& sink, std::uint32_t mask) const {
    Widget::write(sink, mask);
    if ((mask & LAYOUT) != 0) {
        sink.setNumber(name(), "offsetMinX", m_offsetMin.x);
        sink.setNumber(name(), "offsetMinY", m_offsetMin.y);
        sink.setNumber(name(), "offsetMaxX", m_offsetMax.x);
        sink.setNumber(name(), "offsetMaxY", m_offsetMax.y);
    }
}

}  // namespace tobrel
