#include "text/text_panel_controller.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

// Before the scene starts: every button off, the panel hidden.
void TextPanelController::awake() {
    for (PanelButton* b : {&leftBttn, &centerBttn, &rightBttn}) configureButton(*b, false, "");
    deactivate();
}

// Every page opens at its top, and a page whose size changes goes back to it.
void TextPanelController::update() {
    if (scrollViewRect == nullptr) return;
    const float content = scrollViewRect->contentHeight();
    if (content == m_contentSize && !m_showTop) return;
    m_contentSize = content;
    m_showTop = false;
    scrollViewRect->showTop();
}

bool TextPanelController::hasWork() const {
    return scrollViewRect != nullptr && (m_showTop || scrollViewRect->contentHeight() != m_contentSize);
}

AppControl* TextPanelController::AppControlInstance() {
    if (m_appCtrl == nullptr) m_appCtrl = Singleton<AppControl>::instance(context());
    return m_appCtrl;
}

void TextPanelController::activate() {
    if (panelObject != nullptr) panelObject->setShown(true);
}

void TextPanelController::deactivate() {
    if (panelObject != nullptr) panelObject->setShown(false);
}

void TextPanelController::configureButton(ButtonPosition position, bool isActive, const std::string& text) {
    switch (position) {
        case ButtonPosition::Left:
            configureButton(leftBttn, isActive, text);
            break;
        case ButtonPosition::Center:
            configureButton(centerBttn, isActive, text);
            break;
        case ButtonPosition::Right:
            configureButton(rightBttn, isActive, text);
            break;
    }
}

// An empty text keeps the label's text, so that a closing panel keeps its words while
// it fades.
void TextPanelController::configureButton(PanelButton& buttonGO, bool isActive, const std::string& text) {
    if (buttonGO.button != nullptr) buttonGO.button->setInteractable(isActive);
    if (buttonGO.text == nullptr) return;
    buttonGO.text->setShown(isActive);
    if (!text.empty()) buttonGO.text->setText(text);
}

void TextPanelController::open() {
    m_isOpen = true;
    m_showTop = true;
    activate();
    if (panelAnimator != nullptr) panelAnimator->setTrigger("Open");
    if (infoPanelGroup != nullptr) {
        infoPanelGroup->setInteractable(true);
        infoPanelGroup->setBlocksTouches(true);
    }
    if (settingsButton != nullptr) settingsButton->setInteractable(false);
    if (AppControl* app = AppControlInstance()) app->onTextPanelOpen();
}

void TextPanelController::close() {
    // Only a panel that was open gives back what its opening took.
    const bool wasOpen = m_isOpen;
    m_isOpen = false;
    for (PanelButton* b : {&leftBttn, &centerBttn, &rightBttn}) configureButton(*b, false, "");
    if (panelAnimator != nullptr) panelAnimator->setTrigger("Close");
    if (infoPanelGroup != nullptr) {
        infoPanelGroup->setInteractable(false);
        infoPanelGroup->setBlocksTouches(false);
    }
    AppControl* app = AppControlInstance();
    if (app != nullptr && wasOpen) app->onTextPanelClosed();
    // With another panel still open over the screen, the settings stay out of reach.
    if (settingsButton != nullptr) settingsButton->setInteractable(app == nullptr || !app->textPanelOpen());
}

void TextPanelController::loadText(const std::string& textName) {
    m_textName = textName;
    m_showTop = true;
    const Lang* lang = Singleton<Lang>::instance(context());
    if (lang == nullptr) return;
    const std::string text = lang->getText(textName);
    if (titleText == nullptr) {
        if (infoPanelText != nullptr) infoPanelText->setText(text);
        return;
    }
    const std::size_t end = text.find('\n');
    titleText->setText(text.substr(0, end));
    // The blank lines between the title and the first paragraph belong to neither.
    std::size_t body = end == std::string::npos ? text.size() : end;
    while (body < text.size() && text[body] == '\n') ++body;
    if (infoPanelText != nullptr) infoPanelText->setText(text.substr(body));
}

std::string TextPanelController::getString(const std::string& id) {
    const Lang* lang = Singleton<Lang>::instance(context());
    return lang != nullptr ? lang->getString(id) : id;
}

void TextPanelController::onClickOpenUrl(const std::string& url) {
    context().host.system.openUrl(url);
}

}  // namespace tobrel
