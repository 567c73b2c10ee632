#pragma once

#include "platform/component.hpp"

namespace tobrel {

class AudioSwitchButton;
class Button;
class Widget;

// The bars' info, help, journal, quit, vibration and sound buttons: enabled, disabled, shown or
// hidden as panels open and close and as the device allows.
class BottomHUDController : public Component {
public:
    using Component::Component;

    Button* infoPanelButton = nullptr;
    Button* helpButton = nullptr;
    Button* journalButton = nullptr;
    Button* quitButton = nullptr;
    Widget* vibrationButton = nullptr;
    AudioSwitchButton* audioSwitchButton = nullptr;

    void enableInfoButtons(bool enabled);
    void showVibrationButton(bool show);
    void displayQuitButton();
    void enableSoundButton(bool enabled);
};

}  // namespace tobrel
