#pragma once

#include "platform/component.hpp"

namespace tobrel {

class LockScreen;
class Slider;

// Slide to unlock: only a drag to the very end unlocks; a release short of it slides the
// handle back.
class UnlockSlider : public Component {
public:
    static constexpr float RETURN_SECONDS = 0.25f;

    using Component::Component;

    LockScreen* lockScreen = nullptr;
    Slider* slider = nullptr;

    void onPointerDown();
    void onPointerUp();
    void onValueChanged(float val);
};

}  // namespace tobrel
