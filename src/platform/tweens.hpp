#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/toolkit/motion.hpp"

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
    // `show`, where given, hands the host the part's course as a motion when it starts (and
    // none when it ends): the host plays it while it skips the frames, which still set the
    // value when they run.
    void join(std::function<float()> get, std::function<void(float)> set, float to, float duration, Ease ease,
              const void* target = nullptr, std::function<void(const std::optional<Motion>&)> show = nullptr);

private:
    friend class Tweens;
    struct Part {
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void(const std::optional<Motion>&)> show;
        float to = 0.0f;
        float duration = 0.0f;
        Ease ease = Ease::OutQuad;
        bool started = false;
        float from = 0.0f;
        float elapsed = 0.0f;
        const void* target = nullptr;
        bool released = false;           // a later tween drives this value now
        std::optional<float> motionEnd;  // the clock's time its motion ends at, while the host has one

        bool running() const { return !released && (!started || elapsed < duration); }
        void hideMotion();
    };
    // Returns false once finished. `now` is the clock's time of the frame.
    bool advance(float dt, float now);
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
// A group's fade with the default easing is handed to the host as a motion: it needs no
// frame of its own until it ends.
class Tweens {
public:
    TweenHandle fade(OpacityGroup& group, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle fade(Label& label, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle moveLocalY(Node& node, float to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle moveLocal(Node& node, Vec2 to, float duration, Ease ease = Ease::OutQuad);
    TweenHandle sliderValue(Slider& slider, float to, float duration, Ease ease = Ease::OutQuad);
    // An empty sequence to join parts to.
    TweenHandle sequence();

    // One frame of `dt` seconds, at the clock's time `now`.
    void advance(float dt, float now);
    bool empty() const { return m_running.empty(); }
    // Whether a frame is needed to move a value: a tween has a part yet to start, or a
    // running part that the host does not play as a motion.
    bool needsFrames() const;
    // While a motion handed to the host plays, the time to wake at for the earliest one's end:
    // a little early, since a part ends in the first frame whose sum of frame times reaches
    // its duration, which may come a hair before the clock says.
    std::optional<float> wakeTime() const;
    static constexpr float MOTION_END_MARGIN = 0.002f;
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
