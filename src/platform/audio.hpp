#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tobrel {

// A loaded sound. The host keeps what it needs to play it behind `name`.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
};

enum class AudioCommandKind { Play, Fade, Stop };

// One timed step of a source's sound, on the frame clock (`Clock::time`). Each command leaves
// the source at `volume`: a play starts `clip` from its beginning at that volume, a fade
// reaches it at `at` along a straight line from the source's previous command, a stop silences
// the clip and leaves the volume for the next play.
struct AudioCommand {
    double at = 0.0;
    AudioCommandKind kind = AudioCommandKind::Play;
    std::shared_ptr<const AudioClip> clip;  // a play's clip
    float volume = 0.0f;
};

inline const char* audioCommandKindName(AudioCommandKind kind) {
    switch (kind) {
        case AudioCommandKind::Play:
            return "play";
        case AudioCommandKind::Fade:
            return "fade";
        case AudioCommandKind::Stop:
            return "stop";
    }
    return "play";
}

// A source plays what it is told ahead of time: its plan, commands in time order, runs on the
// host's own audio clock, whether or not the app gets frames meanwhile.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // The clip the source holds (what it shows; a play names its own clip).
    virtual void setClip(std::shared_ptr<const AudioClip> clip) = 0;
    virtual std::shared_ptr<const AudioClip> clip() const = 0;
    // Drops every command not yet carried out at or after `from`, then adds `commands`
    // (in time order, none before `from`). A command whose time is already past is carried out
    // at once.
    virtual void schedule(double from, const std::vector<AudioCommand>& commands) = 0;
    // What the source does now, as its plan has it.
    virtual float volume() const = 0;  // 0..1
    virtual bool isPlaying() const = 0;
};

// What the system shows of the sound under way (a phone's lock screen, a browser's media
// controls), and the actions it offers back.
enum class NowPlayingState { None, Playing, Paused };
struct NowPlaying {
    std::string title;
    std::string text;
    NowPlayingState state = NowPlayingState::None;
    // The session's length and how far it is (seconds) when this is shown: the system moves the
    // position on by itself while it plays.
    float duration = 0.0f;
    float position = 0.0f;
    bool operator==(const NowPlaying&) const = default;
};
enum class MediaAction { Play, Pause, Stop };

class Audio {
public:
    virtual ~Audio() = default;
    // A new source; `name` identifies it to the host (and to tests).
    virtual std::unique_ptr<AudioSource> createSource(const std::string& name) = 0;
    // Whether the sources go on playing their plans while the app is in the background (its
    // frames throttled or stopped).
    virtual bool playsInBackground() const = 0;
    virtual void showNowPlaying(const NowPlaying& nowPlaying) = 0;
};

}  // namespace tobrel
