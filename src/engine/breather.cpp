#include "engine/breather.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/audio_manager.hpp"
#include "engine/app_control.hpp"
#include "haptics/vibrator.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

Breather::Breather(Context& context) : ColoredUIElement(context) {}

// Read from the settings on every call, so switching the night display during a phase changes the
// size on the next frame.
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
    // The hub showed the breather before its colour was known: the night glow depends on it.
    m_appCtrl->updateShowBreather();
    updateSpeeds();
}

void Breather::onDestroy() {
    // During shutdown the hub can no longer be obtained, and there is nothing to leave.
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        // The subscribed callback captures this object, so it must not outlive it.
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
    const double now = context().host.clock.time();
    // When the phase really ended: as its motion had it, by now at the latest.
    const double end = std::min(phaseEndTime().value_or(static_cast<float>(now)), static_cast<float>(now));
    if (m_inhale) {
        m_splineTimeCursor += dt * m_inhaleSpeed;
        if (m_splineTimeCursor > 1.0f) {
            m_splineTimeCursor = 1.0f;
            m_inhale = false;
            phaseChanged(true, end, true);
        }
    } else {
        m_splineTimeCursor -= dt * m_exhaleSpeed;
        if (m_splineTimeCursor < 0.0f) {
            if (m_appCtrl != nullptr) m_appCtrl->newCycleStarts();
            updateSpeeds();
            m_splineTimeCursor = 0.0f;
            m_inhale = true;
            phaseChanged(false, end, true);
        }
    }
    setScale(calcCurrentScale(m_splineTimeCursor));
    followPhase();
}

std::vector<PhaseBoundary> Breather::futureBoundaries(double until) const {
    std::vector<PhaseBoundary> out;
    futureBoundaries(until, out);
    return out;
}

namespace {

// What a cycle's pace is made from along a walk of the phase changes to come, and the pace made.
struct PaceStep {
    float lastCycle;
    float cycleDelta;
    float frequency;
    float nextFrequency;
    CyclePace pace{};

    bool sameAs(const PaceStep& o) const {
        // Bit for bit (a zero's sign, a NaN), since `std::bit_cast` is not in every library.
        const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        return same(lastCycle, o.lastCycle) && same(cycleDelta, o.cycleDelta) &&
               same(frequency, o.frequency) && same(nextFrequency, o.nextFrequency);
    }
};

}  // namespace

void Breather::futureBoundaries(double until, std::vector<PhaseBoundary>& out) const {
    out.clear();
    if (m_appCtrl == nullptr || m_userSettings == nullptr) return;
    const double now = context().host.clock.time();
    const float speed = m_inhale ? m_inhaleSpeed : m_exhaleSpeed;
    if (!(speed > 0.0f)) return;
    const float left = m_inhale ? 1.0f - m_splineTimeCursor : m_splineTimeCursor;
    // The motion's end, unless the motion is that of a phase just over (its successor's motion
    // comes at the end of the frame).
    double t = now + static_cast<double>(left / speed);
    const std::optional<Motion>& motion =
        breatherTransform != nullptr ? breatherTransform->scaleMotion() : std::nullopt;
    if (motion && motion->toPosition == (m_inhale ? 1.0f : 0.0f) && m_motionSpeed == speed)
        t = motion->endTime();
    bool inhale = m_inhale;
    CyclePace pace{m_appCtrl->cycleDelta(), m_userSettings->Frequency(), m_inhaleSpeed, m_exhaleSpeed};
    float cycle = m_appCtrl->cycleElapsed() + static_cast<float>(t - now);
    // The rules are the same all along the walk, and the pace soon settles: a cycle like the one
    // before (same length, lateness and frequencies, bit for bit) takes the pace it took.
    std::optional<PaceStep> last;
    // Past the rhythm's fastest pace this many phases would be minutes: a bound, not a limit.
    constexpr std::size_t MAX_PHASES = 4096;
    while (t <= until && out.size() < MAX_PHASES) {
        if (inhale) {
            inhale = false;
        } else {
            const PaceStep step{cycle, pace.cycleDelta, pace.frequency,
                                m_appCtrl->frequencyAfter(t, pace.frequency)};
            if (!last || !last->sameAs(step)) {
                last = step;
                last->pace =
                    m_appCtrl->paceFrom(step.lastCycle, step.cycleDelta, step.frequency, step.nextFrequency);
            }
            pace = last->pace;
            cycle = 0.0f;
            inhale = true;
        }
        out.push_back({t, inhale, pace});
        const float next = inhale ? pace.inhaleSpeed : pace.exhaleSpeed;
        if (!(next > 0.0f)) break;
        t += static_cast<double>(1.0f / next);
        cycle += 1.0f / next;
    }
}

