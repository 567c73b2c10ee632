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
// export, close, and delete, which first asks (then: cancel, delete).
class JournalPanelController : public TextPanelController {
public:
    static constexpr std::size_t RECENT_SESSIONS = 20;

    using TextPanelController::TextPanelController;

    Journal* journal = nullptr;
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
    // The buttons: left exports (or nothing while asking), centre closes (or cancels the
    // question), right asks to delete (or deletes).
    void leftPressed();
    void centerPressed();
    void rightPressed();
    bool confirmingDelete() const { return m_confirmingDelete; }
    // Shows the journal as it is now (while open; the journal calls it when it changes).
    void refresh();

private:
    void showButtons();
    void exportJournal();
    void deleteJournal();

    bool m_confirmingDelete = false;
};

}  // namespace tobrel
