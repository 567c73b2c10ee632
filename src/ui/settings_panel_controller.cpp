/*
 * Fills the settings panel from the user settings, opens and closes it, and slides its pages.
 * start() has to find the app's settings first, since the ratio texts and the session list are
 * read from them. open() and close() are mirror images: each flips the open flag, the group's
 * input, the app's dimming and swiping and the info buttons, and close() also saves. Sub-pages
 * slide under two pieces of shared state, the page in front and the moving flag, so that one slide
 * ends before another begins.
 */
#include "ui/settings_panel_controller.hpp"

#include <string>

#include "audio/audio_manager.hpp"
#include "engine/app_control.hpp"
#include "engine/mode_selector.hpp"
#include "engine/utilities.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"
#include "text/text_format.hpp"
#include "ui/bottom_hud_controller.hpp"
#include "ui/ratio_settings_controller.hpp"

namespace tobrel {

namespace {
// Names the delayed call that start() queues. open() does not need the name, because it cancels
// every delayed call of this component.
constexpr const char* DEACTIVATE = "deactivate";

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
}  // namespace

const char* displayedOptionsName(DisplayedOptions options) {
    switch (options) {
        case DisplayedOptions::Main:
            return "Main";
        case DisplayedOptions::Audio:
            return "Audio";
        case DisplayedOptions::Display:
            return "Display";
        case DisplayedOptions::Vibrations:
            return "Vibrations";
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so a
    // compiler can warn when a page is added without its case.
    return "Main";
}

void SettingsPanelController::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    // The settings belong to the app object. Without it m_userSettings stays null, and update()
    // and the session list's methods return early on that.
    if (app == nullptr) return;
    m_userSettings = &app->userSettings();
    m_audioManager = AudioManager::getInstance(context());
    // The shown position is still -1 here, so this call fills in both percentages for a stored
    // position of 0 or more.
    update();
    if (ratioSettingsCtrl != nullptr)
        ratioSettingsCtrl->setSliderPosition(m_userSettings->RatioSliderPosition());
    if (playEndSessionSoundToggle != nullptr) {
        playEndSessionSoundToggle->setIsOn(m_userSettings->PlayEndSessionSound());
    }
    m_displayedOptions = DisplayedOptions::Main;
    if (versionNameText != nullptr) versionNameText->setText(AppControl::VERSION_NUMBER);
    initSoundSetDropdown();
    initSessionUIDropdown();
    context().delayedCalls.invoke(this, DEACTIVATE, DEACTIVATE_DELAY, [this] { deactivate(); });
}

void SettingsPanelController::settingsButtonPressed() {
    if (m_settingsPanelIsOpen) {
        close();
    } else {
        if (modeSelector != nullptr) modeSelector->close();
        open();
    }
}

void SettingsPanelController::showPrivacyPolicy() {
    if (AppControl* app = Singleton<AppControl>::instance(context())) app->displayPrivacyPolicy();
}

void SettingsPanelController::open() {
    // A second open() would send the triggers again, so it ends here; close() has the matching
    // test.
    if (m_settingsPanelIsOpen) return;
    // The self-deactivation of the start must not hide a panel opened before it ran.
    context().delayedCalls.cancelAll(this);
    if (panelObject != nullptr) panelObject->setShown(true);
    if (panelAnimator != nullptr) panelAnimator->setTrigger("Open");
    if (settingsButtonAnimator != nullptr) settingsButtonAnimator->setTrigger("RotateDown");
    m_settingsPanelIsOpen = true;
    if (settingsGroup != nullptr) {
        settingsGroup->setInteractable(true);
        settingsGroup->setBlocksTouches(true);
    }
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        app->allowUIDim(false);
        app->allowSwipe(false);
    }
    if (bottomHUDCtrl != nullptr) bottomHUDCtrl->enableInfoButtons(false);
}

