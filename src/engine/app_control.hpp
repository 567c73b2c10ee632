#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/modes.hpp"
#include "engine/phase_boundary.hpp"
#include "engine/user_settings.hpp"
#include "input/swipe_recognizer.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "text/dialog_content_type.hpp"

namespace tobrel {

class Announcer;
class AudioManager;
class BottomHUDController;
class Breather;
class Button;
class FrequencyDisplaysController;
class HelpLayer;
class InfoPanelController;
class Journal;
class Lang;
class MessageBox;
class Node;
class SettingsFile;
class SettingsPanelController;
class StartButtonController;
class SwipeFeedback;
class TextPanelController;
class TopHUDController;
class UIController;

// The hub: owns the settings record, the session timer and the interface flags, and
// runs the frame step that is the main loop.
class AppControl : public Component {
public:
    static constexpr const char* TYPE_NAME = "AppControl";
    static constexpr float TIME_BEFORE_DIM = 5.0f;
    // How much earlier than its motion's end a phase may end (seconds).
    static constexpr float PHASE_END_MARGIN = 0.002f;
    // While a session runs, the counter is refreshed on every this many frames.
    static constexpr long COUNTER_REFRESH_FRAMES = 3;
    static constexpr const char* VERSION_NUMBER = "Tobrel 3.2";
    static constexpr const char* USER_SETTINGS_FILE_NAME = "UserSettings.xml";
    // Launches before the first review request, and the period of the repeated request.
    static constexpr int NUM_RUN_BEFORE_REVIEW = 5;
    // Besides the save points, a change reaches the file this long after it is made (a
    // browser may be killed at any moment); after a failed save, the next try waits longer.
    static constexpr float SAVE_DELAY = 1.0f;
    static constexpr float SAVE_RETRY_DELAY = 30.0f;

    explicit AppControl(Context& context);
    ~AppControl() override;

    // References wired in the scene; any may be missing.
    Button* startBttn = nullptr;
    Button* stopBttn = nullptr;
    Button* shareBttn = nullptr;
    Button* lockButton = nullptr;
    Breather* breather = nullptr;
    StartButtonController* startBttnCtrl = nullptr;
    TopHUDController* topHUDCtrl = nullptr;
    BottomHUDController* bottomHudCtrl = nullptr;
    FrequencyDisplaysController* freqDisplCtrl = nullptr;
    UIController* uiCtrl = nullptr;
    SettingsPanelController* settingsPanelCtrl = nullptr;
    Node* lockScreen = nullptr;
    InfoPanelController* infoPanelCtrl = nullptr;
    TextPanelController* privacyPanel = nullptr;
    // Tells a screen reader each settled step of a swipe, a key or the wheel.
    Announcer* announcer = nullptr;
    // Shows on the rhythm display what the finger on the screen is doing.
    SwipeFeedback* swipeFeedback = nullptr;
    HelpLayer* helpLayer = nullptr;
    MessageBox* messageBox = nullptr;
    // Told when a session begins and ends, to keep it.
    Journal* journal = nullptr;
    // The maker's outbound addresses, set in the scene.
    std::string facebookPage;
    std::string twitterPage;
    std::string contactEmail;
    // The app's address, given with every share.
    std::string appPage;

    SwipeRecognizer& swipes() { return m_swipes; }

    void awake() override;
    void start() override;
    void update() override;  // the frame step
    void onBackground() override;
    void onForeground() override;
    void onApplicationQuit() override;
    void onDestroy() override;
    bool hasWork() const override;
    std::optional<float> wakeTime() const override;

    // Controls.
    void startButtonPressed();
    void stopButtonPressed();
    void resetTimer();
    void lockButtonPressed();
    void onScreenUnlocked();
    void shareButtonPressed();
    void quitButtonPressed();
    void facebookButtonPressed();
    void twitterButtonPressend();
    void emailButtonPressed();
    void displayPrivacyPolicy();
    void reviewLater(bool later);

