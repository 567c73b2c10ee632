#pragma once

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
    NowPlaying m_shown;
};

}  // namespace tobrel