// Takes input away and starts the closing animation, but leaves panelObject shown. The early
// return keeps a call on a closed panel from saving, or from allowing dimming and swiping again.
void SettingsPanelController::close() {
    if (!m_settingsPanelIsOpen) return;
    if (panelAnimator != nullptr) panelAnimator->setTrigger("Close");
    if (settingsButtonAnimator != nullptr) settingsButtonAnimator->setTrigger("RotateUp");
    m_settingsPanelIsOpen = false;
    if (settingsGroup != nullptr) {
        settingsGroup->setInteractable(false);
        settingsGroup->setBlocksTouches(false);
    }
    if (AppControl* app = Singleton<AppControl>::instance(context())) {
        app->allowUIDim(true);
        app->allowSwipe(true);
        // The one save in this class: the handlers only change the settings object, and the
        // changes made while the panel was open are saved together here.
        app->saveUserSettings();
    }
    if (bottomHUDCtrl != nullptr) bottomHUDCtrl->enableInfoButtons(true);
}

void SettingsPanelController::update() {
    if (m_userSettings == nullptr) return;
    // Runs before the position test because the mode can change while the slider stays where it
    // is.
    updateRatioSlider();
    const int position = m_userSettings->RatioSliderPosition();
    if (position == m_shownRatioPosition) return;
    m_shownRatioPosition = position;
    // The slider holds a step, not a percentage. The inhale share is what the exhale share leaves
    // of 100, so an exhale of 60 shows as "60%" and "40%" and the two cannot disagree.
    const int exhale =
        position * Utilities::SLIDER_RATIO_PERCENT_INCREMENT + Utilities::SLIDER_RATIO_PERCENT_START;
    const std::string exhaleShare = std::to_string(exhale) + "%";
    const std::string inhaleShare = std::to_string(100 - exhale) + "%";
    if (expText != nullptr) expText->setText(exhaleShare);
    if (inspText != nullptr) inspText->setText(inhaleShare);
    // A reader says the shares as the page shows them, not the slider's step.
    const Lang* lang = Singleton<Lang>::instance(context());
    if (lang != nullptr && ratioSettingsCtrl != nullptr && ratioSettingsCtrl->slider != nullptr) {
        // Placeholder 0 takes the inhale share and placeholder 1 the exhale share; the translated
        // text has to number them that way.
        const std::string words = fillPlaceholder(lang->getString("a11y_ratio_value"), 0, inhaleShare);
        ratioSettingsCtrl->slider->setAccessibleValue(fillPlaceholder(words, 1, exhaleShare));
    }
}

// Needs m_userSettings to be set; update() tests it before calling.
void SettingsPanelController::updateRatioSlider() {
    if (ratioSettingsCtrl != nullptr) ratioSettingsCtrl->enable(m_userSettings->mode() != Mode::Advanced);
}

// Appends the names to the options the list already has, so it is meant to run once: a second call
// would list them twice. The selected value is the audio set's index, which assumes that the names
// start at position 0 and follow the sets' order.
void SettingsPanelController::initSoundSetDropdown() {
    if (soundsetDropdown == nullptr || m_audioManager == nullptr) return;
    const auto names = m_audioManager->localizedPlaylist();
    if (!names) return;
    std::vector<std::string> options = soundsetDropdown->options();
    options.insert(options.end(), names->begin(), names->end());
    soundsetDropdown->setOptions(std::move(options));
    soundsetDropdown->setValue(m_audioManager->currentAudioSetIndex());
}

// Passes the list position on as the audio set's index, the reverse of the selection made in
// initSoundSetDropdown().
void SettingsPanelController::onAudioSetChanged() {
    if (soundsetDropdown != nullptr && m_audioManager != nullptr) {
        m_audioManager->setAudioSet(soundsetDropdown->value());
    }
}

void SettingsPanelController::initSessionUIDropdown() {
    if (sessionUIDropdown == nullptr || m_userSettings == nullptr) return;
    const Lang* lang = Singleton<Lang>::instance(context());
    std::vector<std::string> options = sessionUIDropdown->options();
    // The order is a contract with onSessionUIDisplayChanged(): the first entry is Sphere, the
    // second SphereTimer, the third All. Without a language object the ids themselves are listed,
    // so the positions still hold.
    for (const char* id : {"sessionuisphereonly", "sessionuisphereprogressbar", "sessionuiall"}) {
        options.push_back(lang != nullptr ? lang->getString(id) : std::string(id));
    }
    sessionUIDropdown->setOptions(std::move(options));
    // Position 2 stands for All and for whatever the two tests below do not match, as the default
    // case does when the choice is read back.
    int selected = 2;
    if (m_userSettings->SessionUIDisplay() == SessionUIBehavior::Sphere) selected = 0;
    if (m_userSettings->SessionUIDisplay() == SessionUIBehavior::SphereTimer) selected = 1;
    sessionUIDropdown->setValue(selected);
}

