#pragma once

#include <memory>
#include <string>

namespace tobrel {

// A loaded sound. The host keeps what it needs to play it behind `name`.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void setClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual std::shared_ptr<const AudioClip> clip() const = 0;
    virtual void setVolume(float volume) = 0;  // 0..1
    virtual float volume() const = 0;
    virtual void play() = 0;  // from the start
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    // A new source; `name` identifies it to the host (and to tests).
    virtual std::unique_ptr<AudioSource> createSource(const std::string& name) = 0;
};

}  // namespace tobrel
