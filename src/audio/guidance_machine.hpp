#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio.hpp"

namespace tobrel {

class AudioSet;
class Resources;
class UserSettings;

// The guidance player's rules, on the session clock: which source carries which clip, what
// fades and how fast, what waits for the end of a fade. Every step takes the exact time it
// happens at, and every change of a source's sound is written out as a timed command. The
// player keeps one machine for what happens; a copy run ahead through the coming phase changes
// writes the plan the host plays, so the sound heard and the player's state are one.
class GuidanceMachine {
public:
    static constexpr float MAX_AUDIO_LEVEL = 0.8f;
    static constexpr float QUICK_FADEOUT_DURATION = 0.5f;
    static constexpr float DEFAULT_FADEOUT_DURATION = 2.0f;
    static constexpr int FIRST = 0;
    static constexpr int SECOND = 1;
    static constexpr int END_SESSION = 2;
    static constexpr int VOICES = 3;

    enum class Sources : std::int32_t {
        NO_SOURCE = 0,
        BOTH_SOURCES = 1,
        FIRST_SOURCE = 2,
        SECOND_SOURCE = 3,
    };

    // One source as the rules see it: its clip, since when it plays, and its volume as a
    // straight line from `anchor` on.
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        bool started = false;
        double startedAt = 0.0;
        float volume = MAX_AUDIO_LEVEL;
        double anchor = 0.0;
        float rate = 0.0f;  // volume lost per second

        bool playingAt(double t) const;
        float volumeAt(double t) const { return volume - static_cast<float>(t - anchor) * rate; }
        bool operator==(const Voice&) const = default;
    };

    struct Command {
        int voice = FIRST;
        AudioCommand command;
    };

    // Commands are written to `out` while it is set.
    void writeTo(std::vector<Command>* out) { m_out = out; }

    void setUserSettings(const UserSettings* settings) { m_userSettings = settings; }
    void setResources(const Resources* resources) { m_resources = resources; }
    // The current set, or null without a catalogue.
    void setAudioSet(AudioSet* set) { m_audioSet = set; }
    AudioSet* audioSet() const { return m_audioSet; }

    // Carries out what falls due by `t` on its own: the end of each fade, what waits for the end
    // of a fade of both sources, and the end of a clip that ends by itself (its source stops:
    // a phase longer than its clip lets the clip die away as it was made to, and the plan says
    // where its sound ends).
    void advance(double t);
    // When the next of those falls due, if anything waits.
    std::optional<double> nextEventTime() const;

    void playNextSound(double t, bool play);
    void startButtonPressed(double t);
    void timerReset(double t);
    void timerOver(double t);
    // After the sound setting flipped to `on`.
    void soundToggled(double t, bool on);
    // The current set changed; its position follows the phase count.
    void audioSetChanged(double t, int phaseCounter);
    // The session pauses as the app leaves: everything stops at once.
    void stopForBackground(double t);
    void takeCurrentFadeoutDuration();
    void setFadeOutDuration(float duration);
    void takeEndSessionClip(std::shared_ptr<const AudioClip> clip) {
        m_voices[END_SESSION].clip = std::move(clip);
    }
    // The clip the current source takes at the next clip change.
    void setNextClip(std::shared_ptr<const AudioClip> clip) { m_nextAudioClip = std::move(clip); }

    bool isPlaying(double t) const { return m_voices[FIRST].playingAt(t) || m_voices[SECOND].playingAt(t); }
    bool timerIsRunning() const { return m_timerIsRunning; }
    Sources nowPlaying() const { return m_nowPlaying; }
    Sources fadingOut() const { return m_fadingOut; }
    float fadeOutDuration() const { return m_fadeOutDuration; }
    const Voice& voice(int i) const { return m_voices[static_cast<std::size_t>(i)]; }
    double time() const { return m_time; }
    // The same rules' state as `other`, whatever time each has reached: run through the same
    // steps from now on, both write the same commands.
    bool sameStateAs(const GuidanceMachine& other) const;

private:
    // When the rules' next step falls due (fades, what waits for them).
    std::optional<double> nextRuleTime() const;
    // A source that does not fade whose clip has ended by `t`.
    std::optional<int> endingClip(double t) const;
    void switchSources(double t, bool playing);
    void play(double t);
    void changeAudioClip(double t);
    void playSessionEndSound(double t);
    void onBothFadeOver(double t);
    void fadeBothQuickly(double t);
    void setFading(double t, Sources fading, float duration);
    // Brings every volume line to `t` and sets each source's pace from what fades now.
    void refreshRates(double t);
    void start(int v, double t);
    void stop(int v, double t);
    void setVolume(int v, float volume, double t);
    void write(int v, AudioCommandKind kind, double t);
    std::optional<double> fadeEnd(int v) const;
    Voice& voiceOf(Sources which) { return m_voices[which == Sources::FIRST_SOURCE ? FIRST : SECOND]; }
    static Sources other(Sources which);

    // Every field but the time reached and the output is the rules' state (sameStateAs).
    std::array<Voice, VOICES> m_voices;
    Sources m_nowPlaying = Sources::FIRST_SOURCE;
    Sources m_fadingOut = Sources::NO_SOURCE;
    bool m_willChangeAudioClip = false;
    bool m_willRestartAfterClipChange = false;
    bool m_timerIsRunning = false;
    bool m_playSessionEndSound = false;
    float m_fadeOutDuration = DEFAULT_FADEOUT_DURATION;
    std::shared_ptr<const AudioClip> m_nextAudioClip;
    double m_time = 0.0;
    AudioSet* m_audioSet = nullptr;
    const UserSettings* m_userSettings = nullptr;
    const Resources* m_resources = nullptr;
    std::vector<Command>* m_out = nullptr;
};

}  // namespace tobrel
