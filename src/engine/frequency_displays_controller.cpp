/*
 * Fills the rhythm labels from the user's settings and the current language. Visibility and text
 * are handled apart: updateAdvancedMode and updateTargetMode choose which labels show, and both
 * end in update, which writes the values. After a mode change updateAdvancedMode is the fuller
 * entry point, as it also sets the captions' visibility and passes on to updateTargetMode outside
 * Advanced. Missing labels are skipped, and without settings no values are written.
 */
#include "engine/frequency_displays_controller.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"
#include "text/spoken_time.hpp"

namespace tobrel {

namespace {

// Joins a number to its unit: the two never fall on two lines.
constexpr const char* NO_BREAK_SPACE = "\u00a0";

void show(Label* label, bool shown) {
    if (label != nullptr) label->setShown(shown);
}

void write(Label* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

// What a screen reader says for a value whose text it would misread ("", the text itself).
void speak(Label* label, const std::string& words) {
    if (label != nullptr) label->setAccessibleName(words);
}

}  // namespace

void FrequencyDisplaysController::start() {
    // The language comes first because the captions below go through getString, which returns the
    // bare id while m_lang is null.
    m_lang = Singleton<Lang>::instance(context());
    write(centerLabelText, getString("freqlabel"));
    write(leftLabelText, getString("inhalation"));
    write(rightLabelText, getString("exhalation"));
    if (AppControl* app = Singleton<AppControl>::instance(context())) m_userSettings = &app->userSettings();
    updateTargetMode();
    updateAdvancedMode();
}

std::string FrequencyDisplaysController::getString(const std::string& id) const {
    return m_lang != nullptr ? m_lang->getString(id) : id;
}

std::string FrequencyDisplaysController::frequencyText(float frequency) const {
    return formatTwoDecimals(frequency, m_lang != nullptr ? m_lang->decimalSeparator() : '.');
}

std::string FrequencyDisplaysController::secondsText(float seconds) const {
    return formatGeneral(seconds, m_lang != nullptr ? m_lang->decimalSeparator() : '.') + SECONDS_MARK;
}

void FrequencyDisplaysController::updateAdvancedMode() {
    if (m_userSettings == nullptr) return;
    const bool advanced = m_userSettings->mode() == Mode::Advanced;
    show(leftLabelText, advanced);
    show(rightLabelText, advanced);
    show(leftText, advanced);
    show(rightText, advanced);
    // The centre value gives way in Advanced, where update puts the frequency into the centre
    // caption instead.
    show(centerText, !advanced);
    if (advanced) {
        update();
    } else {
        // Puts back the plain caption, which update replaces with number and unit in Advanced.
        write(centerLabelText, getString("freqlabel"));
        // Must follow the hiding above: in Target mode this call shows the left and right values
        // again.
        updateTargetMode();
    }
}

void FrequencyDisplaysController::updateTargetMode() {
    // Looks the settings up again if start found no AppControl, so a later call can still recover.
    if (m_userSettings == nullptr) {
        AppControl* app = Singleton<AppControl>::instance(context());
        if (app == nullptr) return;
        m_userSettings = &app->userSettings();
    }
    switch (m_userSettings->mode()) {
        case Mode::Target:
            show(leftText, true);
            show(rightText, true);
            write(centerText, TARGET_ARROW);
            break;
        case Mode::Normal:
        case Mode::Yoga:
            show(leftText, false);
            show(rightText, false);
            break;
        // Visibility in this mode belongs to updateAdvancedMode; only the values are refreshed
        // here.
        case Mode::Advanced:
            break;
    }
    update();
}

void FrequencyDisplaysController::update() {
    if (m_userSettings == nullptr) return;
    const UserSettings& s = *m_userSettings;
    switch (s.mode()) {
        case Mode::Advanced:
            write(leftText, secondsText(s.InhDuration()));
            write(rightText, secondsText(s.ExhDuration()));
            if (m_lang != nullptr) {
                speak(leftText, spokenSeconds(*m_lang, s.InhDuration()));
                speak(rightText, spokenSeconds(*m_lang, s.ExhDuration()));
            }
            // Breaths per minute from one full cycle in seconds: 4 in and 6 out give 60 / 10 = 6.
            write(centerLabelText, frequencyText(60.0f / (s.InhDuration() + s.ExhDuration())) +
                                       NO_BREAK_SPACE + getString("freqlabel"));
            break;
        case Mode::Target:
            write(leftText, frequencyText(s.Frequency()));
            write(rightText, frequencyText(s.TargetFrequency()));
            // Clears the spoken seconds that Advanced may have left on these two labels, which
            // would otherwise be read out instead of the frequencies.
            speak(leftText, "");
            speak(rightText, "");
            speak(centerText, getString("a11y_to"));
            break;
        case Mode::Normal:
        case Mode::Yoga:
            write(centerText, frequencyText(s.Frequency()));
            // Drops the wording given to the arrow in Target mode, since the same label now holds
            // a number.
            speak(centerText, "");
            break;
    }
}

}  // namespace tobrel
