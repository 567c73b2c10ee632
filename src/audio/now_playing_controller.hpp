#pragma once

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
    NowPlaying m_shown;
};

}  // namespace tobrel
