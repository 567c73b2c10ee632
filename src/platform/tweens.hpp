#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/geometry.hpp"

namespace tobrel {

class Label;
class Node;
class OpacityGroup;
class Slider;

enum class Ease {
    OutQuad,  // the default: fast start, gentle arrival
    InQuint,  // holds near the start value, then falls away
};

// A running animation: one tween or a sequence of tweens joined together.
class Tween {
public:
    bool isPlaying() const { return m_playing; }
    // Stops where it stands; the completion callback does not run.
    void stop();
    // Jumps every part to its end value and runs the completion callback.
    void complete();
    void onComplete(std::function<void()> callback) { m_onComplete = std::move(callback); }

    // Adds a part that runs together with the others (a sequence join). `target` names the
    // value the part drives (the widget, for the helpers below); null shares it with no one.
    void join(std::function<float()> get, std::function<void(float)> set, float to, float duration, Ease ease,
              const void* target = nullptr);

private:
    friend class Tweens;
    struct Part {
        std::function<float()> get;
        std::function<void(float)> set;
        float to = 0.0f;
        float duration = 0.0f;
        Ease ease = Ease::OutQuad;
        bool started = false;
        float from = 0.0f;
        float elapsed = 0.0f;
        const void* target = nullptr;
        bool released = false;  // a later tween drives this value now
    };
    // Returns false once finished.
    bool advance(float dt);
    // A later tween takes `target` over: this one stops writing it, and stops altogether
    // (without its completion callback) when it has nothing left to write.
    void release(const void* target);

    std::vector<Part> m_parts;
    std::function<void()> m_onComplete;
    bool m_playing = true;
};

using TweenHandle = std::shared_ptr<Tween>;

// The scene's value animations, advanced once per frame by the frame time.
// A tween takes its start value when it first advances, so a fade started while
// another fade of the same value runs continues from where that one stands; it then
// takes that value over from the earlier one, so the later fade decides the end value.
class Tweens {
public:
    TweenHandle fade(OpacityGroup& group, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle fade(Label& label, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle moveLocalY(Node& node, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle moveLocal(Node& node, Vec2 to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle sliderValue(Slider& slider, float to, float duration, Ease ease = Ease::OutQuad);
    // An empty sequence to join parts to.
    TweenHandle sequence();

    void advance(float dt);
    bool empty() const { return m_running.empty(); }
    // Instant: every animation completes in the frame it first advances (less motion).
    void setInstant(bool instant) { m_instant = instant; }

private:
    TweenHandle add(TweenHandle tween);
    void takeOver(const Tween& starting);
    std::vector<TweenHandle> m_running;
    bool m_instant = false;
};

float applyEase(Ease ease, float t);

// Helpers to join a fade or a vertical move to a sequence.
void joinFade(Tween& sequence, OpacityGroup& group, float to, float duration, Ease ease = Ease::OutQuad);
void joinMoveLocalY(Tween& sequence, Node& node, float to, float duration, Ease ease = Ease::OutQuad);

}  // namespace tobrel
