#pragma once

// Web host: sound.
// Implements Audio with Web Audio: each source is a gain node that plays its clip from the
// start; a source plays until its clip has really ended or it is stopped. Volume writes
// are reached by a ramp of a few milliseconds (no zipper noise), and a stop fades the clip
// out over a few milliseconds (no click). The audio context starts with the first press on
// the page (browsers allow sound only after one; the iPhone is unlocked by a silent sound
// in that press). Limits: a clip still loading when played starts once decoded; a clip
// that cannot be fetched or decoded plays as silence, told once in the console.

#include <memory>
#include <string>

#include "platform/audio.hpp"

namespace tobrel::web {

class WebAudioSource : public AudioSource {
public:
    WebAudioSource();
    ~WebAudioSource() override;
    WebAudioSource(const WebAudioSource&) = delete;
    WebAudioSource& operator=(const WebAudioSource&) = delete;
    void setClip(std::shared_ptr<const AudioClip> clip) override;
    std::shared_ptr<const AudioClip> clip() const override { return m_clip; }
    void setVolume(float volume) override;
    float volume() const override { return m_volume; }
    void play() override;
    void stop() override;
    bool isPlaying() const override;

private:
    int m_id;
    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
};

class WebAudio : public Audio {
public:
    std::unique_ptr<AudioSource> createSource(const std::string& name) override;
};

}  // namespace tobrel::web
