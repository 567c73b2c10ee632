#pragma once

#include "platform/component.hpp"

namespace tobrel {

class MainBackground;
class OpacityGroup;
class Widget;

// How the main screen looks around the breather: the HUD groups fading out while a
// session runs and back on a touch, the night background and the limit outlines.
class UIController : public Component {
public:
    static constexpr float DIM_FADE_DURATION = 1.0f;

    using Component::Component;

    // The three HUD groups are required; the rest may be missing.
    OpacityGroup* topHUD = nullptr;
    OpacityGroup* hud = nullptr;
    OpacityGroup* freqHUD = nullptr;
    Widget* breatherMin = nullptr;
    Widget* breatherMax = nullptr;
    MainBackground* mainBackground = nullptr;
    Widget* testControls = nullptr;

    void start() override;

    void dim();
    void unDim();
    // Whether a group is dimmed now (faded or fading out, its controls ignored).
    bool dimsSomething() const;
    void DisplayBreatherLimits(bool state);
    void setNightDisplay(bool enabled);
};

}  // namespace tobrel
