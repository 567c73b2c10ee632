#pragma once

#include "input/swipe_recognizer.hpp"
#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class Label;

// What a screen reader is told without being asked: a change of the rhythm or of the length
// once it has settled ("5.75 breaths per minute", "Session length 6 minutes"). The
// announcement is a polite live region's text, in the interface language. (The end of a
// session is told by its message, in the toast, which is a live region too.)
class Announcer : public Component {
public:
    // A change is told once no step has followed it for this long: a run of flicks or of
    // key presses is told once, with the value it reached.
    static constexpr float SETTLE_SECONDS = 1.0f;
    // The told text is cleared after this long, so that the same words can be told again.
    static constexpr float CLEAR_SECONDS = 5.0f;

    using Component::Component;

    Label* announcement = nullptr;

    void start() override;
    void onDestroy() override;

    // A step of a swipe, a key or the wheel: `touches` fingers on `axis`.
    void stepped(SwipeDirection axis, int touches);

private:
    void announceStep();
    void announce(const std::string& text);

    AppControl* m_app = nullptr;
    SwipeDirection m_axis = SwipeDirection::Unknown;
    int m_touches = 1;
};

}  // namespace tobrel
