#pragma once

#include <array>
#include <cstddef>

#include "text/text_panel_controller.hpp"

namespace tobrel {

class Image;
class Journal;
class Label;
class MessageBox;
class Slider;

// The journal page: a text panel (a dialog that takes the interface over while open) showing
// the streaks, this week's minutes per day and the last 8 weeks' as bar charts (each chart
// named by its numbers for a screen reader), the totals and the last sessions. Its buttons:
// export, close, and delete, which first asks in a dialog of its own over the page (cancel,
// delete), so that Escape and the back gesture close the question before the page.
class JournalPanelController : public TextPanelController {
public:
    static constexpr std::size_t RECENT_SESSIONS = 20;

    using TextPanelController::TextPanelController;

    Journal* journal = nullptr;
    // The question before a deletion.
    TextPanelController* deleteQuestion = nullptr;
    MessageBox* messageBox = nullptr;
    // The breather's image: the charts take its colour.
    Image* breatherImage = nullptr;
    Label* streakLabel = nullptr;
    Label* totalsLabel = nullptr;
    Label* emptyLabel = nullptr;
    Image* weekChart = nullptr;
    Image* weeksChart = nullptr;
    std::array<Slider*, 7> dayBars{};
    std::array<Label*, 7> dayLabels{};
    std::array<Slider*, 8> weekBars{};
    std::array<Label*, RECENT_SESSIONS> recentSessions{};

    void openJournal();
    void close() override;
    // The page's buttons: left exports, centre closes, right asks whether to delete.
    void leftPressed();
    void centerPressed();
    void rightPressed();
    // The question's buttons.
    void cancelDelete();
    void confirmDelete();
    bool confirmingDelete() const;
    // Shows the journal as it is now (while open; the journal calls it when it changes).
    void refresh();

private:
    void showButtons();
    void exportJournal();
};

}  // namespace tobrel
