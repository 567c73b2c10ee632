#include "engine/app_control.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/settings_file.hpp"
#include "audio/audio_manager.hpp"
#include "engine/breather.hpp"
#include "engine/frequency_displays_controller.hpp"
#include "engine/utilities.hpp"
#include "haptics/vibrator.hpp"
#include "input/swipe_feedback.hpp"
#include "journal/journal.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/info_panel_controller.hpp"
#include "text/lang.hpp"
#include "text/spoken_time.hpp"
#include "ui/bottom_hud_controller.hpp"
#include "ui/help_layer.hpp"
#include "ui/message_box.hpp"
#include "ui/settings_panel_controller.hpp"
#include "ui/start_button_controller.hpp"
#include "ui/top_hud_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tobrel {

AppControl::AppControl(Context& context) : Component(context), m_swipes(*this, context.host) {}

AppControl::~AppControl() = default;

// Start-up, before any other component starts.
void AppControl::awake() {
    Host& host = context().host;
    m_lang = Singleton<Lang>::instance(context());
    m_userSettingsFile = host.storage.join(host.storage.dataFolder(), USER_SETTINGS_FILE_NAME);
    m_settingsFile = std::make_unique<SettingsFile>(host.storage, host.log, m_userSettingsFile);
    // Another tab's save joins this record as it happens. When the record then holds what that
    // save lacks (both saved at the same moment), it is saved at once: a hidden tab runs no
    // frame to save it later, and may be closed any moment.
    host.storage.onStoredElsewhere = [this](const StoredElsewhere& stored) {
        if (journal != nullptr && stored.path == journal->path()) {
            journal->storedElsewhere(stored);
            return;
        }
        if (stored.path != m_userSettingsFile || m_userSettings == nullptr || !asStored([&](UserSettings& s) {
                return m_settingsFile->takeStored(s, stored.text, stored.replaced);
            }))
            return;
        m_settingsChanged = true;
        if (hasUnsavedChanges()) saveUserSettings();
    };
    m_isFirstRun = !m_settingsFile->exists();
    host.log.info("AppControl USER_SETTINGS_FILE = " + m_userSettingsFile);
    loadUserSettings();
    m_settingsChanged = true;
    const bool hasVibrator = host.vibration.hasVibrator();
    if (bottomHudCtrl != nullptr) bottomHudCtrl->showVibrationButton(hasVibrator);
    if (settingsPanelCtrl != nullptr) settingsPanelCtrl->showVibrationsButton(hasVibrator);
    saveUserSettings();
}

// Once the scene is in place.
void AppControl::start() {
    m_audioMgr = AudioManager::getInstance(context());
    // Counting stops at the top of the range rather than wrapping round.
    if (m_userSettings->RunCounter() < std::numeric_limits<int>::max()) {
        m_userSettings->setRunCounter(m_userSettings->RunCounter() + 1);
    }
    m_timerState = TimerState::Stopped;
    m_sessionPrevElapsedTime = 0.0f;
    m_cycleTotalElapsedTime = 0.0f;
    showButton(stopBttn, false);
    showButton(shareBttn, false);
    if (topHUDCtrl != nullptr) topHUDCtrl->updateSteadyDurBarActivation();
    updateShowBreather();
    if (m_userSettings->mode() == Mode::Target) updateTargetModeParams();
    if (privacyPanel != nullptr) {
        privacyPanel->loadText("PrivacyPolicy");
        privacyPanel->configureButton(ButtonPosition::Left, false, "");
        privacyPanel->configureButton(ButtonPosition::Right, false, "");
    }
    displayWelcomeScreen();
    tellStorageTroubles();
}

void AppControl::soundClipUnavailable() {
    if (m_toldClipUnavailable || messageBox == nullptr) return;
    m_toldClipUnavailable = true;
    messageBox->showMessageWithStringId("msg_clip_missing");
}

void AppControl::tellStorageTroubles() {
    if (messageBox == nullptr) return;
    if (!context().host.storage.keepsData()) {
        messageBox->showMessageWithStringId("msg_storage_memory_only");
    } else if (m_settingsFile->damaged()) {
        messageBox->showMessageWithStringId("msg_settings_damaged");
    }
}

