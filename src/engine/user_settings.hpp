#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/modes.hpp"
#include "platform/vibration.hpp"

namespace tobrel {

// Everything the user chooses, plus the bookkeeping flags of the start-up flow.
// One instance, owned by AppControl; everyone else holds a reference.
// Setters ignore values that can never be valid; the step operations clamp and
// snap to their grid, and never overflow: a stored value beyond the step limits steps to
// the nearest usable one. Nothing here raises the settings-changed flag: callers do.
class UserSettings {
public:
    static constexpr int DEFAULT_RATIO_SLIDER_POSITION = 8;
    static constexpr int DEFAULT_BREATHER_COLOR = 4;
    static constexpr int DEFAULT_BACKGROUND_COLOR = 6;
    static constexpr int MIN_RATIO_SLIDER_POSITION = 0;
    static constexpr int MAX_RATIO_SLIDER_POSITION = 16;
    static constexpr int UI_TIME_UNIT = 60;
    static constexpr int MIN_DURATION = 60;
    static constexpr int MAX_DURATION = 3540;
    static constexpr float MIN_FREQUENCY = 1.0f;
    static constexpr float MAX_FREQUENCY = 15.0f;
    static constexpr float FREQUENCY_UI_INCREMENT = 0.25f;
    static constexpr float PHASE_DURATION_INCREMENT = 0.1f;
    static constexpr float MIN_PHASE_DURATION = 1.0f;
    static constexpr float MAX_PHASE_DURATION = 60.0f;
    static constexpr float PAUSE_DURATION_INCREMENT = 0.25f;
    static constexpr float MIN_PAUSE_DURATION = 1.0f;
    static constexpr float MAX_PAUSE_DURATION = 60.0f;
    // The vibration sliders' ranges, in milliseconds.
    static constexpr int MIN_VIBRATION_DURATION = 25;
    static constexpr int MAX_PHASE_VIBRATION_DURATION = 500;
    static constexpr int MAX_END_SESSION_VIBRATION_DURATION = 1000;

    // A record with the defaults; `versionNumber` is the application's version text.
    explicit UserSettings(std::string versionNumber);

    // Every field is a persisted property (settingProperties()), so two equal records make the
    // same settings file.
    bool operator==(const UserSettings&) const = default;

    int Duration() const { return m_duration; }
    void setDuration(int v) {
        if (v > 0) m_duration = v;
    }
    int SteadyDuration() const { return m_steadyDuration; }
    void setSteadyDuration(int v) {
        if (v > 0) m_steadyDuration = v;
    }
    float Frequency() const { return m_frequency; }
    void setFrequency(float v) {
        if (usable(v)) m_frequency = v;
    }
    float TargetFrequency() const { return m_targetFrequency; }
    void setTargetFrequency(float v) {
        if (usable(v)) m_targetFrequency = v;
    }
    float InhDuration() const { return m_inhDur; }
    void setInhDuration(float v) {
        if (usable(v)) m_inhDur = v;
    }
    float ExhDuration() const { return m_exhDur; }
    void setExhDuration(float v) {
        if (usable(v)) m_exhDur = v;
    }
    float InhPauseDuration() const { return m_inhPauseDur; }
    void setInhPauseDuration(float v) {
        if (usable(v)) m_inhPauseDur = v;
    }
    float ExhPauseDuration() const { return m_exhPauseDur; }
    void setExhPauseDuration(float v) {
        if (usable(v)) m_exhPauseDur = v;
    }
    Mode mode() const { return m_mode; }
    void setMode(Mode v) { m_mode = v; }
    int RatioSliderPosition() const { return m_ratioSliderPosition; }
    void setRatioSliderPosition(int v) {
        if (v >= MIN_RATIO_SLIDER_POSITION && v <= MAX_RATIO_SLIDER_POSITION) m_ratioSliderPosition = v;
    }
    bool PlaySounds() const { return m_playSounds; }
    void setPlaySounds(bool v) { m_playSounds = v; }
    bool DisplayBreather() const { return m_displayBreather; }
    void setDisplayBreather(bool v) { m_displayBreather = v; }
    int CurrentAudioSet() const { return m_currentAudioSet; }
    void setCurrentAudioSet(int v) {
        if (v >= 0) m_currentAudioSet = v;
    }
    int BreatherColor() const { return m_breatherColor; }
    void setBreatherColor(int v) { m_breatherColor = v; }
    int BackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(int v) { m_backgroundColor = v; }
    const std::string& VersionNumber() const { return m_versionNumber; }
    // A text with a NUL is refused: no settings file could hold it.
    void setVersionNumber(std::string v) {
        if (v.find('\0') == std::string::npos) m_versionNumber = std::move(v);
    }
    int RunCounter() const { return m_runCounter; }
    void setRunCounter(int v) { m_runCounter = v; }
    bool PleaseReviewDisplayed() const { return m_pleaseReviewDisplayed; }
    void setPleaseReviewDisplayed(bool v) { m_pleaseReviewDisplayed = v; }
    bool ReviewLater() const { return m_reviewLater; }
    void setReviewLater(bool v) { m_reviewLater = v; }
    bool FirstTargetMode() const { return m_firstTargetMode; }
    void setFirstTargetMode(bool v) { m_firstTargetMode = v; }
    bool FirstAdvancedtMode() const { return m_firstAdvancedtMode; }
    void setFirstAdvancedtMode(bool v) { m_firstAdvancedtMode = v; }
    bool FirstNightDisplay() const { return m_firstNightDisplay; }
    void setFirstNightDisplay(bool v) { m_firstNightDisplay = v; }
    bool PlayEndSessionSound() const { return m_playEndSessionSound; }
    void setPlayEndSessionSound(bool v) { m_playEndSessionSound = v; }
    bool DisplayBreatherLimits() const { return m_showBreatherLimits; }
    void setDisplayBreatherLimits(bool v) { m_showBreatherLimits = v; }
    // The breathing phase in words under the breather (it is always announced).
    bool ShowPhaseWord() const { return m_showPhaseWord; }
    void setShowPhaseWord(bool v) { m_showPhaseWord = v; }
    // A running session goes on, guided by sound, when the app goes to the background.
    bool GuideWithScreenOff() const { return m_guideWithScreenOff; }
    void setGuideWithScreenOff(bool v) { m_guideWithScreenOff = v; }
    SessionUIBehavior SessionUIDisplay() const { return m_sessionUIDisplay; }
    void setSessionUIDisplay(SessionUIBehavior v) { m_sessionUIDisplay = v; }
    HapticType IPhoneHapticType() const { return m_iPhoneHapticType; }
    void setIPhoneHapticType(HapticType v) { m_iPhoneHapticType = v; }