void Breather::passBoundaries(const std::vector<PhaseBoundary>& due, bool cues) {
    const double now = context().host.clock.time();
    for (const PhaseBoundary& b : due) {
        if (b.inhale && m_appCtrl != nullptr) m_appCtrl->cycleBegan(b);
        m_inhaleSpeed = b.pace.inhaleSpeed;
        m_exhaleSpeed = b.pace.exhaleSpeed;
        m_inhale = b.inhale;
        m_splineTimeCursor = b.inhale ? 0.0f : 1.0f;
        phaseChanged(!b.inhale, b.at, cues);
    }
    // From the last change on, the position is where its pace has taken it by now.
    const float since =
        due.empty() ? context().host.clock.frameTime() : static_cast<float>(now - due.back().at);
    if (m_inhale) {
        m_splineTimeCursor = std::min(m_splineTimeCursor + since * m_inhaleSpeed, 1.0f);
    } else {
        m_splineTimeCursor = std::max(m_splineTimeCursor - since * m_exhaleSpeed, 0.0f);
    }
    setScale(calcCurrentScale(m_splineTimeCursor));
    // A phase like the one before (same end, same speed) is still a new motion.
    if (!due.empty()) holdStill();
    followPhase();
}

// Within a phase the position moves at a steady speed towards the phase's end, so the rest of
// the phase is known: a host need not run a frame until it ends. A new phase, a new speed or
// new size limits make a new motion.
void Breather::followPhase() {
    if (breatherTransform == nullptr) return;
    const float speed = m_inhale ? m_inhaleSpeed : m_exhaleSpeed;
    // Also catches NaN, and keeps the division below from having a zero divisor.
    if (!(speed > 0.0f)) {
        holdStill();
        return;
    }
    const float end = m_inhale ? 1.0f : 0.0f;
    const std::optional<Motion>& current = breatherTransform->scaleMotion();
    // The speed is compared through its own field, because the motion is given a duration instead.
    // A phase flip shows up as a different end position.
    if (current && current->toPosition == end && m_motionSpeed == speed && current->low == m_minScale() &&
        current->high == m_maxScale() && current->curve == curve()) {
        return;
    }
    m_motionSpeed = speed;
    // Inhaling from 0.25 at speed 0.25 leaves 0.75 / 0.25 = 3 seconds.
    breatherTransform->setScaleMotion(Motion{m_minScale(), m_maxScale(), m_splineTimeCursor, end,
                                             std::abs(end - m_splineTimeCursor) / speed,
                                             context().host.clock.time(), curve()});
}

void Breather::holdStill() {
    if (breatherTransform != nullptr) breatherTransform->setScaleMotion(std::nullopt);
}

// Nothing is returned while the shape is held still, so a caller must not take that as a phase
// ending now.
std::optional<float> Breather::phaseEndTime() const {
    if (breatherTransform == nullptr || !breatherTransform->scaleMotion()) return std::nullopt;
    return breatherTransform->scaleMotion()->endTime();
}

void Breather::phaseChanged(bool endOfInhale, double at, bool vibrate) {
    if (m_userSettings == nullptr) {
        ++m_phaseCounter;
        return;
    }
    const UserSettings& s = *m_userSettings;
    if (m_audioMgr != nullptr) m_audioMgr->playNextSound(s.PlaySounds(), at);
    ++m_phaseCounter;
    if (vibrate && s.VibrateGeneral && s.VibrateEndPhase) {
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
    // On the night display a position of 0.25 gives 0 + 1250 * 0.25 = 312.5.
    return lo + (hi - lo) * motionCurveAt(curve(), position);
}

// The speeds are kept, so a caller that needs fresh ones must also call updateSpeeds.
void Breather::reset() {
    holdStill();
    m_inhale = INHALE_FIRST;
    m_splineTimeCursor = INITIAL_TIME_CURSOR;
    m_phaseCounter = 0;
    setScale(m_minScale());
}

namespace {

float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// The relative luminance of a colour of the screen (its channels from 0 to 1).
float luminance(Color c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

// An opacity over black scales the colour's channels as they are shown, so the luminance
// grows with it: the largest opacity within the bound is found by halving.
float Breather::nightOpacity(Color color) {
    if (luminance(color) <= NIGHT_MAX_LUMINANCE) return 1.0f;
    float low = 0.0f;
    float high = 1.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2.0f;
        if (luminance({color.r * mid, color.g * mid, color.b * mid, 1.0f}) > NIGHT_MAX_LUMINANCE) {
            high = mid;
        } else {
            low = mid;
        }
    }
    return low;
}

void Breather::showBreather(bool isOn) {
    if (breatherGroup == nullptr) return;
    const bool night = m_userSettings != nullptr && m_userSettings->NightDisplay;
    float alpha = isOn ? 1.0f : 0.0f;
    if (isOn && night && coloredElement != nullptr) alpha = nightOpacity(coloredElement->color());
    breatherGroup->setAlpha(alpha);
}

void Breather::onSessionCompleted() {
    // Only the night shape shrinks at once; the day shape keeps its last size. The phase and
    // position are untouched until reset.
    if (m_userSettings != nullptr && m_userSettings->NightDisplay) setScale(m_minScale());
}

void Breather::setScale(float scale) {
    if (breatherTransform != nullptr) breatherTransform->setScale(scale);
}

}  // namespace tobrel
