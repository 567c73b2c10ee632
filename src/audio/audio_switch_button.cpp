/*
 * Mirrors the PlaySounds setting in a button's picture and pressed state: update() reads the
 * setting afresh, while a click goes to the audio manager and flips only a local copy.
 */
#include "audio/audio_switch_button.hpp"

#include "audio/audio_manager.hpp"
#include "engine/app_control.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "ui/message_box.hpp"

namespace tobrel {

void AudioSwitchButton::start() {
    update();
}

void AudioSwitchButton::update() {
    AppControl* app = Singleton<AppControl>::instance(context());
    // Until the settings exist, the last state and icon stay.
    if (app == nullptr || !app->hasUserSettings()) return;
    m_audioIsOn = app->userSettings().PlaySounds();
    setIcon();
}

void AudioSwitchButton::setIcon() {
    if (button == nullptr) return;
    button->setPicture(m_audioIsOn ? soundOnIcon : soundOffIcon);
    button->setPressed(m_audioIsOn);
}

void AudioSwitchButton::OnClick() {
    if (!m_interactable) {
        context().host.log.info(std::string("AudioSwitchButton: disabled, ") + MUTE_SWITCH_MESSAGE);
        if (messageBox != nullptr) messageBox->showMessageWithStringId(MUTE_SWITCH_MESSAGE);
        return;
    }
    if (audioManager != nullptr) audioManager->toggleSound();
    // Flipped here so the icon answers the click at once; the next update() that finds settings
    // overwrites it with the stored value.
    m_audioIsOn = !m_audioIsOn;
    setIcon();
}

void AudioSwitchButton::enable(bool enabled) {
    m_interactable = enabled;
    if (enabled) {
        // Replaces the false that disabling left in m_audioIsOn.
        update();
        return;
    }
    // The off icon while disabled; the setting and the player stay as they are.
    m_audioIsOn = false;
    setIcon();
}

}  // namespace tobrel