    bool VibrateGeneral = true;
    bool VibrateEndSession = true;
    bool VibrateEndPhase = true;
    // The three lengths are in milliseconds. The defaults 300, 100 and 200 are multiples of the
    // panel's 25 ms step, so its sliders show them exactly as 12, 4 and 8.
    int VibrateDurationEndSession = 300;
    int VibrateDurationEndInhale = 100;
    int VibrateDurationEndExhale = 200;
    bool NightDisplay = false;

    // Steps used by the swipe gestures.
    void incrementFrequency();
    // 5.5 becomes 5.25; from 1.0 the step gives 0.75 and the lower limit restores 1.0.
    void decrementFrequency();
    // Does nothing unless the mode is Mode::Target; the decrement has the same condition.
    void incrementTargetFrequency();
    void decrementTargetFrequency();
    // 300 becomes 360. The sum saturates before the limit is applied, so even the largest int ends
    // at 3540.
    void incrementDuration();
    void incrementSteadyDuration();
    // Keeps the result above the time already elapsed, so it may leave the duration alone or even
    // raise it. From 300, an elapsed time of 100 gives 240, 250 gives 300 again, and 310 gives
    // 360.
    void decrementDuration(float elapsedTime);
    // Only the time beyond Duration counts against the steady part. With Duration 300 and a steady
    // part of 120, an elapsed time of 350 uses up 50 and allows 60, while 380 uses up 80 and keeps
    // 120. Before that point it is a plain step down to at least 60.
    void decrementSteadyDuration(float elapsedTime);
    void incrementInhDuration();
    // 5.0 becomes 4.9; at 1.0 the lower limit holds the value.
    void decrementInhDuration();
    void incrementExhDuration();
    void decrementExhDuration();

    // Brings every value into the range the app's controls can give it (a hand-edited or
    // damaged file may hold anything its setters accept); returns what it changed, one line
    // each ("Frequency 1e+30 -> 15").
    std::vector<std::string> clampToLimits();

    // Scales by 4, rounds, and scales back: 5.3 gives 21.2, then 21, then 5.25. A tie goes to the
    // even neighbour, so 5.125 gives 20.5, then 20, then 5.0.
    static float roundToQuarter(float number);
    // The same with tenths: 5.25 gives 52.5, then the even 52, then 5.2. A number whose product
    // overflows a float is returned unchanged.
    static float roundToDecimal(float number);

private:
    // A positive number; infinity is none that a session could use or a file could hold.
    static bool usable(float v) { return v > 0.0f && v <= std::numeric_limits<float>::max(); }

    int m_duration = 300;
    int m_steadyDuration = 60;
    float m_frequency = 5.5f;
    float m_targetFrequency = 6.0f;
    float m_inhDur = 5.0f;
    float m_exhDur = 5.0f;
    float m_inhPauseDur = 3.0f;
    float m_exhPauseDur = 3.0f;
    Mode m_mode = Mode::Normal;
    int m_ratioSliderPosition = DEFAULT_RATIO_SLIDER_POSITION;
    bool m_playSounds = true;
    bool m_displayBreather = true;
    int m_currentAudioSet = 0;
    int m_breatherColor = DEFAULT_BREATHER_COLOR;
    int m_backgroundColor = DEFAULT_BACKGROUND_COLOR;
    std::string m_versionNumber;
    int m_runCounter = 0;
    bool m_pleaseReviewDisplayed = false;
    bool m_reviewLater = false;
    bool m_firstTargetMode = true;
    bool m_firstAdvancedtMode = true;
    bool m_firstNightDisplay = true;
    bool m_playEndSessionSound = true;
    bool m_showBreatherLimits = true;
    bool m_showPhaseWord = false;
    bool m_guideWithScreenOff = false;
    SessionUIBehavior m_sessionUIDisplay = SessionUIBehavior::Sphere;
    HapticType m_iPhoneHapticType = HapticType::None;
};

}  // namespace tobrel
