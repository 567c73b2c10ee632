#pragma once

#include <cstdint>
#include <string>

#include "platform/component.hpp"

namespace tobrel {

class AppControl;
class Animator;
class Button;
class Label;
class OpacityGroup;
class ScrollView;
class Widget;

enum class ButtonPosition : std::int32_t { Left = 0, Center = 1, Right = 2 };

// One of a text panel's buttons: the control and its child "Text" label (may be missing).
struct PanelButton {
    Button* button = nullptr;
    Label* text = nullptr;
};

// A scrolling text page with up to three buttons, opened and closed through the
// "Open" and "Close" triggers of its animation.
class TextPanelController : public Component {
public:
    using Component::Component;

    // The panel's screen object, shown by activate().
    Widget* panelObject = nullptr;
    // The visible area of the scroll view with the heights of it and of its content.
    ScrollView* scrollViewRect = nullptr;
    OpacityGroup* infoPanelGroup = nullptr;
    Animator* panelAnimator = nullptr;
    // The page's first line, its title (the panel's name), and the rest of the page.
    Label* titleText = nullptr;
    Label* infoPanelText = nullptr;
    PanelButton rightBttn;
    PanelButton centerBttn;
    PanelButton leftBttn;
    Button* helpButton = nullptr;
    Button* settingsButton = nullptr;

    void awake() override;
    // Places the content so that a new text shows its beginning.
    void update() override;
    // Work: a content height not yet placed.
    bool hasWork() const override;

    bool isOpen() const { return m_isOpen; }
    void activate();
    void deactivate();
    void configureButton(ButtonPosition position, bool isActive, const std::string& text);
    virtual void open();
    virtual void close();
    void loadText(const std::string& textName);
    void onClickOpenUrl(const std::string& url);

    // The page shown last, by name.
    const std::string& textName() const { return m_textName; }
    AppControl* AppControlInstance();

protected:
    std::string getString(const std::string& id);
    void configureButton(PanelButton& buttonGO, bool isActive, const std::string& text);

    int m_curHelpText = 0;

private:
    bool m_isOpen = false;
    float m_contentSize = 0.0f;
    // A page was opened or loaded: it shows from its top at the next frame.
    bool m_showTop = false;
    std::string m_textName;
    AppControl* m_appCtrl = nullptr;
};

}  // namespace tobrel
