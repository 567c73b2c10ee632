#pragma once

#include <array>

#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class Animator;
class Button;
class HeartController;
class Label;
class Node;
class OpacityGroup;
class ResonanceTest;
class Slider;

// The heart page: the strap's state and its connect control (shown only where the host can
// connect a sensor; elsewhere the page says so), the live figures, the resonance test's
// control and progress, and the last result: a table and a plot of the scores per rhythm, the
// best rhythm and how sure the test is, invalid blocks and why, and a control that makes the
// best rhythm the breathing rate. Like the text panels, it takes the interface over while open.
class HeartPanelController : public Component {
public:
    static constexpr std::size_t ROWS = 5;

    using Component::Component;

    AppControl* appControl = nullptr;
    HeartController* heart = nullptr;
    ResonanceTest* test = nullptr;
    Animator* panelAnimator = nullptr;  // the page: "Open" and "Close"
    OpacityGroup* panelGroup = nullptr;
    Button* heartButton = nullptr;  // opens the page
    Label* statusText = nullptr;
    Button* connectButton = nullptr;
    Label* connectText = nullptr;
    Label* figuresText = nullptr;
    Button* testButton = nullptr;
    Label* testText = nullptr;
    Label* testStateText = nullptr;
    Node* result = nullptr;  // the result's part of the page
    Label* resultTitleText = nullptr;
    std::array<Label*, ROWS> rowRate{};
    std::array<Label*, ROWS> rowSwing{};
    std::array<Label*, ROWS> rowPower{};
    std::array<Slider*, ROWS> rowBar{};  // the plot: each rhythm's share of the best score, 0 to 100
    Label* bestText = nullptr;
    Label* problemsText = nullptr;
    Button* useButton = nullptr;
    Label* useText = nullptr;

    void start() override;
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // The heart's figures or the test changed.
    void refresh();

private:
    void refreshStrap();
    void refreshFigures();
    void refreshTest();
    void refreshResult();

    bool m_open = false;
};

}  // namespace tobrel