// The first rule that holds wins.
void AppControl::displayWelcomeScreen() {
    UserSettings& s = *m_userSettings;
    if (m_isFirstRun) {
        context().host.log.info("AppControl : First run");
        m_launchPage = DialogContentType::FirstRun;
    } else if (s.VersionNumber() != VERSION_NUMBER) {
        m_launchPage = DialogContentType::News;
        s.setVersionNumber(VERSION_NUMBER);
    } else if (s.RunCounter() > NUM_RUN_BEFORE_REVIEW && !s.PleaseReviewDisplayed()) {
        m_launchPage = DialogContentType::PleaseReview;
        s.setPleaseReviewDisplayed(true);
    } else if (s.RunCounter() % NUM_RUN_BEFORE_REVIEW == 0 && s.ReviewLater()) {
        m_launchPage = DialogContentType::PleaseReview;
        s.setReviewLater(false);
    } else {
        m_launchPage = DialogContentType::None;
        return;
    }
    if (infoPanelCtrl != nullptr) infoPanelCtrl->displayWelcome(m_launchPage);
}

void AppControl::loadUserSettings() {
    m_userSettings = std::make_unique<UserSettings>(m_settingsFile->load(VERSION_NUMBER));
}

template <class Work>
bool AppControl::asStored(Work work) {
    if (m_lentValuesSwap) m_lentValuesSwap(*m_userSettings);
    const bool result = work(*m_userSettings);
    if (m_lentValuesSwap) m_lentValuesSwap(*m_userSettings);
    return result;
}

bool AppControl::hasUnsavedChanges() {
    return asStored([this](UserSettings& s) { return m_settingsFile->hasUnsavedChanges(s); });
}

void AppControl::saveUserSettings() {
    // A failed write is logged by the file; the caller carries on.
    if (m_settingsFile == nullptr || m_userSettings == nullptr) return;
    bool tookIn = false;
    m_lastSaveFailed = !asStored([&](UserSettings& s) { return m_settingsFile->save(s, &tookIn); });
    m_saveDueTime.reset();
    // What another writer had changed meanwhile has joined the record: show it.
    if (tookIn) m_settingsChanged = true;
}

void AppControl::saveSoonAfterChanges(float clock) {
    if (m_saveDueTime) {
        if (clock >= *m_saveDueTime) saveUserSettings();
    } else if (m_settingsFile != nullptr && hasUnsavedChanges()) {
        m_saveDueTime = clock + (m_lastSaveFailed ? SAVE_RETRY_DELAY : SAVE_DELAY);
    }
}

float AppControl::sessionLength() const {
    // Summed as floats: two stored ints may not fit in one.
    auto length = static_cast<float>(m_userSettings->Duration());
    if (m_userSettings->mode() == Mode::Target)
        length += static_cast<float>(m_userSettings->SteadyDuration());
    return length;
}

