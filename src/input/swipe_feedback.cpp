#include "input/swipe_feedback.hpp"

#include <cmath>

#include "engine/app_control.hpp"
#include "engine/frequency_displays_controller.hpp"
#include "engine/utilities.hpp"
#include "platform/context.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {

const char* arrow(SwipeDirection axis, bool increase) {
    if (axis == SwipeDirection::Vertical) return increase ? "\xE2\x86\x91" : "\xE2\x86\x93";  // ↑ ↓
    return increase ? "\xE2\x86\x92" : "\xE2\x86\x90";                                        // → ←
}

void write(Label* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

}  // namespace

void SwipeFeedback::start() {
    m_app = Singleton<AppControl>::instance(context());
    m_lang = Singleton<Lang>::instance(context());
    setAlpha(0.0f);
}

void SwipeFeedback::follow(const SwipeReading& r) {
    if (!r.following) {
        hide();
        m_stepped = false;
        return;
    }
    if (r.began) {
        hide();
        m_stepped = false;
        return;
    }
    // What a step set stays true to the record while the finger is down (a block of the
    // resonance test puts its own rhythm back at once).
    if (m_state == State::Stepped) showSetValue();
    if (!r.moved) return;
    if (r.stepped) {
        // A step that changed nothing (at a limit) shows nothing; one that did shows what it set.
        if (r.changed) {
            show(State::Stepped, r);
        } else if (!m_stepped) {
            hide();
        }
        m_stepped = true;
        return;
    }
    if (m_stepped || std::abs(r.travel) < SHOW_TRAVEL) return;
    show(r.weight < 1.0f ? State::TooSlow : State::Preview, r);
}

void SwipeFeedback::show(State state, const SwipeReading& r) {
    if (m_app == nullptr || !m_app->hasUserSettings()) return;
    const UserSettings& s = m_app->userSettings();
    const bool increase = r.travel > 0.0f;
    const bool same =
        state == m_state && r.axis == m_axis && increase == m_increase && r.touches == m_touches;
    const SwipeTarget target = swipeTarget(s.mode(), r.axis, r.touches);
    if (state != State::Stepped && !same) {
        // What the step would set, made on a copy of the record by the recogniser's own rules.
        UserSettings next = s;
        if (!makeSwipeStep(next, r.axis, r.touches, increase, m_app->sessionTotalElapsedTime())) {
            hide();
            return;
        }
        write(valueText, state == State::Preview ? shownValue(target, swipeTargetValue(next, target)) : "");
    }
    if (!same) {
        write(arrowText, arrow(r.axis, increase));
        write(hintText,
              state == State::TooSlow && m_lang != nullptr ? m_lang->getString("swipe_faster") : "");
        m_state = state;
        m_axis = r.axis;
        m_increase = increase;
        m_touches = r.touches;
    }
    if (state == State::Stepped) showSetValue();
    switch (state) {
        case State::Preview:
            setAlpha(PREVIEW_MIN_ALPHA + (1.0f - PREVIEW_MIN_ALPHA) * r.progress);
            break;
        case State::Stepped:
            setAlpha(1.0f);
            break;
        case State::TooSlow:
            if (!same) fadeTo(1.0f, HINT_FADE_IN_SECONDS);
            break;
        case State::None:
            break;
    }
}

void SwipeFeedback::showSetValue() {
    if (m_app == nullptr || !m_app->hasUserSettings()) return;
    const UserSettings& s = m_app->userSettings();
    const SwipeTarget target = swipeTarget(s.mode(), m_axis, m_touches);
    write(valueText, shownValue(target, swipeTargetValue(s, target)));
}

// What was shown fades; its texts stay until something else is shown.
void SwipeFeedback::hide() {
    if (m_state == State::None) return;
    m_state = State::None;
    m_axis = SwipeDirection::Unknown;
    fadeTo(0.0f, FADE_OUT_SECONDS);
}

std::string SwipeFeedback::shownValue(SwipeTarget target, float value) const {
    const char separator = m_lang != nullptr ? m_lang->decimalSeparator() : '.';
    switch (target) {
        case SwipeTarget::Frequency:
        case SwipeTarget::TargetFrequency:
            return formatTwoDecimals(value, separator);
        case SwipeTarget::InhDuration:
        case SwipeTarget::ExhDuration:
            return formatGeneral(value, separator) + FrequencyDisplaysController::SECONDS_MARK;
        case SwipeTarget::Duration:
            return Utilities::secondsToMinSecString(value);
        case SwipeTarget::SteadyDuration:
            // Appended rather than "+" + text: GCC 12 at -O3 takes that operator for an
            // overlapping copy and fails the release build.
            return std::string("+").append(Utilities::secondsToMinSecString(value));
    }
    return {};
}

void SwipeFeedback::setAlpha(float alpha) {
    if (m_fade != nullptr) m_fade->stop();
    m_fade = nullptr;
    if (group != nullptr) group->setAlpha(alpha);
}

void SwipeFeedback::fadeTo(float alpha, float seconds) {
    if (group == nullptr) return;
    if (m_fade != nullptr) m_fade->stop();
    m_fade = context().tweens.fade(*group, alpha, seconds);
}

}  // namespace tobrel
