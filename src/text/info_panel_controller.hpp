#pragma once

#include <string>
#include <vector>

#include "text/dialog_content_type.hpp"
#include "text/text_panel_controller.hpp"

namespace tobrel {

class ModeSelector;

// The text panel of the welcome, the news after an update, the review request, single
// help pages and the paged help; its three buttons mean what the page needs.
class InfoPanelController : public TextPanelController {
public:
    using TextPanelController::TextPanelController;

    // The page names of the help sequence, in order (at least two).
    std::vector<std::string> helpTextsArray;
    ModeSelector* modeSelector = nullptr;
    // The app's review page in each store; "yes" on another platform opens nothing.
    std::string reviewPageAndroid;
    std::string reviewPageIPhone;
    // Elsewhere (a desktop browser): the app's own review page.
    std::string reviewPageOther;

    void displayWelcome(DialogContentType type);
    // Opens one help page; closes the panel instead when it is open.
    void openHelpPage(const std::string& textName);
    // Opens the paged help where the user left it; closes the panel instead when it is open.
    void openHelp();
    void leftInfoButtonPressed();
    void centerInfoButtonPressed();
    void rightInfoButtonPressed();
    void close() override;

    DialogContentType msgType() const { return m_msgType; }
    int currentHelpText() const { return m_curHelpText; }

private:
    void loadCurrentHelpText();
    void closeModeSelector();
    void reviewLater(bool later);
    void openReviewPage();

    DialogContentType m_msgType = DialogContentType::None;
};

}  // namespace tobrel
