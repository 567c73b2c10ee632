/*
 * Keeps a local copy of the night-display flag, from which setIcon() draws. start() reads it from
 * the settings; SwitchIcon() flips it alongside toggleNightDisplay() without reading the setting
 * back.
 */
#include "ui/night_display_switch_button.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void NightDisplaySwitchButton::start() {
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        m_nightDisplayIsOn = app->userSettings().NightDisplay;
    }
    // Also runs without AppControl, when the flag's default gives the off picture.
    setIcon();
}

void NightDisplaySwitchButton::SwitchIcon() {
    m_nightDisplayIsOn = !m_nightDisplayIsOn;
    if (AppControl* app = Singleton<AppControl>::instance(context())) app->toggleNightDisplay();
    setIcon();
}

void NightDisplaySwitchButton::setIcon() {
    if (button == nullptr) return;
    button->setPicture(m_nightDisplayIsOn ? onPicture : offPicture);
    button->setPressed(m_nightDisplayIsOn);
}

}  // namespace tobrel
