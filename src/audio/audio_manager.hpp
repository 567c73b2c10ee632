#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "platform/component.hpp"

namespace tobrel {

class AudioSet;
class AudioSetsManager;
class Breather;
class UserSettings;

// The guidance player: at every phase change the next clip of the current sound set starts
// on the idle one of two sources while the other fades out; a third source plays the
// end-of-session sound. It computes its own volume ramps, one step per frame.
class AudioManager : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";
    static constexpr float MAX_AUDIO_LEVEL = 0.8f;
    static constexpr float QUICK_FADEOUT_DURATION = 0.5f;
    static constexpr float DEFAULT_FADEOUT_DURATION = 2.0f;

    enum class Sources : std::int32_t {
        NO_SOURCE = 0,
        BOTH_SOURCES = 1,
        FIRST_SOURCE = 2,
        SECOND_SOURCE = 3,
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
    AudioSource& audioSource1() const { return *m_audioSource1; }
    AudioSource& audioSource2() const { return *m_audioSource2; }
    AudioSource& endSessionSource() const { return *m_endSessionSource; }

    void awake() override;
    void start() override;
    void update() override;
    // Only a fade-out is worked at from frame to frame.
    bool hasWork() const override { return m_fadingOut != Sources::NO_SOURCE; }
    void onBackground() override;
    void onForeground() override;
    void onDestroy() override;

    void playNextSound(bool play);
    void startButtonPressed();
    void timerReset();
    void timerOver();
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

    float fadeOutDuration() const { return m_fadeOutDuration; }
    void setFadeOutDuration(float duration);

    Sources nowPlaying() const { return m_nowPlaying; }
    Sources fadingOut() const { return m_fadingOut; }
    const AudioSetsManager* audioSetsManager() const { return m_audioSetsMgr.get(); }

protected:
    void onBothFadeOver();

private:
    void audioSetChanged();
    void switchSources(bool playing);
    void play();
    void changeAudioClip();
    void fadeOut(AudioSource& audioSrc);
    void takeCurrentFadeoutDuration();
    void fadeBothQuickly();
    // Asks the host to have every clip of the current set ready before it is needed.
    void prepareCurrentSet() const;
    AudioSource& sourceOf(Sources which) const;
    static Sources otherSource(Sources which);

    std::unique_ptr<AudioSource> m_audioSource1;
    std::unique_ptr<AudioSource> m_audioSource2;
    std::unique_ptr<AudioSource> m_endSessionSource;
    Sources m_nowPlaying = Sources::FIRST_SOURCE;
    bool m_willChangeAudioClip = false;
    bool m_willRestartAfterClipChange = false;
    Sources m_fadingOut = Sources::NO_SOURCE;
    UserSettings* m_userSettings = nullptr;
    bool m_timerIsRunning = false;
    bool m_playSessionEndSound = false;
    bool m_audioIsOn = false;
    bool m_registered = false;
    std::shared_ptr<const AudioClip> m_nextAudioClip;
    AudioSet* m_audioSet = nullptr;
    std::unique_ptr<AudioSetsManager> m_audioSetsMgr;
    float m_fadeOutDuration = DEFAULT_FADEOUT_DURATION;
};

}  // namespace tobrel
