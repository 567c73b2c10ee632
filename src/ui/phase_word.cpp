/*
 * Shows the word for the current breathing phase during a session. start() fetches AppControl and
 * both words once, and update() picks the text from the timer state and the breather. The user's
 * switch changes only the label's alpha, so the text goes on following the phases while it is
 * invisible.
 */
#include "ui/phase_word.hpp"

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

void PhaseWord::start() {
    m_app = Singleton<AppControl>::instance(context());
    if (const Lang* lang = Singleton<Lang>::instance(context())) {
        m_inhale = lang->getString("phase_inhale");
        m_exhale = lang->getString("phase_exhale");
    }
    showAlpha();
    // The switch's handler stores the value it already holds, which changes nothing.
    if (toggle != nullptr && m_app != nullptr && m_app->hasUserSettings()) {
        toggle->setIsOn(m_app->userSettings().ShowPhaseWord());
    }
}

void PhaseWord::update() {
    if (phaseText == nullptr || breather == nullptr || m_app == nullptr) return;
    const TimerState state = m_app->timerState();
    // A paused session keeps its word; any other state empties the label.
    const bool inSession = state == TimerState::Running || state == TimerState::Paused;
    // A label is rewritten only when its text changes: once per phase.
    static const std::string none;
    phaseText->setText(!inSession ? none : breather->inhale() ? m_inhale : m_exhale);
}

void PhaseWord::showPhaseWord(bool show) {
    if (m_app == nullptr || !m_app->hasUserSettings()) return;
    // Stored first, because showAlpha() takes the value from the record.
    m_app->userSettings().setShowPhaseWord(show);
    showAlpha();
}

void PhaseWord::showAlpha() {
    if (phaseText != nullptr && m_app != nullptr && m_app->hasUserSettings()) {
        phaseText->setAlpha(m_app->userSettings().ShowPhaseWord() ? 1.0f : 0.0f);
    }
}

}  // namespace tobrel
