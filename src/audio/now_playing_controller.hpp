#pragma once

#include <optional>

#include "engine/modes.hpp"
#include "platform/audio.hpp"
#include "platform/component.hpp"

namespace tobrel {

// What the system's media controls show of the session (the phone's lock screen): "Tobrel",
// the rhythm and the time left, whether it plays or is paused, and the session's length and
// position (which the system moves on by itself); nothing while no session has begun. Handed
// to the host only when what it says changes, with the position of that moment.
class NowPlayingController : public Component {
public:
    using Component::Component;

    // In the frames that run anyway: a press, a phase, the counter's next second; and while the
    // session guides in the background, where the lock screen is what shows it, its own wake.
    void update() override;
    bool hasWork() const override { return false; }
    // While the session runs in the background: when the whole seconds left turn. Never in the
    // foreground, where the screen shows the session (the counter, when it is shown, wakes each
    // second by itself).
    std::optional<float> wakeTime() const override;

    NowPlaying current() const;

private:
    // What the media controls say is made of (the language is chosen once, at start). It is
    // made again only when one of these changes: frames run sixty times a second, the time
    // left changes once a second.
    struct Inputs {
        bool session = false;
        bool running = false;
        Mode mode = Mode::Normal;
        float inhale = 0.0f;
        float exhale = 0.0f;
        float frequency = 0.0f;
        float length = 0.0f;
        float secondsLeft = 0.0f;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;

    std::optional<Inputs> m_shownInputs;
    NowPlaying m_shown;
};

}  // namespace tobrel
