/*
 * Moves widget values toward end values over time, reading and writing them through stored
 * callbacks. A factory call puts a Tween in the running list and joins its parts to it. Once a
 * frame, Tweens::advance lets each tween with parts about to start take their targets from the
 * other tweens, then advances or completes it, and at the end drops those no longer playing.
 * needsFrames and wakeTime split the running parts between them: those that need frames, and those
 * the host plays until a known time.
 */
#include "platform/tweens.hpp"

#include <algorithm>

#include "platform/toolkit/controls.hpp"

namespace tobrel {

// Clamping keeps a late frame from overshooting the end value. Halfway, at t = 0.5, OutQuad gives
// 0.5 * 1.5 = 0.75 and InQuint 0.03125.
float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuad:
            break;
    }
    return t * (2.0f - t);
}

namespace {
// The motion that gives a part's values along its course, where one can.
std::optional<MotionCurve> motionCurveOf(Ease ease) {
    if (ease == Ease::OutQuad) return MotionCurve::OutQuad;
    return std::nullopt;
}
}  // namespace

void Tween::join(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                 Ease ease, const void* target, std::function<void(const std::optional<Motion>&)> show) {
    Part p;
    p.get = std::move(get);
    p.set = std::move(set);
    // An ease without a curve loses its callback here, so a part that has `show` also has a curve
    // to hand over.
    if (motionCurveOf(ease)) p.show = std::move(show);
    p.to = to;
    p.duration = duration;
    p.ease = ease;
    p.target = target;
    m_parts.push_back(std::move(p));
}

// motionEnd is set only beside a call of show, so show can be called here; a second call finds
// motionEnd empty and does nothing.
void Tween::Part::hideMotion() {
    if (!motionEnd) return;
    motionEnd.reset();
    show(std::nullopt);
}

void Tween::stop() {
    m_playing = false;
    for (auto& p : m_parts) {
        if (!p.released) p.hideMotion();
    }
}

void Tween::complete() {
    if (!m_playing) {
        return;
    }
    // Cleared before the callbacks run, so that a nested complete() returns at once.
    m_playing = false;
    for (auto& p : m_parts) {
        // A released part would overwrite the value that a later tween now drives.
        if (p.released) continue;
        p.set(p.to);
        p.hideMotion();
    }
    if (m_onComplete) {
        m_onComplete();
    }
}

bool Tween::advance(float dt, float now) {
    if (!m_playing) {
        return false;
    }
    bool running = false;
    for (auto& p : m_parts) {
        if (p.released) continue;
        if (!p.started) {
            p.started = true;
            // The first advance reads the start value and adds no dt, so a part with a duration
            // writes its start value in this frame and moves from the next one on.
            p.from = p.get();
            if (p.show && p.duration > 0.0f) {
                p.motionEnd = now + p.duration;
                p.show(Motion{p.from, p.to, 0.0f, 1.0f, p.duration, now, *motionCurveOf(p.ease)});
            }
        } else {
            p.elapsed += dt;
        }
        if (p.duration <= 0.0f || p.elapsed >= p.duration) {
            // The exact end value, free of rounding. A short part keeps writing it each frame
            // until the longest part is done.
            p.set(p.to);
            p.hideMotion();
        } else {
            const float k = applyEase(p.ease, p.elapsed / p.duration);
            // From 0.2 to 1.0 over 0.5 s with OutQuad, at 0.25 s: k = 0.75, so the value is 0.2 +
            // 0.8 * 0.75 = 0.8.
            p.set(p.from + (p.to - p.from) * k);
            running = true;
        }
    }
    // A sequence with no parts also ends here, in its first advance.
    if (!running) {
        m_playing = false;
        if (m_onComplete) {
            m_onComplete();
        }
    }
    return running;
}

void Tween::release(const void* target) {
    bool releasedAny = false;
    bool writesSomething = false;
    for (auto& p : m_parts) {
        // Parts yet to start are passed over: they take the target themselves when their turn
        // comes.
        if (!p.released && p.started && p.target == target) {
            // The later tween shows its own motion, if any, in the same frame.
            p.hideMotion();
            p.released = true;
            releasedAny = true;
        }
        writesSomething = writesSomething || !p.released;
    }
    // Without releasedAny, an empty sequence would be stopped by any takeover. A finished part
    // still counts as writing, so its tween lives on to run its callback.
    if (releasedAny && !writesSomething) m_playing = false;
}

