#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Dropdown;
class GUITextLocalize;
class Label;
class Slider;
class Toggle;
class UserSettings;
class Widget;

// The Vibrations page of the settings panel: the phase-end and session-end cues on and off,
// their lengths in steps of 25 ms where the phone takes lengths, and the kind of haptic
// feedback where it has haptics. Its choices go straight into the record.
class VibrationPanelController : public Component {
public:
    static constexpr int durationSubdivision = 25;

    using Component::Component;

    Label* inhaleDurationText = nullptr;
    Label* exhaleDurationText = nullptr;
    Label* endSessionDurationText = nullptr;
    Widget* inhaleSliderLine = nullptr;
    Widget* exhaleSliderLine = nullptr;
    Widget* endSessionSliderLine = nullptr;
    Widget* iPhoneVibrationType = nullptr;
    Slider* inhaleSlider = nullptr;
    Slider* exhaleSlider = nullptr;
    Slider* endSessionSlider = nullptr;
    Toggle* endPhaseToggle = nullptr;
    Toggle* endSessionToggle = nullptr;
    Dropdown* iPhoneVibrationTypeDropdown = nullptr;
    GUITextLocalize* endSessionVibrationsLabel = nullptr;

    void start() override;

    void initIPhoneVibrationTypeDropdown();
    void onIPhoneVibrationTypeChanged();
    void onInhaleDurationChanged(float value);
    void onExhaleDurationChanged(float value);
    void onEndSessionDurationChanged(float value);
    void toggleVibrateEndPhase(bool isOn);
    void toggleVibrateEndSession(bool isOn);
    static std::string msString(int duration);

private:
    // A slider's value as a whole number of steps, toward zero, in milliseconds.
    static int sliderMilliseconds(float value);
    // A length shown by its text, and said in words as its slider's value.
    void showLength(Label* text, Slider* slider, int duration) const;

    UserSettings* m_userSettings = nullptr;
};

}  // namespace tobrel