void SettingsPanelController::onSessionUIDisplayChanged() {
    if (sessionUIDropdown == nullptr || m_userSettings == nullptr) return;
    switch (sessionUIDropdown->value()) {
        case 0:
            m_userSettings->setSessionUIDisplay(SessionUIBehavior::Sphere);
            break;
        case 1:
            m_userSettings->setSessionUIDisplay(SessionUIBehavior::SphereTimer);
            break;
        default:
            m_userSettings->setSessionUIDisplay(SessionUIBehavior::All);
    }
}

void SettingsPanelController::showSubPage(DisplayedOptions page, Node* panel) {
    // showPanel() tests the moving flag too, but the test is needed here first: otherwise a tap
    // during a slide would record a new page in front without any page moving.
    if (m_displayedOptions != DisplayedOptions::Main || m_panelIsMoving) return;
    m_displayedOptions = page;
    showPanel(panel);
}

void SettingsPanelController::hideSubPage(DisplayedOptions page, Node* panel) {
    // Does not set the page in front itself. hidePanel() does so once its own tests have passed,
    // so a hide refused during a slide leaves the record as it was.
    if (m_displayedOptions == page) hidePanel(panel);
}

void SettingsPanelController::showAudioPanel() {
    showSubPage(DisplayedOptions::Audio, audioPanel);
}
void SettingsPanelController::showDisplayPanel() {
    showSubPage(DisplayedOptions::Display, displayPanel);
}
void SettingsPanelController::showVibrationsPanel() {
    showSubPage(DisplayedOptions::Vibrations, vibrationsPanel);
}
void SettingsPanelController::hideAudioPanel() {
    hideSubPage(DisplayedOptions::Audio, audioPanel);
}
void SettingsPanelController::hideDisplayPanel() {
    hideSubPage(DisplayedOptions::Display, displayPanel);
}
void SettingsPanelController::hideVibrationsPanel() {
    hideSubPage(DisplayedOptions::Vibrations, vibrationsPanel);
}

void SettingsPanelController::showPanel(Node* panel) {
    if (m_panelIsMoving || mainPanel == nullptr || panel == nullptr) return;
    m_panelIsMoving = true;
    // Both pages move from where they stand now, so they never drift apart.
    const Vec2 p0 = mainPanel->localPosition();
    // With the main page at (0, 0), it goes to (-540, 0) while the sub-page takes its place at (0,
    // 0). Both slides last equally long, so the completion of one is enough to end the move.
    context().tweens.moveLocal(*mainPanel, p0 + deltaPanelPosition, panelSlideDuration);
    context().tweens.moveLocal(*panel, p0, panelSlideDuration)->onComplete([this] { onSlideOver(); });
}

void SettingsPanelController::hidePanel(Node* panel) {
    if (m_panelIsMoving || mainPanel == nullptr || panel == nullptr) return;
    m_displayedOptions = DisplayedOptions::Main;
    m_panelIsMoving = true;
    const Vec2 q0 = panel->localPosition();
    context().tweens.moveLocal(*mainPanel, q0, panelSlideDuration);
    // The reverse of showPanel(): the main page returns to where the sub-page stands, and
    // subtracting the negative offset sends the sub-page right, from (0, 0) to (540, 0).
    context().tweens.moveLocal(*panel, q0 - deltaPanelPosition, panelSlideDuration)->onComplete([this] {
        onSlideOver();
    });
}

void SettingsPanelController::onSlideOver() {
    // Until this runs, showPanel() and hidePanel() refuse any new slide.
    m_panelIsMoving = false;
}

void SettingsPanelController::showVibrationsButton(bool show) {
    if (vibrationsButton != nullptr) vibrationsButton->setShown(show);
}

void SettingsPanelController::disableSettings() {
    if (settingsButton != nullptr) settingsButton->setShown(false);
}

// Hides the object without touching the open flag, which is why open() has to cancel the pending
// call.
void SettingsPanelController::deactivate() {
    if (panelObject != nullptr) panelObject->setShown(false);
}

}  // namespace tobrel
