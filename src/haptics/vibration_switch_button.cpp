/*
 * Keeps its own copy of the master vibration flag to choose the picture; SwitchIcon flips the copy
 * and the application's flag separately, so start() must first load the stored value.
 */
#include "haptics/vibration_switch_button.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void VibrationSwitchButton::start() {
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        m_vibrateIsOn = app->userSettings().VibrateGeneral;
    }
    setIcon();
}

void VibrationSwitchButton::SwitchIcon() {
    m_vibrateIsOn = !m_vibrateIsOn;
    if (AppControl* app = Singleton<AppControl>::instance(context())) app->toggleVibrateGeneral();
    setIcon();
}

void VibrationSwitchButton::setIcon() {
    // The flag is already updated by now, so a missing button loses only the display.
    if (button == nullptr) return;
    button->setPicture(m_vibrateIsOn ? vibrationOnIcon : vibrationOffIcon);
    button->setPressed(m_vibrateIsOn);
}

}  // namespace tobrel
