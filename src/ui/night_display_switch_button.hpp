#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Button;

// The main screen's night-display button: switches the night display and shows whether
// it is on.
class NightDisplaySwitchButton : public Component {
public:
    using Component::Component;

    std::string onPicture = "night_on";
    std::string offPicture = "night_off";
    Button* button = nullptr;

    void start() override;

    void SwitchIcon();
    void setIcon();
    bool nightDisplayIsOn() const { return m_nightDisplayIsOn; }

private:
    bool m_nightDisplayIsOn = false;
};

}  // namespace tobrel
