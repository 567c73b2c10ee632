/*
 * Shows how far a session has come: in the progress bar, in the counter and in words for a screen
 * reader. The caller supplies the elapsed time, while the lengths come from the user settings,
 * which are looked up when first needed and then kept. The progress bar's range is shared state:
 * updateDurations() sets it, and the spoken total and the running motion are read back from it, so
 * it has to be right before either is worked out.
 */
#include "ui/top_hud_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app_control.hpp"
#include "engine/utilities.hpp"
#include "platform/context.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"
#include "text/spoken_time.hpp"

namespace tobrel {

// False means that the app does not exist yet; nothing is stored then, so the next call tries
// again. update() does not look the settings up itself and does nothing until a call here has
// succeeded.
bool TopHUDController::takeUserSettings() {
    if (m_userSettings == nullptr) {
        if (AppControl* app = Singleton<AppControl>::instance(context()))
            m_userSettings = &app->userSettings();
    }
    return m_userSettings != nullptr;
}

// The steady bar: the steady part out of the whole Target session.
void TopHUDController::showSteadyPart(float duration, float steady) {
    if (steadyDurBar == nullptr) return;
    // A duration of 300 with a steady part of 60 gives a range of 0 to 360 and a value of 60, so a
    // sixth of the bar is filled.
    steadyDurBar->setRange(0.0f, duration + steady);
    steadyDurBar->setValueWithoutNotify(steady);
}

void TopHUDController::start() {
    if (!takeUserSettings()) return;
    const auto duration = static_cast<float>(m_userSettings->Duration());
    const auto steady = static_cast<float>(m_userSettings->SteadyDuration());
    if (progressBar != nullptr) {
        // The range and the duration text leave out the steady part here, whatever the mode;
        // updateDurations() adds it in Target mode.
        progressBar->setRange(0.0f, duration);
        progressBar->setValueWithoutNotify(0.0f);
    }
    showSteadyPart(duration, steady);
    showDuration(m_userSettings->Duration(), std::nullopt);
    if (counterText != nullptr) counterText->setText("00:00");
    // Where the application cannot end itself (a browser tab), no quit control is offered.
    const System& system = context().host.system;
    // On an iPhone the control is hidden whatever canQuit() answers.
    if (quitButton != nullptr && (system.platform() == PlatformKind::IPhone || !system.canQuit())) {
        quitButton->setShown(false);
    }
}

void TopHUDController::updateSteadyDurBarActivation() {
    if (!takeUserSettings() || steadyDurBar == nullptr) return;
    steadyDurBar->setShown(m_userSettings->mode() == Mode::Target);
}

void TopHUDController::updateDurations(float elapsedTime) {
    if (!takeUserSettings()) return;
    const bool target = m_userSettings->mode() == Mode::Target;
    const auto duration = static_cast<float>(m_userSettings->Duration());
    const auto steady = static_cast<float>(m_userSettings->SteadyDuration());
    // Has to come before update(), whose spoken value is capped at the bar's maximum: with 300
    // plus 60 seconds, an elapsed time of 330 would otherwise be spoken as 300.
    if (progressBar != nullptr) progressBar->setRange(0.0f, target ? duration + steady : duration);
    showSteadyPart(duration, steady);
    showDuration(m_userSettings->Duration(),
                 target ? std::optional<int>(m_userSettings->SteadyDuration()) : std::nullopt);
    update(elapsedTime);
}

// The session's length, and in Target mode its steady part under it ("+01:00"), with the words
// a screen reader says for them ("5 minutes, plus 1 minute steady").
void TopHUDController::showDuration(int duration, std::optional<int> steady) {
    if (durationText == nullptr) return;
    std::string text = Utilities::secondsToMinSecString(static_cast<float>(duration));
    // Tests whether a steady part was given, not how long it is, so a steady part of 0 still gets
    // its line.
    if (steady) text += "\n+" + Utilities::secondsToMinSecString(static_cast<float>(*steady));
    // The label is rewritten only when its text changes.
    durationText->setText(text);
    const Lang* lang = Singleton<Lang>::instance(context());
    if (lang == nullptr) return;
    durationText->setAccessibleName(steady ? spokenLengthWithSteady(*lang, duration, *steady)
                                           : spokenTime(*lang, duration));
}

void TopHUDController::update(float elapsedTime) {
    if (m_userSettings == nullptr) return;
    if (progressBar != nullptr) progressBar->setValueWithoutNotify(elapsedTime);
    if (counterText != nullptr) counterText->setText(Utilities::secondsToMinSecString(elapsedTime));
    speakProgress(elapsedTime);
}

void TopHUDController::moveWithSession(float elapsedTime) {
    if (progressBar == nullptr) return;
    const float low = progressBar->minValue();
    const float high = progressBar->maxValue();
    // An empty range would mean a division by zero below, and at or past the end there is nothing
    // left to fill.
    if (!(high > low) || elapsedTime >= high) {
        holdStill();
        return;
    }
    const std::optional<Motion>& current = progressBar->valueMotion();
    // A motion over the same range is left to run, so repeated calls do not restart it. The
    // elapsed time is not compared: after a jump in time, holdStill() has to come first for a new
    // motion to be set.
    if (current && current->low == low && current->high == high) return;
    // For a range of 0 to 300 at 75 seconds, the motion starts at 0.25 of the bar and reaches 1
    // after the remaining 225 seconds, counted from the clock's present time.
    progressBar->setValueMotion(Motion{low, high, (elapsedTime - low) / (high - low), 1.0f,
                                       high - elapsedTime, context().host.clock.time(), MotionCurve::Linear});
}

void TopHUDController::holdStill() {
    if (progressBar != nullptr) progressBar->setValueMotion(std::nullopt);
}

bool TopHUDController::counterShown() const {
    if (counterText == nullptr || !counterText->shown()) return false;
    return group == nullptr || (group->shown() && (group->interactable() || group->alpha() > 0.0f));
}

bool TopHUDController::showsElapsed(float elapsedTime) const {
    // Compares the formatted texts, so two times that read the same count as equal. With no
    // counter there is nothing to bring up to date, hence true.
    return counterText == nullptr || counterText->text() == Utilities::secondsToMinSecString(elapsedTime);
}

void TopHUDController::speakProgress(float elapsedTime) {
    if (progressBar == nullptr) return;
    // The counter's own whole seconds, so that the words change with the counter.
    const auto elapsed = static_cast<int>(
        wholeSecondsOf(std::clamp(elapsedTime, 0.0f, std::max(progressBar->maxValue(), 0.0f))));
    const int total = static_cast<int>(std::lround(progressBar->maxValue()));
    // Both fields start at -1, which no clamped time equals, so the first call gets through even
    // at 0 seconds.
    if (elapsed == m_spokenElapsed && total == m_spokenTotal) return;
    const Lang* lang = Singleton<Lang>::instance(context());
    if (lang == nullptr) return;
    // Recorded only once a language object is found, so that a call without one is made good by a
    // later call.
    m_spokenElapsed = elapsed;
    m_spokenTotal = total;
    progressBar->setAccessibleValue(spokenProgress(*lang, elapsed, total));
}

// Leaves the ranges alone, so the words still name the last total, now with 0 seconds elapsed.
void TopHUDController::reset() {
    if (progressBar != nullptr) progressBar->setValueWithoutNotify(0.0f);
    if (counterText != nullptr) counterText->setText("00:00");
    speakProgress(0.0f);
}

}  // namespace tobrel