    // Modes and the launch page.
    void onModeChanged(Mode newMode);
    void displayWelcomeScreen();
    static const char* versionNumber() { return VERSION_NUMBER; }
    // The page chosen at this launch (News, FirstRun, PleaseReview), or None.
    DialogContentType launchPage() const { return m_launchPage; }
    void toggleNightDisplay();
    void toggleVibrateGeneral();
    void togglePlayEndSessionSound(bool play);
    void enableSoundButton(bool enabled);
    // The host could not fetch or decode a sound clip (offline, say): said on screen once
    // per launch, however many clips fail.
    void soundClipUnavailable();
    // Any key, like a touch, is a user action; on an interface whose controls are dimmed it
    // only wakes them. Returns whether it did (the key then does nothing else). The lock
    // screen keeps its keys for its slider.
    bool keyPressed();
    // A rhythm step from a key or the mouse wheel: first a key press (a dimmed interface only
    // wakes), then one swipe step, only while swipes are allowed (no panel open) and the
    // screen is not locked. Returns whether the key was used (it woke or stepped).
    bool keyStep(SwipeDirection axis, bool increase);

    // Engine.
    void newCycleStarts();
    // The pace of a cycle that begins at `at`, after one of `lastCycle` seconds, from the
    // lateness `cycleDelta` and the frequency `frequency` of the cycle before.
    CyclePace paceAfter(double at, float lastCycle, float cycleDelta, float frequency) const;
    // The two halves of paceAfter: the frequency a cycle that begins at `at` takes after one of
    // `frequency` (the Target ramp's, else the same), and the pace from there, which depends on
    // the time through that frequency only.
    float frequencyAfter(double at, float frequency) const;
    CyclePace paceFrom(float lastCycle, float cycleDelta, float frequency, float nextFrequency) const;
    // A cycle the breather began exactly on schedule, at a phase change of a long frame.
    void cycleBegan(const PhaseBoundary& boundary);
    float cycleElapsed() const { return m_cycleTotalElapsedTime; }
    // When the running session ends, on the clock; nothing while it does not run.
    std::optional<double> plannedSessionEnd() const;
    // Whether the session goes on in the background, guided by sound alone.
    bool guidesInBackground() const { return m_guidingInBackground; }
    // Whether going to the background would keep the session going: the user's choice, the
    // sound on, and a host whose sound plays on in the background.
    bool canGuideWithScreenOff() const;
    // The host's audio output was taken by the system (a call, another app).
    void audioOutputTaken();
    // An action of the system's media controls: as the start and stop controls would do.
    void mediaAction(MediaAction action);
    float getNextInhaleSpeed() const;
    float getNextExhaleSpeed() const;
    void updateTargetModeParams();
    float getRemainingTime() const;
    void settingsChanged() { m_settingsChanged = true; }
    void setInspirationRatio(float sliderPosition);
    void updateShowBreather();

    // Interface flags.
    void allowUIDim(bool allow) { m_allowUIDim = allow; }
    // Allowing swipes outright settles a pending re-allow.
    void allowSwipe(bool allow) {
        m_allowSwipe = allow;
        if (allow) m_allowSwipeWhenFingerUp = false;
    }
    void allowSwipeWhenFingerUp() { m_allowSwipeWhenFingerUp = true; }
    // Open text panels take the interface over: while any is open the info buttons are off
    // and nothing dims or swipes, whatever else allows it meanwhile.
    void onTextPanelOpen();
    void onTextPanelClosed();
    bool textPanelOpen() const { return m_openTextPanels > 0; }
    bool swipesAllowed() const { return m_allowSwipe && m_openTextPanels == 0; }
    bool dimAllowed() const { return m_allowUIDim && m_openTextPanels == 0; }

    // Settings file.
    void loadUserSettings();
    void saveUserSettings();
    // While a component lends the record values of its own (the resonance test its blocks'
    // rhythm), the file keeps the user's: `swap` exchanges the lent values and the user's in the
    // record, before and after every reading, merging and writing of the file. Null when nothing
    // is lent.
    void setLentValuesSwap(std::function<void(UserSettings&)> swap) { m_lentValuesSwap = std::move(swap); }

