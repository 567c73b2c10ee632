/*
 * Runs one text panel through several dialogs, with m_msgType recording which one is showing so
 * that the same three buttons can act differently. A dialog is prepared before it is opened: the
 * mode selector is closed, the panel activated, the type set, the text loaded and the buttons
 * configured. The button handlers then branch on the type. Since close() resets the type to None,
 * a handler has to read it before closing. Paged help moves an index through helpTextsArray and
 * clamps it before loading a page.
 */
#include "text/info_panel_controller.hpp"

#include <algorithm>

#include "engine/app_control.hpp"
#include "engine/mode_selector.hpp"
#include "platform/context.hpp"

namespace tobrel {

const char* dialogContentTypeName(DialogContentType type) {
    switch (type) {
        case DialogContentType::News:
            return "News";
        case DialogContentType::FirstRun:
            return "FirstRun";
        case DialogContentType::PleaseReview:
            return "PleaseReview";
        case DialogContentType::Help:
            return "Help";
        // None leaves the switch for the shared return below, which also answers for a value
        // outside the enum.
        case DialogContentType::None:
            break;
    }
    return "None";
}

void InfoPanelController::closeModeSelector() {
    if (modeSelector != nullptr) modeSelector->close();
}

void InfoPanelController::displayWelcome(DialogContentType type) {
    context().host.log.info(std::string("InfoPanelController.displayWelcome() ") +
                            dialogContentTypeName(type));
    closeModeSelector();
    activate();
    m_msgType = type;
    switch (type) {
        case DialogContentType::News:
            configureButton(ButtonPosition::Center, true, getString("ok"));
            // Only the iPhone kind has its own text; Android and Other share the second one.
            loadText(context().host.system.platform() == PlatformKind::IPhone ? "NewsTextiOSFree"
                                                                              : "NewsTextAndroidFree");
            open();
            break;
        case DialogContentType::FirstRun:
            loadText("WelcomeFree");
            configureButton(ButtonPosition::Center, true, getString("ok"));
            open();
            break;
        case DialogContentType::PleaseReview:
            loadText("PleaseReviewFree");
            configureButton(ButtonPosition::Left, true, getString("no"));
            configureButton(ButtonPosition::Right, true, getString("yes"));
            configureButton(ButtonPosition::Center, true, getString("later"));
            open();
            break;
        case DialogContentType::Help:
        case DialogContentType::None:
            break;
    }
}

void InfoPanelController::openHelpPage(const std::string& textName) {
    // isOpen() does not tell which dialog is showing, so this call closes an open welcome or news
    // panel too, and textName is then not loaded.
    if (isOpen()) {
        close();
        return;
    }
    closeModeSelector();
    activate();
    m_msgType = DialogContentType::Help;
    configureButton(ButtonPosition::Center, true, getString("ok"));
    loadText(textName);
    open();
}

void InfoPanelController::openHelp() {
    // Done before the open test, so the mode selector closes even when this call only closes the
    // panel; openHelpPage leaves it alone in that case.
    closeModeSelector();
    if (isOpen()) {
        close();
        return;
    }
    activate();
    m_msgType = DialogContentType::Help;
    configureButton(ButtonPosition::Center, true, getString("ok"));
    loadCurrentHelpText();
    open();
}

void InfoPanelController::loadCurrentHelpText() {
    // With no pages, last would be -1, and std::clamp requires a lower bound that does not exceed
    // the upper one.
    if (helpTextsArray.empty()) return;
    const int last = static_cast<int>(helpTextsArray.size()) - 1;
    // The buttons keep the position inside the sequence; this keeps any other call there too.
    m_curHelpText = std::clamp(m_curHelpText, 0, last);
    loadText(helpTextsArray[static_cast<std::size_t>(m_curHelpText)]);
    configureButton(ButtonPosition::Center, true, getString("ok"));
    const bool first = m_curHelpText == 0;
    const bool lastPage = m_curHelpText == last;
    // With three pages, index 0 turns on only the right button, index 1 both side buttons, and
    // index 2 only the left one.
    configureButton(ButtonPosition::Left, !first, first ? "" : getString("back"));
    configureButton(ButtonPosition::Right, !lastPage, lastPage ? "" : getString("next"));
}

void InfoPanelController::leftInfoButtonPressed() {
    switch (m_msgType) {
        case DialogContentType::PleaseReview:
            close();
            // Both "no" and "yes" pass false; only "later", the center button, passes true.
            reviewLater(false);
            break;
        case DialogContentType::Help:
            // The index may leave the range here, since the load brings it back: from 0 it becomes
            // -1 and is clamped to 0 again.
            m_curHelpText -= 1;
            loadCurrentHelpText();
            break;
        case DialogContentType::News:
        case DialogContentType::FirstRun:
        case DialogContentType::None:
            break;
    }
}

void InfoPanelController::centerInfoButtonPressed() {
    // The type is read before close(), which would reset it to None and lose the answer. The other
    // dialogs have nothing to report and just close.
    if (m_msgType == DialogContentType::PleaseReview) reviewLater(true);
    close();
}

void InfoPanelController::rightInfoButtonPressed() {
    switch (m_msgType) {
        case DialogContentType::PleaseReview:
            // Closing resets m_msgType, but the switch has already chosen its case, so the two
            // calls below still run.
            close();
            reviewLater(false);
            openReviewPage();
            break;
        case DialogContentType::Help:
            m_curHelpText += 1;
            loadCurrentHelpText();
            break;
        case DialogContentType::News:
        case DialogContentType::FirstRun:
        case DialogContentType::None:
            break;
    }
}

void InfoPanelController::close() {
    // With the type at None, the left and right handlers do nothing until a dialog sets it again.
    m_msgType = DialogContentType::None;
    TextPanelController::close();
}

void InfoPanelController::reviewLater(bool later) {
    // Without an AppControl the answer is dropped.
    if (AppControl* app = AppControlInstance()) app->reviewLater(later);
}

void InfoPanelController::openReviewPage() {
    const PlatformKind platform = context().host.system.platform();
    const std::string& page = platform == PlatformKind::IPhone    ? reviewPageIPhone
                              : platform == PlatformKind::Android ? reviewPageAndroid
                                                                  : reviewPageOther;
    // With no address set for the platform nothing opens, though the answer has already gone to
    // reviewLater by then.
    if (!page.empty()) context().host.system.openUrl(page);
}

}  // namespace tobrel
