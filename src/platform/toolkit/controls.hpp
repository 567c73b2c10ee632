#pragma once

// The toolkit's controls, each a plain retained state with its host properties.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/widget.hpp"

namespace tobrel {

// Groups controls under one opacity; a non-interactable group blocks their input.
class OpacityGroup : public Widget {
public:
    using Widget::Widget;
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    // How the opacity moves on between the core's frames (a fade); none: it stands still.
    const std::optional<Motion>& alphaMotion() const { return m_alphaMotion; }
    void setAlphaMotion(const std::optional<Motion>& motion);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    bool blocksTouches() const { return m_blocksTouches; }
    void setBlocksTouches(bool blocks);

protected:
    bool interactableSelf() const override { return m_interactable; }
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    float m_alpha = 1.0f;
    std::optional<Motion> m_alphaMotion;
    bool m_interactable = true;
    bool m_blocksTouches = true;
};

// A text label. Its alpha is the text colour's opacity (labels fade on their own).
class Label : public Widget {
public:
    using Widget::Widget;
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    std::string m_text;
    float m_alpha = 1.0f;
};

// An image with a tint and a picture; `drawn` switches the image itself on and off.
class Image : public Widget {
public:
    using Widget::Widget;
    Color color() const { return m_color; }
    void setColor(Color color);
    const std::string& picture() const { return m_picture; }
    void setPicture(const std::string& picture);
    bool drawn() const { return m_drawn; }
    void setDrawn(bool drawn);

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    Color m_color;
    std::string m_picture;
    bool m_drawn = true;
};

// A push button whose own image is its visible face.
class Button : public Widget {
public:
    using Widget::Widget;
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    bool imageDrawn() const { return m_imageDrawn; }
    void setImageDrawn(bool drawn);
    const std::string& picture() const { return m_picture; }
    void setPicture(const std::string& picture);
    // Whether the part of the screen this button opens is open now. Only a button that opens
    // something has the state: the first call makes it one.
    std::optional<bool> expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Whether an on/off button is on now. Only an on/off button has the state: the first call
    // makes it one.
    std::optional<bool> pressed() const { return m_pressed; }
    void setPressed(bool pressed);

    // A tap from the host: runs the bindings when the button accepts input.
    void click();
    std::vector<std::function<void()>> onClick;

protected:
    bool interactableSelf() const override { return m_interactable; }
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    bool m_interactable = true;
    bool m_imageDrawn = true;
    std::string m_picture;
    std::optional<bool> m_expanded;
    std::optional<bool> m_pressed;
};

class Slider : public Widget {
public:
    using Widget::Widget;
    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float minValue, float maxValue);
    // A slider of whole steps takes the nearest whole number of any value it is given, as
    // the page's slider of step 1 does.
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool whole);
    float value() const { return m_value; }
    // Clamps to the range (and rounds, in whole steps); notifies the bindings when the value
    // changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // How the value moves on between the core's frames (a progress bar during a session);
    // none: it stands still.
    const std::optional<Motion>& valueMotion() const { return m_valueMotion; }
    void setValueMotion(const std::optional<Motion>& motion);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    // A user's drag from the host. Refused while the control does not accept input (its
    // panel closed under the finger, say): the host is then sent the value to show again.
    void userSetValue(float value);
    std::vector<std::function<void(float)>> onValueChanged;

protected:
    bool interactableSelf() const override { return m_interactable; }
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    std::optional<Motion> m_valueMotion;
    bool m_interactable = true;
};

class Toggle : public Widget {
public:
    using Widget::Widget;
    bool isOn() const { return m_isOn; }
    // Notifies the bindings when the state changes.
    void setIsOn(bool on);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    void userSetIsOn(bool on);
    std::vector<std::function<void(bool)>> onValueChanged;

protected:
    bool interactableSelf() const override { return m_interactable; }
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    bool m_isOn = false;
    bool m_interactable = true;
};

class Dropdown : public Widget {
public:
    using Widget::Widget;
    const std::vector<std::string>& options() const { return m_options; }
    void setOptions(std::vector<std::string> options);
    int value() const { return m_value; }
    // Clamps into the options; notifies the bindings when the value changes.
    void setValue(int value);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    void userSetValue(int value);
    std::vector<std::function<void(int)>> onValueChanged;

protected:
    bool interactableSelf() const override { return m_interactable; }
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    std::vector<std::string> m_options;
    int m_value = 0;
    bool m_interactable = true;
};

// A screen object with a local position and a uniform scale.
class Node : public Widget {
public:
    using Widget::Widget;
    Vec2 localPosition() const { return m_position; }
    void setLocalPosition(Vec2 position);
    float scale() const { return m_scale; }
    void setScale(float scale);
    // How the scale moves on between the core's frames; none: it stands still.
    const std::optional<Motion>& scaleMotion() const { return m_scaleMotion; }
    void setScaleMotion(const std::optional<Motion>& motion);

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    Vec2 m_position;
    float m_scale = 1.0f;
    std::optional<Motion> m_scaleMotion;
};

// An animation controller fired by named triggers ("Open", "Close").
class Animator : public Widget {
public:
    using Widget::Widget;
    void setTrigger(const std::string& trigger);
    // The last trigger fired, for tests and the host.
    const std::string& lastTrigger() const { return m_lastTrigger; }

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;
    void clearTransient() override { m_pending.clear(); }

private:
    std::string m_lastTrigger;
    std::vector<std::string> m_pending;
};

// A scrolling area: the host reports the heights, the core places the content.
class ScrollView : public Widget {
public:
    using Widget::Widget;
    float viewHeight() const { return m_viewHeight; }
    float contentHeight() const { return m_contentHeight; }
    void setHeights(float viewHeight, float contentHeight);  // from the host
    Vec2 contentOffset() const { return m_contentOffset; }
    void setContentOffset(Vec2 offset);
    // Shows the content's beginning at the top of the view. Written to the host even when the
    // offset is the same, since the user may have scrolled the host's view since.
    void showTop();

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    float m_viewHeight = 0.0f;
    float m_contentHeight = 0.0f;
    Vec2 m_contentOffset;
};

// A layout rectangle: anchors in the parent and the two corner offsets.
class RectLayout : public Widget {
public:
    using Widget::Widget;
    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    void setAnchors(Vec2 anchorMin, Vec2 anchorMax);
    Vec2 offsetMin() const { return m_offsetMin; }
    Vec2 offsetMax() const { return m_offsetMax; }
    void setOffsetMin(Vec2 offset);
    void setOffsetMax(Vec2 offset);
    // Overall scale on screen (own scale times the parents').
    Vec2 lossyScale() const { return m_lossyScale; }
    void setLossyScale(Vec2 scale) { m_lossyScale = scale; }
    // The host reports a new size of this rectangle.
    void sizeChanged();
    std::vector<std::function<void()>> onSizeChanged;

protected:
    void write(WidgetSink& sink, std::uint32_t mask) const override;

private:
    Vec2 m_anchorMin;
    Vec2 m_anchorMax{1.0f, 1.0f};
    Vec2 m_offsetMin;
    Vec2 m_offsetMax;
    Vec2 m_lossyScale{1.0f, 1.0f};
};

}  // namespace tobrel