    TimerState timerState() const { return m_timerState; }
    void setTimerState(TimerState state) { m_timerState = state; }
    UserSettings& userSettings() { return *m_userSettings; }
    bool hasUserSettings() const { return m_userSettings != nullptr; }
    float sessionTotalElapsedTime() const { return m_sessionTotalElapsedTime; }
    float cycleDelta() const { return m_cycleDelta; }
    bool isFirstRun() const { return m_isFirstRun; }
    bool uiDimmed() const { return m_uiDimmed; }
    bool screenLocked() const { return m_screenLocked; }
    bool settingsChangedPending() const { return m_settingsChanged; }
    // The clock time of the save that a change not yet saved is waiting for, if any.
    std::optional<float> saveDueTime() const { return m_saveDueTime; }
    const std::string& userSettingsFile() const { return m_userSettingsFile; }
    const SettingsFile* settingsFile() const { return m_settingsFile.get(); }
    // The session length: Duration, plus SteadyDuration in Target mode.
    float sessionLength() const;

    VoidEvent OnSessionCompleted;

private:
    // Seconds from now to the wake for a counter that may turn in `untilTurn` seconds.
    float counterWakeIn(float untilTurn) const;
    // The session ended at `end` (by this frame).
    void completeSession(double end);
    bool sessionRestsUntilWake() const;
    void userAction();
    void showButton(Button* button, bool show);
    // A control's press by the system, whatever the interface shows (dimmed, locked).
    static void pressFor(Button* button);
    void setLockInteractable(bool interactable);
    // A phase's duration less half the lateness correction, kept to at least half the phase.
    float correctedPhaseDuration(float nominal, float cycleDelta) const;
    float inhaleFraction() const;
    float nominalInhale(float frequency) const;
    float nominalExhale(float frequency) const;
    // Takes on a new cycle's lateness and frequency, with the log line of the cycle that ended
    // (the session's time and the cycle's length at its end).
    void beginCycle(const CyclePace& pace, float sessionTime, float lastCycle);
    // The phase changes due by `until` (before it, when `before`), passed exactly on time.
    void passDueBoundaries(double until, bool before, bool cues);
    // The sound of the phase changes due before `end`, the shape left as it is.
    void soundDueBoundaries(double end);
    void saveSoonAfterChanges(float clock);
    // Runs `work` on the record as the file keeps it: the user's values in place of lent ones.
    template <class Work>
    bool asStored(Work work);
    bool hasUnsavedChanges();
    // Tells once, at start-up, what the user must know of the storage: a damaged settings
    // file replaced by the defaults, or a browser that keeps nothing.
    void tellStorageTroubles();

    std::unique_ptr<SettingsFile> m_settingsFile;
    std::unique_ptr<UserSettings> m_userSettings;
    std::function<void(UserSettings&)> m_lentValuesSwap;
    std::string m_userSettingsFile;
    bool m_isFirstRun = false;
    Lang* m_lang = nullptr;
    AudioManager* m_audioMgr = nullptr;
    SwipeRecognizer m_swipes;

    TimerState m_timerState = TimerState::Stopped;
    // The state as the last frame ended: a key's step between frames belongs to the next one.
    TimerState m_timerStateAtFrameEnd = TimerState::Stopped;
    float m_sessionStartTime = 0.0f;
    float m_sessionPrevElapsedTime = 0.0f;
    float m_sessionTotalElapsedTime = 0.0f;
    float m_cycleTotalElapsedTime = 0.0f;
    float m_cycleDelta = 0.0f;
    float m_freqProgessRatio = 0.0f;
    float m_startFrequencyForTarget = 0.0f;
    float m_startTimeForTarget = 0.0f;
    float m_lastUIActionTime = 0.0f;
    bool m_settingsChanged = false;
    std::optional<float> m_saveDueTime;
    bool m_lastSaveFailed = false;
    bool m_toldClipUnavailable = false;
    bool m_uiDimmed = false;
    bool m_allowUIDim = true;
    bool m_allowSwipe = true;
    bool m_allowSwipeWhenFingerUp = false;
    bool m_screenLocked = false;
    bool m_waitForAudioStoppedToSleep = false;
    bool m_inBackground = false;
    bool m_guidingInBackground = false;
    bool m_audioTakenWhileAway = false;
    int m_openTextPanels = 0;
    DialogContentType m_launchPage = DialogContentType::None;

    friend class SwipeRecognizer;
};

}  // namespace tobrel
