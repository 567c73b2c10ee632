#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Button;

// The bottom bar's switch for every vibration cue: flips the master switch (which saves the
// settings file) and shows whether cues are on.
class VibrationSwitchButton : public Component {
public:
    using Component::Component;

    std::string vibrationOnIcon = "vibration";
    std::string vibrationOffIcon = "vibration_off";
    Button* button = nullptr;

    void start() override;

    void SwitchIcon();
    void setIcon();
    bool vibrateIsOn() const { return m_vibrateIsOn; }

private:
    bool m_vibrateIsOn = true;
};

}  // namespace tobrel