void AppControl::update() {
    Host& host = context().host;
    const float clock = host.clock.time();
    const TimerState s0 = m_timerStateAtFrameEnd;

    // 1. Hand the sleep time-out back once the guidance has fallen silent.
    if (m_waitForAudioStoppedToSleep && (m_audioMgr == nullptr || !m_audioMgr->isPlaying())) {
        host.screen.setSleepTimeout(SleepTimeout::SystemSetting);
        m_waitForAudioStoppedToSleep = false;
    }

    // 2. Touches.
    bool swiping = false;
    if (!m_screenLocked) {
        const int touches = host.input.touchCount();
        if (touches > 0 || host.input.primaryButtonDown()) userAction();
        if ((touches == 1 || touches == 2) && !m_uiDimmed && swipesAllowed()) {
            m_swipes.swipeUpdate();
            swiping = true;
        }
        if (!m_allowSwipe && m_allowSwipeWhenFingerUp && touches == 0) {
            m_allowSwipe = true;
            m_allowSwipeWhenFingerUp = false;
        }
    }
    if (swipeFeedback != nullptr) swipeFeedback->follow(swiping ? m_swipes.reading() : SwipeReading{});

    // 3. Pending settings, all at once.
    if (m_settingsChanged) {
        m_cycleTotalElapsedTime = 0.0f;
        if (breather != nullptr) breather->updateSpeeds();
        if (settingsPanelCtrl != nullptr) settingsPanelCtrl->update();
        if (topHUDCtrl != nullptr) topHUDCtrl->updateDurations(m_sessionTotalElapsedTime);
        if (freqDisplCtrl != nullptr) freqDisplCtrl->update();
        updateTargetModeParams();
        m_settingsChanged = false;
    }

    // 4. The running session.
    if (m_timerState == TimerState::Running) {
        const float elapsedBefore = m_sessionTotalElapsedTime;
        m_sessionTotalElapsedTime = clock - m_sessionStartTime + m_sessionPrevElapsedTime;
        m_cycleTotalElapsedTime += host.clock.frameTime();
        if (host.clock.frameCount() % COUNTER_REFRESH_FRAMES == 0 && topHUDCtrl != nullptr) {
            topHUDCtrl->update(m_sessionTotalElapsedTime);
        }
        if (!m_uiDimmed && dimAllowed() && clock - m_lastUIActionTime >= TIME_BEFORE_DIM) {
            if (uiCtrl != nullptr) uiCtrl->dim();
            m_uiDimmed = true;
        }
        if (m_sessionTotalElapsedTime >= sessionLength()) {
            // The session ended at its length, however late the frame that saw it (a stall, a
            // hidden page's held-back timers): that is the time it shows, keeps in the journal
            // and, once lengthened, resumes from. A length cut below the time already run (another
            // mode) ends it now.
            m_sessionTotalElapsedTime = std::max(sessionLength(), elapsedBefore);
            // The phase changes due before the end come first, each on time: in the background
            // all of them; in the foreground the sound of one that fell within this last frame
            // (the shape stands still from the end on).
            const double end = *plannedSessionEnd();
            if (m_guidingInBackground) {
                passDueBoundaries(end, true, false);
            } else {
                soundDueBoundaries(end);
            }
            completeSession(end);
        } else {
            if (m_guidingInBackground) {
                // Frames in the background may be far apart: the breather passes every phase
                // change since the last one exactly when it was due, as the sound did.
                passDueBoundaries(clock, false, false);
            } else if (breather != nullptr) {
                breather->Breathe();
            }
            if (topHUDCtrl != nullptr) topHUDCtrl->moveWithSession(m_sessionTotalElapsedTime);
        }
    }
    if (m_timerState != TimerState::Running) {
        if (breather != nullptr) breather->holdStill();
        if (topHUDCtrl != nullptr) topHUDCtrl->holdStill();
    }

    // 5. The completion event, once per completion.
    if ((s0 == TimerState::Running || s0 == TimerState::Paused) && m_timerState == TimerState::Completed &&
        OnSessionCompleted.hasSubscribers()) {
        OnSessionCompleted.raise();
    }
    m_timerStateAtFrameEnd = m_timerState;

    // 6. Changes reach the file soon, whatever happens to the app next.
    saveSoonAfterChanges(clock);
}

// Without input the frame step changes something only while a session runs (between its
// wake times, only along its motions), while settings are pending, when the sleep time-out
// is due back, or when swipes wait for the fingers to leave (the next frame without a finger
// allows them).
bool AppControl::hasWork() const {
    return (m_timerState == TimerState::Running && !sessionRestsUntilWake()) || m_settingsChanged ||
           m_waitForAudioStoppedToSleep || (!m_allowSwipe && m_allowSwipeWhenFingerUp);
}

// A running session changes nothing but its motions (the breather's, the progress bar's)
// until its next wake time, once the counter shows the elapsed time or cannot be seen.
bool AppControl::sessionRestsUntilWake() const {
    return breather != nullptr && breather->phaseEndTime().has_value() && topHUDCtrl != nullptr &&
           (!topHUDCtrl->counterShown() || topHUDCtrl->showsElapsed(m_sessionTotalElapsedTime));
}

// The next of: the phase's end, the counter's next second while it can be seen, the dimming of
// the controls and the session's end.
std::optional<float> AppControl::wakeTime() const {
    if (m_timerState != TimerState::Running || !sessionRestsUntilWake()) return m_saveDueTime;
    const float clock = context().host.clock.time();
    const float elapsed = m_sessionTotalElapsedTime;
    // The phase ends in the first frame whose position passes its end: a sum of frame times,
    // which may get there a hair before the motion's end, a division, says.
    float wake = std::min(*breather->phaseEndTime() - PHASE_END_MARGIN, clock + (sessionLength() - elapsed));
    if (topHUDCtrl->counterShown()) {
        // The counter (and the bar's words) turn to the next second half a millisecond early:
        // it shows whole milliseconds.
        const float nextSecond = static_cast<float>(wholeSecondsOf(elapsed) + 1) - 0.0005f;
        wake = std::min(wake, clock + counterWakeIn(nextSecond - elapsed));
    }
    if (!m_uiDimmed && dimAllowed()) wake = std::min(wake, m_lastUIActionTime + TIME_BEFORE_DIM);
    if (m_saveDueTime) wake = std::min(wake, *m_saveDueTime);
    return wake;
}

