#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Label;
class Toggle;
class UserSettings;

// The sound page's "Keep guiding with the screen off" row: its switch (GuideWithScreenOff,
// saved when the settings panel closes) and a line that says what it does, or why it does
// nothing (the sound is off; the host's sound stops with the app in the background, and then
// the switch cannot be used).
class ScreenOffGuidanceRow : public Component {
public:
    using Component::Component;

    Toggle* toggle = nullptr;  // screenOffGuidanceToggle
    Label* note = nullptr;

    void start() override;
    // Follows the sound switch, which may change in any frame.
    void update() override;
    bool hasWork() const override { return false; }

    // Bound to the switch.
    void setGuideWithScreenOff(bool on);

private:
    void refresh();

    UserSettings* m_userSettings = nullptr;
    bool m_soundShown = false;
};

}  // namespace tobrel
