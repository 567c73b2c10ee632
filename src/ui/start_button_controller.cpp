#include "ui/start_button_controller.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

void StartButtonController::start() {
    showIcon();
}

bool StartButtonController::Interactable() const {
    return button != nullptr && button->interactable();
}

void StartButtonController::setInteractable(bool interactable) {
    if (button != nullptr) button->setInteractable(interactable);
    showIcon();
}

void StartButtonController::SwitchIcon() {
    if (m_isPlayIcon) {
        setPauseIcon();
    } else {
        setPlayIcon();
    }
}

void StartButtonController::setPlayIcon() {
    m_isPlayIcon = true;
    showIcon();
}

void StartButtonController::setPauseIcon() {
    m_isPlayIcon = false;
    showIcon();
}

// The going to the background pauses a running session; the icon follows it here.
void StartButtonController::onBackground() {
    AppControl* app = Singleton<AppControl>::instance(context());
    // A session guided with the screen off goes on: its control still offers the pause.
    if (!m_isPlayIcon && app != nullptr && app->timerState() != TimerState::Completed &&
        !app->guidesInBackground()) {
        SwitchIcon();
    }
}

void StartButtonController::showIcon() {
    // A control that takes no tap has done its work: the session is complete.
    const bool done = button != nullptr && !button->interactable();
    if (buttonIcon != nullptr)
        buttonIcon->setPicture(done ? donePicture : m_isPlayIcon ? playPicture : pausePicture);
    if (button == nullptr) return;
    // The name says what a tap would do: start, resume or pause.
    Lang* lang = Singleton<Lang>::instance(context());
    AppControl* app = Singleton<AppControl>::instance(context());
    if (lang == nullptr) return;
    // A play icon outside Stopped resumes: a session paused, or a completed one that a
    // longer duration is reopening (its state turns Paused just after the icon). A control
    // that takes no tap (the session is complete) says so.
    std::string id = "a11y_pause";
    if (!button->interactable())
        id = "a11y_complete";
    else if (m_isPlayIcon)
        id = app != nullptr && app->timerState() != TimerState::Stopped ? "a11y_resume" : "a11y_start";
    button->setAccessibleName(lang->getString(id));
}

}  // namespace tobrel
