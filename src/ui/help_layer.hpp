#pragma once

#include "platform/component.hpp"

namespace tobrel {

class Button;
class Image;
class OpacityGroup;

// The gesture guide over the main screen: one overlay per mode (Yoga shares Normal's),
// switched on and off by a tap.
class HelpLayer : public Component {
public:
    using Component::Component;

    OpacityGroup* normalOverlay = nullptr;
    OpacityGroup* targetOverlay = nullptr;
    OpacityGroup* advancedOverlay = nullptr;
    // Covers the screen while the layer is on, so that a tap anywhere switches it off.
    Button* fullScreenButton = nullptr;
    Image* background = nullptr;
    bool shown = false;

    void onButtonClicked();
    // Shows the overlay of the current mode when the layer is on.
    void update() override;
    void hideAll();
};

}  // namespace tobrel
