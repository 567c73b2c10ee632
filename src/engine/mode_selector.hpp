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

// The unfolding mode selector: folded, only the current mode's button shows; a tap on it
// unfolds the four into a column with the mode's name, a tap on one chooses that mode.
class ModeSelector : public Component {
public:
    using Component::Component;

    Label* modeText = nullptr;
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

    AppControl* m_appCtrl = nullptr;
    TweenHandle m_labelFade;
};

}  // namespace tobrel