// The counter turns in the first frame that refreshes it once the turn is due. A host at rest
// counts its frames a frame time apart, so the wake falls half a frame before that frame: the
// host wakes for it, and not for the frames before it, which would refresh nothing. Frames are
// taken as no longer than 1/60 s (the web host counts those it skipped 1/60 s apart): after a
// long frame the wake may come early, never after the frame that shows the turn. A frame of
// less than a millisecond (two frames on one moment) tells nothing of the next ones.
float AppControl::counterWakeIn(float untilTurn) const {
    constexpr float LONGEST_FRAME = 1.0f / 60.0f;
    constexpr float SHORTEST_FRAME = 0.001f;
    const Clock& clock = context().host.clock;
    const float frame = std::min(clock.frameTime(), LONGEST_FRAME);
    if (!(frame >= SHORTEST_FRAME) || !(untilTurn > 0.0f)) return std::max(untilTurn, 0.0f);
    long frames = std::max(1L, static_cast<long>(std::ceil(untilTurn / frame)));
    while ((clock.frameCount() + frames) % COUNTER_REFRESH_FRAMES != 0) ++frames;
    return (static_cast<float>(frames) - 0.5f) * frame;
}

void AppControl::completeSession(double end) {
    m_timerState = TimerState::Completed;
    const UserSettings& s = *m_userSettings;
    if (s.PlaySounds() && m_audioMgr != nullptr) m_audioMgr->timerOver(end);
    if (s.VibrateGeneral && s.VibrateEndSession) {
        if (Vibrator* vibrator = Singleton<Vibrator>::instance(context())) {
            vibrator->vibrateEndSession(s.VibrateDurationEndSession);
        }
    }
    m_sessionPrevElapsedTime = m_sessionTotalElapsedTime;
    if (startBttnCtrl != nullptr) startBttnCtrl->setInteractable(false);
    showButton(stopBttn, true);
    setLockInteractable(false);
    showButton(shareBttn, true);
    if (topHUDCtrl != nullptr) topHUDCtrl->update(m_sessionTotalElapsedTime);
    m_waitForAudioStoppedToSleep = true;
    if (journal != nullptr) journal->keepSession();
    // The session is over: its controls are needed again, and a short message says so.
    if (m_uiDimmed && !m_screenLocked) {
        if (uiCtrl != nullptr) uiCtrl->unDim();
        m_uiDimmed = false;
    }
    if (messageBox != nullptr && m_lang != nullptr) {
        messageBox->showMessage(
            sessionCompleteMessage(*m_lang, static_cast<int>(std::lround(sessionLength()))));
    }
}

void AppControl::startButtonPressed() {
    Host& host = context().host;
    const float clock = host.clock.time();
    switch (m_timerState) {
        case TimerState::Running:
            m_timerState = TimerState::Paused;
            m_sessionPrevElapsedTime = m_sessionPrevElapsedTime + clock - m_sessionStartTime;
            m_sessionTotalElapsedTime = m_sessionPrevElapsedTime;
            showButton(stopBttn, true);
            setLockInteractable(false);
            showButton(shareBttn, true);
            host.screen.setSleepTimeout(SleepTimeout::SystemSetting);
            break;
        case TimerState::Stopped:
        case TimerState::Paused:
            if (m_timerState == TimerState::Stopped && journal != nullptr) journal->sessionStarted();
            m_timerState = TimerState::Running;
            m_sessionStartTime = clock;
            // The ramp's line runs on the session's own time: the clock went on while the
            // session waited to start or lay paused, and the line starts again from here.
            updateTargetModeParams();
            showButton(stopBttn, false);
            showButton(shareBttn, false);
            setLockInteractable(true);
            host.screen.setSleepTimeout(SleepTimeout::NeverSleep);
            if (settingsPanelCtrl != nullptr) settingsPanelCtrl->close();
            break;
        case TimerState::Completed:
            break;
    }
}

