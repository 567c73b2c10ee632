#pragma once

#include <map>

#include "engine/modes.hpp"
#include "platform/component.hpp"
#include "platform/tweens.hpp"

namespace tobrel {

class AppControl;
class InfoPanelController;
class Label;
class ModeButton;
class Node;

// The unfolding mode selector: folded, only the current mode's button shows; a tap on it
// unfolds the four into a column with the mode's name, a tap on one chooses that mode.
class ModeSelector : public Component {
public:
    using Component::Component;

    Label* modeText = nullptr;
    // Where the label stands, in the selector's layout: beside the current mode's button,
    // which it follows up into the column and down again, so that it names the button it
    // stands by.
    Node* modeTextSlot = nullptr;
    ModeButton* normalModeButton = nullptr;
    ModeButton* advancedModeButton = nullptr;
    ModeButton* targetModeButton = nullptr;
    ModeButton* yogaModeButton = nullptr;
    // Unfolding waits while this panel is open.
    InfoPanelController* infoPanel = nullptr;
    bool isOpen = false;
    // How far each button rises above the folded position when unfolded.
    std::map<Mode, int> modeButtonYPositions{
        {Mode::Normal, 55}, {Mode::Target, 110}, {Mode::Advanced, 165}, {Mode::Yoga, 220}};

    void start() override;
    void open();
    void close();
    void onModeClicked(Mode newMode);
    void setModeLabel(Mode mode);
    void showModeLabel(bool show, float duration);
    void colorMode(Mode mode, bool colored);

    ModeButton* buttonOf(Mode mode) const;

private:
    Mode currentMode();
    // Slides the label to the height of `mode`'s button, unfolded or folded, with it.
    void moveModeLabel(Mode mode, bool unfolded);

    AppControl* m_appCtrl = nullptr;
    TweenHandle m_labelFade;
    TweenHandle m_labelSlide;
};

}  // namespace tobrel
