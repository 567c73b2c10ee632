#pragma once

// Web host: sound.
// Implements Audio with Web Audio: each source is a gain node that plays its clip from the
// start; the clip's file is decoded on first use; a source plays until its clip ends or it
// is stopped. The audio context starts with the first press on the page (browsers allow
// sound only after one). Limits: a clip still decoding when played starts once decoded;
// volume changes apply at the next audio block, without a ramp.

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
