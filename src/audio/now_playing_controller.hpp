#pragma once

#include <optional>

#include "engine/modes.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"

namespace tobrel {

// What the system's media controls show of the session (the phone's lock screen): "Tobrel",
// the rhythm and the time left, and whether it plays or is paused; nothing while no session
// has begun. Handed to the host only when it changes.
class NowPlayingController : public Component {
public:
    using Component::Component;

    // In the frames that run anyway: a press, a phase, the counter's next second.
    void update() override;
    bool hasWork() const override { return false; }

    NowPlaying current() const;

private:
    // What the text is made of (the language is chosen once, at start). The text is made again
    // only when one of these changes: frames run sixty times a second, the time left changes
    // once a second.
    struct Inputs {
        bool session = false;
        bool running = false;
        Mode mode = Mode::Normal;
        float inhale = 0.0f;
        float exhale = 0.0f;
        float frequency = 0.0f;
        float secondsLeft = 0.0f;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;

    std::optional<Inputs> m_shownInputs;
    NowPlaying m_shown;
};

}  // namespace tobrel