bool AppControl::keyPressed() {
    if (m_screenLocked) return false;
    const bool wakes = m_uiDimmed && uiCtrl != nullptr && uiCtrl->dimsSomething();
    userAction();
    return wakes;
}

bool AppControl::keyStep(SwipeDirection axis, bool increase) {
    if (keyPressed()) return true;
    if (m_screenLocked || !swipesAllowed()) return false;
    m_swipes.step(axis, increase);
    return true;
}

// A touch, a press or a key: the dimming countdown starts again and a dimmed interface wakes.
void AppControl::userAction() {
    m_lastUIActionTime = context().host.clock.time();
    if (m_uiDimmed) {
        if (uiCtrl != nullptr) uiCtrl->unDim();
        m_uiDimmed = false;
        if (topHUDCtrl != nullptr) topHUDCtrl->update(m_sessionTotalElapsedTime);
    }
}

void AppControl::stopButtonPressed() {
    resetTimer();
}

void AppControl::resetTimer() {
    if (m_timerState != TimerState::Stopped && journal != nullptr) journal->sessionStopped();
    m_timerState = TimerState::Stopped;
    m_sessionPrevElapsedTime = 0.0f;
    m_sessionTotalElapsedTime = 0.0f;
    showButton(stopBttn, false);
    showButton(shareBttn, false);
    setLockInteractable(false);
    m_cycleTotalElapsedTime = 0.0f;
    if (topHUDCtrl != nullptr) topHUDCtrl->reset();
    if (breather != nullptr) breather->reset();
    if (startBttnCtrl != nullptr) startBttnCtrl->setInteractable(true);
    context().host.screen.setSleepTimeout(SleepTimeout::SystemSetting);
}

void AppControl::newCycleStarts() {
    beginCycle(paceAfter(context().host.clock.time(), m_cycleTotalElapsedTime, m_cycleDelta,
                         m_userSettings->Frequency()),
               m_sessionTotalElapsedTime, m_cycleTotalElapsedTime);
    if (m_userSettings->mode() == Mode::Target) m_settingsChanged = true;
    m_cycleTotalElapsedTime = 0.0f;
}

CyclePace AppControl::paceAfter(double at, float lastCycle, float cycleDelta, float frequency) const {
    return paceFrom(lastCycle, cycleDelta, frequency, frequencyAfter(at, frequency));
}

float AppControl::frequencyAfter(double at, float frequency) const {
    const UserSettings& s = *m_userSettings;
    if (s.mode() != Mode::Target || frequency == s.TargetFrequency()) return frequency;
    float f =
        m_startFrequencyForTarget + (static_cast<float>(at) - m_startTimeForTarget) * m_freqProgessRatio;
    if ((m_freqProgessRatio > 0.0f && f > s.TargetFrequency()) ||
        (m_freqProgessRatio <= 0.0f && f < s.TargetFrequency())) {
        f = s.TargetFrequency();
    }
    return f;
}

CyclePace AppControl::paceFrom(float lastCycle, float cycleDelta, float frequency,
                               float nextFrequency) const {
    const UserSettings& s = *m_userSettings;
    float expected = s.mode() == Mode::Advanced ? s.InhDuration() + s.ExhDuration() : 60.0f / frequency;
    if (s.mode() == Mode::Yoga) expected += s.InhPauseDuration() + s.ExhPauseDuration();
    CyclePace pace;
    // The lateness against the ideal schedule: what the last correction did not recover, plus
    // how much longer than expected this cycle ran. The next cycle is shortened by all of it
    // (each phase by half). A cycle that ran short only cancels lateness, never more.
    pace.cycleDelta = std::max(cycleDelta + lastCycle - expected, 0.0f);
    pace.frequency = nextFrequency;
    const float ti = s.mode() == Mode::Advanced ? s.InhDuration() : nominalInhale(pace.frequency);
    const float te = s.mode() == Mode::Advanced ? s.ExhDuration() : nominalExhale(pace.frequency);
    pace.inhaleSpeed = 1.0f / correctedPhaseDuration(ti, pace.cycleDelta);
    pace.exhaleSpeed = 1.0f / correctedPhaseDuration(te, pace.cycleDelta);
    return pace;
}

