#pragma once

#include "platform/component.hpp"

namespace tobrel {

// A slider that notes each press in the log; otherwise an ordinary slider. The scene binds
// its press after the slider's own press handling.
class NoClickSlider : public Component {
public:
    using Component::Component;

    void onPointerDown();
};

}  // namespace tobrel
