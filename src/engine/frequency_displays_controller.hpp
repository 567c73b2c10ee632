#pragma once

#include <string>

#include "platform/component.hpp"

namespace tobrel {

class Label;
class Lang;
class UserSettings;

// The three rhythm slots above the breather: which captions and values are visible in
// the current mode, and what they say.
class FrequencyDisplaysController : public Component {
public:
    static constexpr const char* SECONDS_MARK = "\"";
    static constexpr const char* TARGET_ARROW = "\xE2\x9E\x9F";  // ➟

    using Component::Component;

    Label* leftLabelText = nullptr;
    Label* leftText = nullptr;
    Label* centerLabelText = nullptr;
    Label* centerText = nullptr;
    Label* rightLabelText = nullptr;
    Label* rightText = nullptr;

    void start() override;
    // Writes the value texts of the current mode.
    void update() override;
    void updateAdvancedMode();
    void updateTargetMode();

private:
    std::string getString(const std::string& id) const;
    std::string frequencyText(float frequency) const;
    std::string secondsText(float seconds) const;

    Lang* m_lang = nullptr;
    UserSettings* m_userSettings = nullptr;
};

}  // namespace tobrel
