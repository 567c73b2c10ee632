/*
 * Fills the vibration settings page from UserSettings and writes the user's changes straight back
 * to it. start() has to run first: it sets m_userSettings, and until then the handlers and the
 * dropdown set-up return without effect. The record holds milliseconds while the sliders hold
 * steps of durationSubdivision, so start() divides and sliderMilliseconds multiplies. Each widget
 * pointer may be null, and that part of the page is then skipped.
 */
#include "haptics/vibration_panel_controller.hpp"

#include <cmath>

#include "engine/app_control.hpp"
#include "engine/settings_properties.hpp"
#include "haptics/vibrator.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/gui_text_localize.hpp"
#include "text/lang.hpp"
#include "text/text_format.hpp"

namespace tobrel {

namespace {

// The haptic-kind list's entries, in order, and the kind each stands for.
struct HapticEntry {
    // Looked up through Lang, and shown as it stands when there is no Lang.
    const char* stringId;
    HapticType kind;
};
// The position in this table is the dropdown index, both when the stored kind is selected and when
// a choice is read back. Reordering the entries keeps the two in step, but the first one must
// remain the fallback for a kind that is not listed.
constexpr HapticEntry HAPTIC_ENTRIES[] = {
    {"iphoneVibrationStandard", HapticType::None},
    {"iphoneVibrationImpactHeavy", HapticType::ImpactHeavy},
    {"iphoneVibrationLight1", HapticType::Success},
    {"iphoneVibrationLight2", HapticType::Warning},
};

}  // namespace

void VibrationPanelController::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    // Points into the record owned by AppControl, so it must not be used after that object is
    // gone.
    m_userSettings = &app->userSettings();
    if (endPhaseToggle != nullptr) endPhaseToggle->setIsOn(m_userSettings->VibrateEndPhase);
    if (endSessionToggle != nullptr) endSessionToggle->setIsOn(m_userSettings->VibrateEndSession);

    // Haptics and vibration lengths are separate questions: the dropdown depends on this answer
    // alone, the sliders on the Vibrator below.
    const bool haptics = context().host.vibration.hapticSupported();
    if (haptics) initIPhoneVibrationTypeDropdown();
    if (iPhoneVibrationType != nullptr) iPhoneVibrationType->setShown(haptics);

    // A missing Vibrator counts as no support for lengths, so the slider lines are hidden.
    const Vibrator* vibrator = Singleton<Vibrator>::instance(context());
    if (vibrator != nullptr && vibrator->platformSupportsVibrationDuration()) {
        showLength(inhaleDurationText, inhaleSlider, m_userSettings->VibrateDurationEndInhale);
        showLength(exhaleDurationText, exhaleSlider, m_userSettings->VibrateDurationEndExhale);
        showLength(endSessionDurationText, endSessionSlider, m_userSettings->VibrateDurationEndSession);
        // The sliders' handlers store what the slider shows: the stored length, rounded down to
        // a step, is written back only by a user's move.
        const std::pair<Slider*, int> sliders[] = {
            {inhaleSlider, m_userSettings->VibrateDurationEndInhale},
            {exhaleSlider, m_userSettings->VibrateDurationEndExhale},
            {endSessionSlider, m_userSettings->VibrateDurationEndSession}};
        // Integer division: a stored 110 puts the slider at 4, which stands for 100 ms, while the
        // text still says 110 ms.
        for (const auto& [slider, duration] : sliders) {
            if (slider != nullptr)
                slider->setValueWithoutNotify(static_cast<float>(duration / durationSubdivision));
        }
    } else {
        // Only the lines are hidden; the stored lengths keep their values.
        for (Widget* line : {inhaleSliderLine, exhaleSliderLine, endSessionSliderLine}) {
            if (line != nullptr) line->setShown(false);
        }
        if (endSessionVibrationsLabel != nullptr) {
            endSessionVibrationsLabel->localizeKey = "enableVibrationsEndSessioniPhone";
            endSessionVibrationsLabel->update();
        }
    }
}

