#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/geometry.hpp"

namespace tobrel {

class Breather;
class Image;
class MainBackground;
class Toggle;
class Widget;

// The Display page of the settings panel: the colour swatches of the breather and the
// background with the chosen one framed, and the toggles that show the breather and its
// limit outlines. Its choices go straight into the record; the panel's closing saves them.
class DisplayPanelController : public Component {
public:
    static constexpr Color highlightOnColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color highlightOffColor{1.0f, 1.0f, 1.0f, 0.0f};

    using Component::Component;

    std::vector<Image*> breatherColors;
    std::vector<Image*> breatherColorsHighlight;
    std::vector<Image*> backgroundColors;
    std::vector<Image*> backgroundColorsHighlight;
    Toggle* breatherToggle = nullptr;
    Toggle* breatherLimitsToggle = nullptr;
    Breather* breather = nullptr;
    MainBackground* background = nullptr;
    Widget* minBreather = nullptr;
    Widget* maxBreather = nullptr;

    void start() override;

    void setBreatherColor(int colorNumber);
    void setBackgroundColor(int colorNumber);
    void toggleBreather(bool isOn);
    void toggleBreatherLimit(bool isOn);
    void setBreatherHighlight(int colorNumber);
    void setBackgroundHighlight(int colorNumber);
};

}  // namespace tobrel
