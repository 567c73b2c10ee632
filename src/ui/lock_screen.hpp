#pragma once

#include "platform/component.hpp"

namespace tobrel {

class Widget;

// The full-screen cover shown while the screen is locked.
class LockScreen : public Component {
public:
    using Component::Component;

    Widget* cover = nullptr;

    void onUnlock();
    // A finger on the unlock slider must not start a swipe.
    void onPointerDownOnSlider();
    void onPointerUpOnSlider();
};

}  // namespace tobrel