void AppControl::beginCycle(const CyclePace& pace, float sessionTime, float lastCycle) {
    Host& host = context().host;
    m_cycleDelta = pace.cycleDelta;
    host.log.info("Total time = " + formatGeneral(sessionTime) + " ; Last cycle duration = " +
                  formatGeneral(lastCycle) + " ; Delta = " + formatGeneral(m_cycleDelta) +
                  " ; Last frame duration = " + formatGeneral(host.clock.frameTime()));
    if (m_userSettings->mode() == Mode::Target && m_userSettings->Frequency() != pace.frequency) {
        m_userSettings->setFrequency(pace.frequency);
    }
}

// On schedule the ramp goes on along its line: the frequency changes, the ramp stays.
void AppControl::cycleBegan(const PhaseBoundary& boundary) {
    const float before = m_userSettings->Frequency();
    // A frame may pass several cycle ends: each is told as it was when it came.
    const float since = context().host.clock.time() - static_cast<float>(boundary.at);
    beginCycle(boundary.pace, static_cast<float>(boundary.at) - m_sessionStartTime + m_sessionPrevElapsedTime,
               m_cycleTotalElapsedTime - since);
    m_cycleTotalElapsedTime = since;
    if (m_userSettings->Frequency() != before && freqDisplCtrl != nullptr) freqDisplCtrl->update();
}

void AppControl::passDueBoundaries(double until, bool before, bool cues) {
    if (breather == nullptr) return;
    std::vector<PhaseBoundary> due = breather->futureBoundaries(until);
    if (before) std::erase_if(due, [until](const PhaseBoundary& b) { return b.at >= until; });
    breather->passBoundaries(due, cues);
}

void AppControl::soundDueBoundaries(double end) {
    if (breather == nullptr || m_audioMgr == nullptr) return;
    for (const PhaseBoundary& b : breather->futureBoundaries(end)) {
        if (b.at < end) m_audioMgr->playNextSound(m_userSettings->PlaySounds(), b.at);
    }
}

std::optional<double> AppControl::plannedSessionEnd() const {
    if (m_timerState != TimerState::Running) return std::nullopt;
    return static_cast<double>(m_sessionStartTime) +
           static_cast<double>(sessionLength() - m_sessionPrevElapsedTime);
}

bool AppControl::canGuideWithScreenOff() const {
    return m_userSettings != nullptr && m_userSettings->GuideWithScreenOff() &&
           m_userSettings->PlaySounds() && m_audioMgr != nullptr && context().host.audio.playsInBackground();
}

void AppControl::audioOutputTaken() {
    if (m_timerState != TimerState::Running) return;
    pressFor(startBttn);
    if (m_guidingInBackground)
        m_audioTakenWhileAway = true;
    else if (messageBox != nullptr)
        messageBox->showMessageWithStringId("audioTakenMessage");
}

void AppControl::mediaAction(MediaAction action) {
    switch (action) {
        case MediaAction::Play:
            if (m_timerState != TimerState::Stopped && m_timerState != TimerState::Paused) break;
            // From the lock screen a session can only go on in the background when sound guides it.
            if (m_inBackground && !canGuideWithScreenOff()) break;
            pressFor(startBttn);
            if (m_inBackground) m_guidingInBackground = true;
            break;
        case MediaAction::Pause:
            if (m_timerState == TimerState::Running) pressFor(startBttn);
            break;
        case MediaAction::Stop:
            // The stop control shows once the session is paused.
            if (m_timerState == TimerState::Running) pressFor(startBttn);
            if (m_timerState == TimerState::Paused || m_timerState == TimerState::Completed)
                pressFor(stopBttn);
            break;
    }
}

void AppControl::pressFor(Button* button) {
    if (button == nullptr) return;
    // A binding may rebind the button: run a copy.
    const auto bindings = button->onClick;
    for (const auto& f : bindings) f();
}

float AppControl::inhaleFraction() const {
    return 1.0f -
           static_cast<float>(Utilities::exhalePercent(m_userSettings->RatioSliderPosition())) / 100.0f;
}

float AppControl::nominalInhale(float frequency) const {
    return inhaleFraction() * 60.0f / frequency;
}

float AppControl::nominalExhale(float frequency) const {
    return (1.0f - inhaleFraction()) * 60.0f / frequency;
}

float AppControl::correctedPhaseDuration(float nominal, float cycleDelta) const {
    // After a long stall the correction could swallow the whole phase (or more): a phase
    // never runs faster than twice its own pace, and what is left of the lateness carries
    // over to the next cycle.
    return std::max(nominal - 0.5f * cycleDelta, 0.5f * nominal);
}