TweenHandle Tweens::add(TweenHandle tween) {
    m_running.push_back(tween);
    return tween;
}

TweenHandle Tweens::sequence() {
    return add(std::make_shared<Tween>());
}

void joinFade(Tween& sequence, OpacityGroup& group, float to, float duration, Ease ease) {
    // The callbacks hold the group by reference, so it must outlive the tween's use of them.
    sequence.join([&group] { return group.alpha(); }, [&group](float v) { group.setAlpha(v); }, to, duration,
                  ease, &group,
                  [&group](const std::optional<Motion>& motion) { group.setAlphaMotion(motion); });
}

void joinMoveLocalY(Tween& sequence, Node& node, float to, float duration, Ease ease) {
    sequence.join([&node] { return node.localPosition().y; },
                  [&node](float v) {
                      node.setLocalPosition({node.localPosition().x, v});
                  },
                  to, duration, ease, &node);
}

TweenHandle Tweens::fade(OpacityGroup& group, float to, float duration, Ease ease) {
    auto t = sequence();
    joinFade(*t, group, to, duration, ease);
    return t;
}

TweenHandle Tweens::fade(Label& label, float to, float duration, Ease ease) {
    auto t = sequence();
    t->join([&label] { return label.alpha(); }, [&label](float v) { label.setAlpha(v); }, to, duration, ease,
            &label);
    return t;
}

TweenHandle Tweens::moveLocalY(Node& node, float to, float duration, Ease ease) {
    auto t = sequence();
    joinMoveLocalY(*t, node, to, duration, ease);
    return t;
}

TweenHandle Tweens::moveLocal(Node& node, Vec2 to, float duration, Ease ease) {
    auto t = sequence();
    // Each axis writes back the other's current value, so the two parts do not undo each other.
    // Both name the node as target and are released together.
    t->join([&node] { return node.localPosition().x; },
            [&node](float v) {
                node.setLocalPosition({v, node.localPosition().y});
            },
            to.x, duration, ease, &node);
    joinMoveLocalY(*t, node, to.y, duration, ease);
    return t;
}

TweenHandle Tweens::sliderValue(Slider& slider, float to, float duration, Ease ease) {
    auto t = sequence();
    t->join([&slider] { return slider.value(); }, [&slider](float v) { slider.setValue(v); }, to, duration,
            ease, &slider);
    return t;
}

void Tweens::takeOver(const Tween& starting) {
    if (!starting.m_playing) return;
    for (const auto& p : starting.m_parts) {
        // Only parts about to start take over, so this happens once per part.
        if (p.started || p.target == nullptr) continue;
        for (auto& other : m_running) {
            if (other.get() != &starting) other->release(p.target);
        }
    }
}

void Tweens::advance(float dt, float now) {
    // Tweens started by a completion callback join the list and first advance next frame.
    auto running = m_running;
    for (auto& t : running) {
        // Must come before the advance, which marks the parts as started. Of two fades of one
        // value added together, the later in the list releases the earlier and wins.
        takeOver(*t);
        if (m_instant) {
            t->complete();
        } else {
            t->advance(dt, now);
        }
    }
    std::erase_if(m_running, [](const TweenHandle& t) { return !t->isPlaying(); });
}

bool Tweens::needsFrames() const {
    for (const auto& t : m_running) {
        if (!t->isPlaying()) continue;
        for (const auto& p : t->m_parts) {
            // A part yet to start has no motionEnd, so it asks for a frame as well.
            if (p.running() && !p.motionEnd) return true;
        }
    }
    return false;
}

std::optional<float> Tweens::wakeTime() const {
    std::optional<float> next;
    for (const auto& t : m_running) {
        if (!t->isPlaying()) continue;
        for (const auto& p : t->m_parts) {
            if (p.running() && p.motionEnd && (!next || *p.motionEnd < *next)) next = p.motionEnd;
        }
    }
    // With motions ending at 3.0 and 3.5, the result is 2.998.
    if (next) *next -= MOTION_END_MARGIN;
    return next;
}

}  // namespace tobrel
