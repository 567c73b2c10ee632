/*
 * Passes state changes on to the buttons of the bars, skipping a button whose pointer is null. The
 * class keeps no state of its own: what was last set lives in the widgets.
 */
#include "ui/bottom_hud_controller.hpp"

#include "audio/audio_switch_button.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void BottomHUDController::enableInfoButtons(bool enabled) {
    context().host.log.info(std::string("enableInfoButtons ") + (enabled ? "True" : "False"));
    if (infoPanelButton != nullptr) infoPanelButton->setInteractable(enabled);
    if (helpButton != nullptr) helpButton->setInteractable(enabled);
    if (journalButton != nullptr) journalButton->setInteractable(enabled);
}

void BottomHUDController::showVibrationButton(bool show) {
    if (vibrationButton != nullptr) vibrationButton->setShown(show);
}

void BottomHUDController::displayQuitButton() {
    // This only ever hides the button, on iPhone; on other platforms it keeps the state it already
    // had.
    if (quitButton != nullptr && context().host.system.platform() == PlatformKind::IPhone) {
        quitButton->setShown(false);
    }
}

void BottomHUDController::enableSoundButton(bool enabled) {
    if (audioSwitchButton != nullptr) audioSwitchButton->enable(enabled);
}

}  // namespace tobrel
