#include "engine/breather.hpp"

#include <cmath>

#include "audio/audio_manager.hpp"
#include "engine/app_control.hpp"
#include "haptics/vibrator.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

Breather::Breather(Context& context) : ColoredUIElement(context) {}

float Breather::m_minScale() const {
    return m_userSettings != nullptr && m_userSettings->NightDisplay ? NIGHT_MIN_SCALE : MIN_SCALE;
}

float Breather::m_maxScale() const {
    return m_userSettings != nullptr && m_userSettings->NightDisplay ? NIGHT_MAX_SCALE : MAX_SCALE;
}

void Breather::start() {
    m_appCtrl = Singleton<AppControl>::instance(context());
    if (m_appCtrl == nullptr) return;
    m_userSettings = &m_appCtrl->userSettings();
    m_audioMgr = AudioManager::getInstance(context());
    m_appCtrl->OnSessionCompleted.subscribe(this, [this] { onSessionCompleted(); });
    setScale(m_minScale());
    showStoredColor(m_userSettings->BreatherColor());
    updateSpeeds();
}

void Breather::onDestroy() {
    // During shutdown the hub can no longer be obtained, and there is nothing to leave.
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        app->OnSessionCompleted.unsubscribe(this);
    }
}

void Breather::updateSpeeds() {
    if (m_appCtrl == nullptr) return;
    m_inhaleSpeed = m_appCtrl->getNextInhaleSpeed();
    m_exhaleSpeed = m_appCtrl->getNextExhaleSpeed();
}

void Breather::Breathe() {
    const float dt = context().host.clock.frameTime();
    if (m_inhale) {
        m_splineTimeCursor += dt * m_inhaleSpeed;
        if (m_splineTimeCursor > 1.0f) {
            m_splineTimeCursor = 1.0f;
            m_inhale = false;
            phaseChanged(true);
        }
    } else {
        m_splineTimeCursor -= dt * m_exhaleSpeed;
        if (m_splineTimeCursor < 0.0f) {
            if (m_appCtrl != nullptr) m_appCtrl->newCycleStarts();
            updateSpeeds();
            m_splineTimeCursor = 0.0f;
            m_inhale = true;
            phaseChanged(false);
        }
    }
    setScale(calcCurrentScale(m_splineTimeCursor));
    followPhase();
}

// Within a phase the position moves at a steady speed towards the phase's end, so the rest of
// the phase is known: a host need not run a frame until it ends. A new phase, a new speed or
// new size limits make a new motion.
void Breather::followPhase() {
    if (breatherTransform == nullptr) return;
    const float speed = m_inhale ? m_inhaleSpeed : m_exhaleSpeed;
    if (!(speed > 0.0f)) {
        holdStill();
        return;
    }
    const float end = m_inhale ? 1.0f : 0.0f;
    const std::optional<Motion>& current = breatherTransform->scaleMotion();
    if (current && current->toPosition == end && m_motionSpeed == speed && current->low == m_minScale() &&
        current->high == m_maxScale() && current->curve == curve()) {
        return;
    }
    m_motionSpeed = speed;
    breatherTransform->setScaleMotion(Motion{m_minScale(), m_maxScale(), m_splineTimeCursor, end,
                                             std::abs(end - m_splineTimeCursor) / speed,
                                             context().host.clock.time(), curve()});
}

void Breather::holdStill() {
    if (breatherTransform != nullptr) breatherTransform->setScaleMotion(std::nullopt);
}

std::optional<float> Breather::phaseEndTime() const {
    if (breatherTransform == nullptr || !breatherTransform->scaleMotion()) return std::nullopt;
    return breatherTransform->scaleMotion()->endTime();
}

void Breather::phaseChanged(bool endOfInhale) {
    if (m_userSettings == nullptr) {
        ++m_phaseCounter;
        return;
    }
    const UserSettings& s = *m_userSettings;
    if (m_audioMgr != nullptr) m_audioMgr->playNextSound(s.PlaySounds());
    ++m_phaseCounter;
    if (s.VibrateGeneral && s.VibrateEndPhase) {
        if (Vibrator* vibrator = Singleton<Vibrator>::instance(context())) {
            vibrator->vibrate(endOfInhale ? s.VibrateDurationEndInhale : s.VibrateDurationEndExhale);
        }
    }
}

// The night display grows at a steady pace; the day display eases in and out.
MotionCurve Breather::curve() const {
    return m_userSettings != nullptr && m_userSettings->NightDisplay ? MotionCurve::Linear
                                                                     : MotionCurve::HalfSine;
}

float Breather::calcCurrentScale(float position) const {
    const float lo = m_minScale();
    const float hi = m_maxScale();
    return lo + (hi - lo) * motionCurveAt(curve(), position);
}

void Breather::reset() {
    holdStill();
    m_inhale = INHALE_FIRST;
    m_splineTimeCursor = INITIAL_TIME_CURSOR;
    m_phaseCounter = 0;
    setScale(m_minScale());
}

void Breather::showBreather(bool isOn) {
    if (breatherGroup != nullptr) breatherGroup->setAlpha(isOn ? 1.0f : 0.0f);
}

void Breather::onSessionCompleted() {
    if (m_userSettings != nullptr && m_userSettings->NightDisplay) setScale(m_minScale());
}

void Breather::setScale(float scale) {
    if (breatherTransform != nullptr) breatherTransform->setScale(scale);
}

}  // namespace tobrel
