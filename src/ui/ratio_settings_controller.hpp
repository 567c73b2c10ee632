#pragma once

#include "platform/component.hpp"

namespace tobrel {

class OpacityGroup;
class Slider;
class Widget;

// The ratio slider's group: greyed out and inert where no ratio applies (Advanced mode),
// with a text that says so.
class RatioSettingsController : public Component {
public:
    static constexpr float DISABLED_ALPHA = 0.25f;

    using Component::Component;

    OpacityGroup* deactivableObjects = nullptr;
    Widget* noRatioText = nullptr;
    Slider* slider = nullptr;

    void enable(bool enabled);
    void setSliderPosition(int val);
};

}  // namespace tobrel