float AppControl::getNextInhaleSpeed() const {
    const UserSettings& s = *m_userSettings;
    const float ti = s.mode() == Mode::Advanced ? s.InhDuration() : nominalInhale(s.Frequency());
    return 1.0f / correctedPhaseDuration(ti, m_cycleDelta);
}

float AppControl::getNextExhaleSpeed() const {
    const UserSettings& s = *m_userSettings;
    const float te = s.mode() == Mode::Advanced ? s.ExhDuration() : nominalExhale(s.Frequency());
    return 1.0f / correctedPhaseDuration(te, m_cycleDelta);
}

float AppControl::getRemainingTime() const {
    return static_cast<float>(m_userSettings->Duration()) - m_sessionTotalElapsedTime;
}

void AppControl::updateTargetModeParams() {
    m_freqProgessRatio =
        (m_userSettings->TargetFrequency() - m_userSettings->Frequency()) / getRemainingTime();
    m_startFrequencyForTarget = m_userSettings->Frequency();
    m_startTimeForTarget = context().host.clock.time();
}

void AppControl::setInspirationRatio(float sliderPosition) {
    m_userSettings->setRatioSliderPosition(static_cast<int>(sliderPosition));
    m_settingsChanged = true;
}

void AppControl::updateShowBreather() {
    if (breather == nullptr) return;
    if (m_userSettings->NightDisplay) {
        breather->showBreather(true);
    } else {
        breather->showBreather(m_userSettings->DisplayBreather());
    }
}

void AppControl::onTextPanelOpen() {
    if (m_openTextPanels++ > 0) return;
    if (bottomHudCtrl != nullptr) bottomHudCtrl->enableInfoButtons(false);
}

// With a second panel still open, closing the first changes nothing. The panels only hold
// swipes and dimming off: what others allowed meanwhile (the settings panel closing under a
// help page, the lock screen unlocking over one) takes effect once the last one has gone.
void AppControl::onTextPanelClosed() {
    if (m_openTextPanels == 0 || --m_openTextPanels > 0) return;
    if (bottomHudCtrl != nullptr) bottomHudCtrl->enableInfoButtons(true);
}

void AppControl::onModeChanged(Mode newMode) {
    UserSettings& s = *m_userSettings;
    if (newMode == s.mode()) return;
    s.setMode(newMode);
    if (freqDisplCtrl != nullptr) freqDisplCtrl->updateAdvancedMode();
    if (breather != nullptr) breather->updateSpeeds();
    if (helpLayer != nullptr) helpLayer->update();
    m_settingsChanged = true;
    if (topHUDCtrl != nullptr) topHUDCtrl->updateSteadyDurBarActivation();
    if (newMode == Mode::Target) {
        updateTargetModeParams();
        if (s.FirstTargetMode()) {
            s.setFirstTargetMode(false);
            if (infoPanelCtrl != nullptr) infoPanelCtrl->openHelpPage("TargetMode");
        }
    } else if (newMode == Mode::Advanced && s.FirstAdvancedtMode()) {
        s.setFirstAdvancedtMode(false);
        if (infoPanelCtrl != nullptr) infoPanelCtrl->openHelpPage("AdvancedMode");
    }
}

void AppControl::lockButtonPressed() {
    if (uiCtrl != nullptr) uiCtrl->dim();
    m_uiDimmed = true;
    if (lockScreen != nullptr) lockScreen->setShown(true);
    setLockInteractable(false);
    m_screenLocked = true;
}

void AppControl::onScreenUnlocked() {
    if (m_timerState == TimerState::Running) setLockInteractable(true);
    m_screenLocked = false;
    if (uiCtrl != nullptr) uiCtrl->unDim();
    m_uiDimmed = false;
}

void AppControl::toggleNightDisplay() {
    UserSettings& s = *m_userSettings;
    if (s.FirstNightDisplay()) {
        s.setFirstNightDisplay(false);
        if (infoPanelCtrl != nullptr) infoPanelCtrl->openHelpPage("NightDisplay");
    }
    s.NightDisplay = !s.NightDisplay;
    // The limit outlines have no place in the dark; they come back with the day display.
    if (s.DisplayBreatherLimits() && uiCtrl != nullptr) uiCtrl->DisplayBreatherLimits(!s.NightDisplay);
    updateShowBreather();
    if (uiCtrl != nullptr) uiCtrl->setNightDisplay(s.NightDisplay);
}