void VibrationPanelController::initIPhoneVibrationTypeDropdown() {
    if (iPhoneVibrationTypeDropdown == nullptr || m_userSettings == nullptr) return;
    const Lang* lang = Singleton<Lang>::instance(context());
    // The entries are appended to whatever the dropdown already holds. Their indexes match
    // HAPTIC_ENTRIES only if it was empty, so this should run once on an empty list.
    std::vector<std::string> options = iPhoneVibrationTypeDropdown->options();
    for (const HapticEntry& entry : HAPTIC_ENTRIES) {
        options.push_back(lang != nullptr ? lang->getString(entry.stringId) : std::string(entry.stringId));
    }
    iPhoneVibrationTypeDropdown->setOptions(std::move(options));
    // The loop starts at 1 because 0 is already the answer for the first entry and for a kind the
    // table lacks.
    int selected = 0;
    for (int i = 1; i < static_cast<int>(std::size(HAPTIC_ENTRIES)); ++i) {
        if (HAPTIC_ENTRIES[i].kind == m_userSettings->IPhoneHapticType()) selected = i;
    }
    iPhoneVibrationTypeDropdown->setValue(selected);
}

void VibrationPanelController::onIPhoneVibrationTypeChanged() {
    if (iPhoneVibrationTypeDropdown == nullptr || m_userSettings == nullptr) return;
    const int selected = iPhoneVibrationTypeDropdown->value();
    // The range check comes before the table is read, so an index such as -1 gives None and not a
    // read outside the array.
    const HapticType kind = selected >= 0 && selected < static_cast<int>(std::size(HAPTIC_ENTRIES))
                                ? HAPTIC_ENTRIES[selected].kind
                                : HapticType::None;
    m_userSettings->setIPhoneHapticType(kind);
    context().host.log.info(std::string("iPhone haptice type set to ") + hapticTypeName(kind));
}

// A value of 4.9 counts as 4 steps, 100 ms. Nothing is clamped here, so the slider's own range has
// to keep the result within the limits in UserSettings.
int VibrationPanelController::sliderMilliseconds(float value) {
    return static_cast<int>(std::trunc(value)) * durationSubdivision;
}

void VibrationPanelController::onInhaleDurationChanged(float value) {
    if (m_userSettings == nullptr) return;
    m_userSettings->VibrateDurationEndInhale = sliderMilliseconds(value);
    // Shows the stored length and not the raw slider value, so the text moves in whole steps of
    // 25.
    showLength(inhaleDurationText, inhaleSlider, m_userSettings->VibrateDurationEndInhale);
}

void VibrationPanelController::onExhaleDurationChanged(float value) {
    if (m_userSettings == nullptr) return;
    m_userSettings->VibrateDurationEndExhale = sliderMilliseconds(value);
    showLength(exhaleDurationText, exhaleSlider, m_userSettings->VibrateDurationEndExhale);
}

void VibrationPanelController::onEndSessionDurationChanged(float value) {
    if (m_userSettings == nullptr) return;
    m_userSettings->VibrateDurationEndSession = sliderMilliseconds(value);
    showLength(endSessionDurationText, endSessionSlider, m_userSettings->VibrateDurationEndSession);
}

// Changes this one flag; the master switch VibrateGeneral is left alone.
void VibrationPanelController::toggleVibrateEndPhase(bool isOn) {
    if (m_userSettings != nullptr) m_userSettings->VibrateEndPhase = isOn;
}

void VibrationPanelController::toggleVibrateEndSession(bool isOn) {
    if (m_userSettings != nullptr) m_userSettings->VibrateEndSession = isOn;
}

std::string VibrationPanelController::msString(int duration) {
    return std::to_string(duration) + " ms";
}

// The visible text needs no Lang, but the spoken value does: without one, the text is still
// updated and the slider's accessible value stays as it was.
void VibrationPanelController::showLength(Label* text, Slider* slider, int duration) const {
    if (text != nullptr) text->setText(msString(duration));
    const Lang* lang = Singleton<Lang>::instance(context());
    if (slider != nullptr && lang != nullptr) {
        slider->setAccessibleValue(
            fillPlaceholder(lang->getString("a11y_milliseconds"), 0, std::to_string(duration)));
    }
}

}  // namespace tobrel
