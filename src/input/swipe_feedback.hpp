#pragma once

#include <string>

#include "input/swipe_recognizer.hpp"
#include "platform/component.hpp"
#include "platform/tweens.hpp"

namespace tobrel {

class AppControl;
class Label;
class Lang;
class OpacityGroup;

// What the rhythm display shows while a finger is down on the screen, so that the user sees
// what the finger is doing: the value a brisk flick is about to set, with an arrow its way
// (brighter as the flick nears its step), the value it set once it stepped, or, for a slide
// too slow to count, a short hint to flick faster. It fades when the finger lifts. It only
// shows what the recogniser's rules make of the touch, and changes no setting; keys and the
// wheel show nothing here. Screen readers are not told (the settled change is announced).
class SwipeFeedback : public Component {
public:
    enum class State {
        None,     // nothing shown for a finger (what was shown may still be fading)
        Preview,  // a brisk flick on its way: the value its step would set
        Stepped,  // the touch made a step: the value it set, until the finger lifts
        TooSlow,  // a slide too slow to count: the hint
    };

    // Travel along the axis, in screen fractions, before a moving finger shows anything: a
    // finger that rests on the screen trembles a little.
    static constexpr float SHOW_TRAVEL = 0.03f;
    // A preview's opacity at the start of its flick; it reaches 1 at the step.
    static constexpr float PREVIEW_MIN_ALPHA = 0.3f;
    static constexpr float HINT_FADE_IN_SECONDS = 0.15f;
    static constexpr float FADE_OUT_SECONDS = 0.4f;

    using Component::Component;

    OpacityGroup* group = nullptr;
    Label* arrowText = nullptr;
    Label* valueText = nullptr;
    Label* hintText = nullptr;

    void start() override;
    // Each frame, from the hub: what the recogniser read of the finger, or nothing (no finger,
    // or swipes are not followed now).
    void follow(const SwipeReading& reading);

    State state() const { return m_state; }
    SwipeDirection axis() const { return m_axis; }
    // Up for a vertical touch, right for a horizontal one.
    bool increase() const { return m_increase; }

private:
    void show(State state, const SwipeReading& reading);
    void hide();
    // The value the touch's steps set, as the record holds it now.
    void showSetValue();
    // The value of `target` in the record, as the displays write it.
    std::string shownValue(SwipeTarget target, float value) const;
    void setAlpha(float alpha);
    void fadeTo(float alpha, float seconds);

    AppControl* m_app = nullptr;
    const Lang* m_lang = nullptr;
    State m_state = State::None;
    SwipeDirection m_axis = SwipeDirection::Unknown;
    bool m_increase = false;
    int m_touches = 0;
    // The touch has stepped: what it set stays shown until the finger lifts.
    bool m_stepped = false;
    TweenHandle m_fade;
};

}  // namespace tobrel
