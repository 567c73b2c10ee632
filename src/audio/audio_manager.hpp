#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/guidance_machine.hpp"
#include "engine/phase_boundary.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class AudioSet;
class AudioSetsManager;
class Breather;
class UserSettings;

// The guidance player: at every phase change the next clip of the current sound set starts
// on the idle one of two sources while the other fades out; a third source plays the
// end-of-session sound. Its rules run on the session clock (GuidanceMachine); run ahead
// through the breather's coming phase changes and the session's end, they give the plan that
// the sources play on the host's audio clock, frames or none.
class AudioManager : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";
    static constexpr float MAX_AUDIO_LEVEL = GuidanceMachine::MAX_AUDIO_LEVEL;
    static constexpr float QUICK_FADEOUT_DURATION = GuidanceMachine::QUICK_FADEOUT_DURATION;
    static constexpr float DEFAULT_FADEOUT_DURATION = GuidanceMachine::DEFAULT_FADEOUT_DURATION;
    // How far ahead the plan reaches, and how far it reaches at least: it is topped up at a
    // wake of its own, well before a hidden page's next timer (a minute away at worst).
    static constexpr double PLAN_AHEAD = 150.0;
    static constexpr double PLAN_AT_LEAST = 90.0;

    using Sources = GuidanceMachine::Sources;

    // One planned command, with the name of its source.
    struct PlannedCommand {
        std::string source;
        AudioCommand command;
    };

    explicit AudioManager(Context& context);
    ~AudioManager() override;

    // The registered player of the scene, or null.
    static AudioManager* getInstance(const Context& context);

    // Wired in the scene.
    Breather* breather = nullptr;
    // The end-of-session clip, a resource path without extension.
    std::string endSessionClip;

    // The host's sources; they exist for the player's whole life.
    AudioSource& audioSource1() const { return *m_sources[GuidanceMachine::FIRST]; }
    AudioSource& audioSource2() const { return *m_sources[GuidanceMachine::SECOND]; }
    AudioSource& endSessionSource() const { return *m_sources[GuidanceMachine::END_SESSION]; }

    void awake() override;
    void start() override;
    void update() override;
    // The sources play the plan themselves: what the rules carry out between frames (a fade
    // reaching silence) they catch up with at the next step, having planned it already. A
    // running session's plan is topped up when it reaches less than PLAN_AT_LEAST ahead.
    bool hasWork() const override { return false; }
    std::optional<float> wakeTime() const override;
    void onBackground() override;
    void onForeground() override;
    void onDestroy() override;

    // At a phase change; `at` is when the phase really changed (by now at the latest).
    void playNextSound(bool play, double at);
    void startButtonPressed();
    void timerReset();
    // At the session's end; `at` is when it really ended.
    void timerOver(double at);
    void toggleSound();
    void playSessionEndSound();
    // Either guidance source plays (the end-of-session source does not count).
    bool isPlaying() const;
    void setAudioSet(int index);
    void nextAudioSet();
    void previousAudioSet();
    // The catalogue's current index; -1 without a catalogue.
    int currentAudioSetIndex() const;
    // The sets' names in the interface language; nothing without a catalogue.
    std::optional<std::vector<std::string>> localizedPlaylist() const;

    float fadeOutDuration() const { return m_machine.fadeOutDuration(); }
    void setFadeOutDuration(float duration) { m_machine.setFadeOutDuration(duration); }

    Sources nowPlaying() const { return m_machine.nowPlaying(); }
    Sources fadingOut() const { return m_machine.fadingOut(); }
    const AudioSetsManager* audioSetsManager() const { return m_audioSetsMgr.get(); }
    // The commands planned from now on, in time order.
    std::vector<PlannedCommand> plan() const;
    // The commands the rules run ahead write from now on, in time order: in every frame the
    // plan, to within what is the same to the ear.
    std::vector<PlannedCommand> foreseen() const;

private:
    // What a plan was made from. While it stays the same, the rules run ahead would write the
    // same plan again, so no frame runs them.
    struct PlanBasis {
        bool running = false;
        std::vector<PhaseBoundary> boundaries;
        std::optional<double> end;
        double until = 0.0;
        bool playSounds = false;
        bool playEndSessionSound = false;
        std::int32_t clipIndex = 0;
        unsigned lengthsRevision = 0;
        // Once the plan is made: the rules' state, the times of what the sources have, and how
        // far the foreseen phase changes may move before the plan could change.
        GuidanceMachine machine;
        std::vector<double> handedTimes;
        double slack = 0.0;
    };

    double now() const;
    void audioSetChanged();
    // Runs a copy of the rules through what is to come and hands each source what changed,
    // unless nothing the plan was made from has changed.
    void replan();
    // What the plan would be made from now, into `basis` (its room kept from frame to frame).
    void readPlanBasis(PlanBasis& basis) const;
    // Whether the last plan was made from `basis`, at the time `t`.
    bool planHolds(const PlanBasis& basis, double t) const;
    // The rules run ahead on a copy, through the coming phase changes and the session's end.
    std::vector<GuidanceMachine::Command> foresee(const PlanBasis& basis) const;
    static double leastGap(const std::vector<GuidanceMachine::Command>& ahead, double t);
    static double volumeSlack(const std::vector<AudioCommand>& commands, std::size_t i, float volumeGap);
    void showClips();
    void showClip(int v, const std::shared_ptr<const AudioClip>& clip);
    // Asks the host to have every clip of the current set ready before it is needed.
    void prepareCurrentSet() const;

    std::array<std::unique_ptr<AudioSource>, GuidanceMachine::VOICES> m_sources;
    // The clip each source was handed last (a source changes its clip only when handed one), so
    // that a frame need not ask the host's sources.
    std::array<const AudioClip*, GuidanceMachine::VOICES> m_shownClips{};
    // What each source was last handed, from some time on.
    std::array<std::vector<AudioCommand>, GuidanceMachine::VOICES> m_planned;
    GuidanceMachine m_machine;
    // What the rules wrote as they ran, handed on from now on.
    std::vector<GuidanceMachine::Command> m_written;
    UserSettings* m_userSettings = nullptr;
    double m_planUntil = 0.0;
    // The basis of the plan the sources have, once one is made.
    PlanBasis m_planBasis;
    bool m_planMade = false;
    PlanBasis m_basisNow;
    AppControl* m_app = nullptr;
    bool m_audioIsOn = false;
    bool m_registered = false;
    std::unique_ptr<AudioSetsManager> m_audioSetsMgr;
};

}  // namespace tobrel
