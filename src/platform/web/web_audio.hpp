#pragma once

// Web host: sound.
// Implements Audio with Web Audio: each source is a gain node whose plan the page schedules on
// the audio context's own clock, so that it plays on time whether or not the page gets frames
// (a hidden page's timers are throttled, its frames stopped). Plays start buffer sources at
// their time, fades are linear ramps of the gain, a stop dies away over a few milliseconds (no
// click). The audio context starts with the first press on the page (browsers allow sound only
// after one; the iPhone is unlocked by a silent sound in that press) and is suspended while
// nothing is planned for the next seconds. Limits: a clip still loading when due starts once
// decoded; a clip that cannot be fetched or decoded plays as silence, told once in the console;
// without Web Audio nothing plays, and a session pauses in the background as before.

#include <memory>
#include <string>

#include "platform/audio.hpp"

namespace tobrel::web {

class WebClock;

class WebAudioSource : public AudioSource {
public:
    explicit WebAudioSource(const WebClock& clock);
    ~WebAudioSource() override;
    WebAudioSource(const WebAudioSource&) = delete;
    WebAudioSource& operator=(const WebAudioSource&) = delete;
    void setClip(std::shared_ptr<const AudioClip> clip) override;
    std::shared_ptr<const AudioClip> clip() const override { return m_clip; }
    void schedule(double from, const std::vector<AudioCommand>& commands) override;
    float volume() const override;
    bool isPlaying() const override;

private:
    const WebClock& m_clock;
    int m_id;
    std::shared_ptr<const AudioClip> m_clip;
};

class WebAudio : public Audio {
public:
    explicit WebAudio(const WebClock& clock) : m_clock(clock) {}
    std::unique_ptr<AudioSource> createSource(const std::string& name) override;
    bool playsInBackground() const override;
    void showNowPlaying(const NowPlaying& nowPlaying) override;

private:
    const WebClock& m_clock;
};

}  // namespace tobrel::web
