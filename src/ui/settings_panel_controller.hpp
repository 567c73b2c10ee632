#pragma once

#include "platform/component.hpp"
#include "platform/geometry.hpp"

namespace tobrel {

class Animator;
class AudioManager;
class BottomHUDController;
class Button;
class Dropdown;
class Label;
class ModeSelector;
class Node;
class OpacityGroup;
class RatioSettingsController;
class Toggle;
class UserSettings;
class Widget;

// Which page of the settings panel is in front.
enum class DisplayedOptions { Main = 0, Audio = 1, Display = 2, Vibrations = 3 };

const char* displayedOptionsName(DisplayedOptions options);

// The settings panel: opening and closing (with the save that goes with closing), the
// sub-page slides, the sound-set and session-display lists, the ratio percentages and the version text.
class SettingsPanelController : public Component {
public:
    // A sub-page not in front rests one page width to the right of the main page.
    static constexpr Vec2 deltaPanelPosition{-540.0f, 0.0f};
    static constexpr float panelSlideDuration = 0.33f;
    // The panel is laid out when the scene loads, then put away.
    static constexpr float DEACTIVATE_DELAY = 0.5f;

    using Component::Component;

    Button* settingsButton = nullptr;
    Animator* panelAnimator = nullptr;
    Animator* settingsButtonAnimator = nullptr;
    OpacityGroup* settingsGroup = nullptr;
    // The panel's own scene object.
    Widget* panelObject = nullptr;
    Node* mainPanel = nullptr;
    Node* audioPanel = nullptr;
    Node* displayPanel = nullptr;
    Node* vibrationsPanel = nullptr;
    Widget* vibrationsButton = nullptr;
    RatioSettingsController* ratioSettingsCtrl = nullptr;
    Toggle* playEndSessionSoundToggle = nullptr;
    Dropdown* soundsetDropdown = nullptr;
    Dropdown* sessionUIDropdown = nullptr;
    Label* inspText = nullptr;
    Label* expText = nullptr;
    Label* versionNameText = nullptr;
    BottomHUDController* bottomHUDCtrl = nullptr;
    // Folded before the panel opens.
    ModeSelector* modeSelector = nullptr;

    void start() override;

    bool isOpen() const { return m_settingsPanelIsOpen; }
    DisplayedOptions displayedOptions() const { return m_displayedOptions; }
    bool panelIsMoving() const { return m_panelIsMoving; }

    void settingsButtonPressed();
    // The privacy policy is the app's own page: the panel makes way for it.
    void showPrivacyPolicy();
    void open();
    void close();
    void update() override;
    void updateRatioSlider();
    void initSoundSetDropdown();
    void onAudioSetChanged();
    void initSessionUIDropdown();
    void onSessionUIDisplayChanged();

    void showAudioPanel();
    void showDisplayPanel();
    void showVibrationsPanel();
    void hideAudioPanel();
    void hideDisplayPanel();
    void hideVibrationsPanel();
    void showPanel(Node* panel);
    void hidePanel(Node* panel);
    void onSlideOver();

    void showVibrationsButton(bool show);
    void disableSettings();
    void deactivate();

private:
    void showSubPage(DisplayedOptions page, Node* panel);
    void hideSubPage(DisplayedOptions page, Node* panel);

    bool m_settingsPanelIsOpen = false;
    UserSettings* m_userSettings = nullptr;
    AudioManager* m_audioManager = nullptr;
    DisplayedOptions m_displayedOptions = DisplayedOptions::Main;
    bool m_panelIsMoving = false;
    // The ratio slider's position its percentages and spoken value show, -1 before the first.
    int m_shownRatioPosition = -1;
};

}  // namespace tobrel