void AppControl::toggleVibrateGeneral() {
    m_userSettings->VibrateGeneral = !m_userSettings->VibrateGeneral;
    saveUserSettings();
}

void AppControl::enableSoundButton(bool enabled) {
    if (bottomHudCtrl != nullptr) bottomHudCtrl->enableSoundButton(enabled);
}

void AppControl::togglePlayEndSessionSound(bool play) {
    m_userSettings->setPlayEndSessionSound(play);
}

void AppControl::shareButtonPressed() {
    if (m_lang == nullptr) return;
    // Where the text went to the clipboard instead, or nowhere, the toast says so.
    // The address goes in the text too: many share targets (and the clipboard) keep only the text.
    const std::string text = m_lang->getString("sharemsg") + (appPage.empty() ? "" : " " + appPage);
    context().host.system.shareText(text, appPage, [this](ShareOutcome outcome) {
        if (messageBox == nullptr || outcome == ShareOutcome::Shared) return;
        messageBox->showShortMessageWithStringId(outcome == ShareOutcome::Copied ? "msg_share_copied"
                                                                                 : "msg_share_unavailable");
    });
}

void AppControl::quitButtonPressed() {
    saveUserSettings();
    context().host.system.quit();
}

void AppControl::facebookButtonPressed() {
    if (!facebookPage.empty()) context().host.system.openUrl(facebookPage);
}

void AppControl::twitterButtonPressend() {
    if (!twitterPage.empty()) context().host.system.openUrl(twitterPage);
}

void AppControl::emailButtonPressed() {
    if (!contactEmail.empty()) context().host.system.openUrl("mailto:" + contactEmail);
}

void AppControl::displayPrivacyPolicy() {
    if (privacyPanel == nullptr) return;
    // The privacy link sits in the settings panel, which this closes.
    if (settingsPanelCtrl != nullptr) settingsPanelCtrl->close();
    if (m_lang != nullptr)
        privacyPanel->configureButton(ButtonPosition::Center, true, m_lang->getString("ok"));
    privacyPanel->open();
}

void AppControl::reviewLater(bool later) {
    m_userSettings->setReviewLater(later);
}

void AppControl::onBackground() {
    m_inBackground = true;
    if (m_userSettings != nullptr) saveUserSettings();
    if (m_timerState == TimerState::Running) {
        if (canGuideWithScreenOff()) {
            m_guidingInBackground = true;
        } else {
            startButtonPressed();
        }
    }
    // The app may never come back (a closed tab): the session is kept as it stands.
    if (m_timerState != TimerState::Stopped && journal != nullptr) journal->keepSession();
}

void AppControl::onForeground() {
    m_inBackground = false;
    m_guidingInBackground = false;
    if (m_audioTakenWhileAway) {
        m_audioTakenWhileAway = false;
        if (messageBox != nullptr) messageBox->showMessageWithStringId("audioTakenMessage");
    }
    // Another tab may have saved meanwhile: its changes join before this one's next change.
    if (m_settingsFile != nullptr && m_userSettings != nullptr &&
        asStored([this](UserSettings& s) { return m_settingsFile->refresh(s); }))
        m_settingsChanged = true;
    if (m_uiDimmed && uiCtrl != nullptr) uiCtrl->unDim();
    m_uiDimmed = false;
    if (topHUDCtrl != nullptr) topHUDCtrl->update(m_sessionTotalElapsedTime);
}

void AppControl::onApplicationQuit() {
    if (m_timerState != TimerState::Stopped && journal != nullptr) journal->keepSession();
    context().components.setApplicationIsQuitting();
}

void AppControl::onDestroy() {
    if (m_userSettings != nullptr) saveUserSettings();
    context().host.storage.onStoredElsewhere = nullptr;
    Singleton<AppControl>::forget(context());
}

void AppControl::showButton(Button* button, bool show) {
    if (button == nullptr) return;
    button->setInteractable(show);
    button->setImageDrawn(show);
}

void AppControl::setLockInteractable(bool interactable) {
    if (lockButton != nullptr) lockButton->setInteractable(interactable);
}

}  // namespace tobrel
