#include "engine/mode_selector.hpp"

#include "engine/app_control.hpp"
#include "engine/mode_button.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/info_panel_controller.hpp"
#include "text/lang.hpp"
#include "ui/settings_panel_controller.hpp"

namespace tobrel {

namespace {
// The column order, from the bottom.
constexpr Mode COLUMN[] = {Mode::Normal, Mode::Target, Mode::Advanced, Mode::Yoga};
}  // namespace

ModeButton* ModeSelector::buttonOf(Mode mode) const {
    switch (mode) {
        case Mode::Normal:
            return normalModeButton;
        case Mode::Advanced:
            return advancedModeButton;
        case Mode::Target:
            return targetModeButton;
        case Mode::Yoga:
            return yogaModeButton;
    }
    return nullptr;
}

Mode ModeSelector::currentMode() {
    return m_appCtrl != nullptr && m_appCtrl->hasUserSettings() ? m_appCtrl->userSettings().mode()
                                                                : Mode::Normal;
}

// The scene lays the buttons out unfolded; this first fold brings them to the folded
// position and fades out all but the current mode's.
void ModeSelector::start() {
    m_appCtrl = Singleton<AppControl>::instance(context());
    for (Mode mode : COLUMN) {
        if (ModeButton* button = buttonOf(mode)) button->mode = mode;
    }
    isOpen = false;
    colorMode(currentMode(), true);
    setModeLabel(currentMode());
    isOpen = true;
    close();
}

void ModeSelector::open() {
    // Unfolding waits while a panel has the screen.
    if (isOpen || (infoPanel != nullptr && infoPanel->isOpen())) return;
    if (m_appCtrl != nullptr && m_appCtrl->settingsPanelCtrl != nullptr &&
        m_appCtrl->settingsPanelCtrl->isOpen()) {
        return;
    }
    for (Mode mode : COLUMN) {
        if (ModeButton* button = buttonOf(mode)) button->show(modeButtonYPositions[mode]);
    }
    moveModeLabel(currentMode(), true);
    showModeLabel(true, 0.3f);
    isOpen = true;
}

void ModeSelector::close() {
    if (!isOpen) return;
    const Mode current = currentMode();
    for (Mode mode : COLUMN) {
        if (ModeButton* button = buttonOf(mode)) button->hide(-modeButtonYPositions[mode], mode == current);
    }
    moveModeLabel(current, false);
    showModeLabel(false, 1.0f);
    isOpen = false;
}

void ModeSelector::onModeClicked(Mode newMode) {
    const Mode previous = currentMode();
    // The name moves at once beside the chosen button, to fold down with it (the change may
    // fold the selector itself, by opening a help page).
    if (modeTextSlot != nullptr && isOpen) {
        if (m_labelSlide != nullptr) m_labelSlide->stop();
        modeTextSlot->setLocalPosition(
            {modeTextSlot->localPosition().x, static_cast<float>(modeButtonYPositions[newMode])});
    }
    if (m_appCtrl != nullptr) m_appCtrl->onModeChanged(newMode);
    colorMode(previous, false);
    colorMode(newMode, true);
    setModeLabel(newMode);
    close();
}

void ModeSelector::moveModeLabel(Mode mode, bool unfolded) {
    const ModeButton* button = buttonOf(mode);
    if (modeTextSlot == nullptr || button == nullptr) return;
    if (m_labelSlide != nullptr) m_labelSlide->stop();
    const float height = unfolded ? static_cast<float>(modeButtonYPositions[mode]) : 0.0f;
    m_labelSlide = context().tweens.moveLocalY(*modeTextSlot, height, button->animDuration);
}

void ModeSelector::setModeLabel(Mode mode) {
    const Lang* lang = Singleton<Lang>::instance(context());
    if (modeText != nullptr && lang != nullptr) modeText->setText(lang->getString(modeStringId(mode)));
}

// Hiding eases in (quintic), so the chosen mode's name stays nearly opaque for the first
// half of the fade.
void ModeSelector::showModeLabel(bool show, float duration) {
    if (modeText == nullptr) return;
    if (m_labelFade != nullptr && m_labelFade->isPlaying()) m_labelFade->stop();
    m_labelFade = show ? context().tweens.fade(*modeText, 1.0f, duration)
                       : context().tweens.fade(*modeText, 0.0f, duration, Ease::InQuint);
}

void ModeSelector::colorMode(Mode mode, bool colored) {
    if (ModeButton* button = buttonOf(mode)) button->setSelected(colored);
}

}  // namespace tobrel
