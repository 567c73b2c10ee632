#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class AudioManager;
class Button;
class MessageBox;

// The sound on/off button: toggles the guidance sounds and shows their state; disabled
// (while the phone's mute switch silences it), it explains why instead.
class AudioSwitchButton : public Component {
public:
    static constexpr const char* MUTE_SWITCH_MESSAGE = "alertMuteSwitch";

    using Component::Component;

    std::string soundOnIcon = "sound_on";
    std::string soundOffIcon = "sound_off";
    Button* button = nullptr;
    AudioManager* audioManager = nullptr;
    MessageBox* messageBox = nullptr;

    void start() override;
    void update() override;

    void OnClick();
    void enable(bool enabled);
    void setIcon();

    bool audioIsOn() const { return m_audioIsOn; }
    bool interactable() const { return m_interactable; }

private:
    bool m_audioIsOn = false;
    bool m_interactable = true;
};

}  // namespace tobrel
