/*
 * Fills the journal page from the journal and carries out its buttons. refresh() does the drawing:
 * it takes the statistics and entries, sets the labels, bars and recent sessions, and ends with
 * showButtons(). Deleting takes two steps: rightPressed() opens the question, and confirmDelete()
 * acts only while that question is open. The widgets are plain pointers that may be null, so they
 * are checked before use and a page without some of them still works.
 */
#include "journal/journal_panel_controller.hpp"

#include <algorithm>

#include "journal/journal.hpp"
#include "journal/journal_texts.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"
#include "ui/message_box.hpp"

namespace tobrel {

namespace {

// Bars from nothing up to the highest value of their chart (at least a minute).
template <std::size_t N>
void setBars(const std::array<Slider*, N>& bars, const std::array<int, N>& minutes) {
    // The floor of 1 keeps the range from being empty when all values are 0. Each chart has its
    // own scale: with a highest value of 40, a bar of 20 is half full.
    const int highest = std::max(1, *std::max_element(minutes.begin(), minutes.end()));
    for (std::size_t i = 0; i < N; ++i) {
        if (bars[i] == nullptr) continue;
        bars[i]->setRange(0.0f, static_cast<float>(highest));
        bars[i]->setValueWithoutNotify(static_cast<float>(minutes[i]));
    }
}

}  // namespace

void JournalPanelController::openJournal() {
    if (journal == nullptr) return;
    // Filled before it opens, so that the page does not come up with what it showed last time.
    refresh();
    open();
}

void JournalPanelController::close() {
    // The question lies over the page and would otherwise stay open without it.
    if (confirmingDelete()) deleteQuestion->close();
    TextPanelController::close();
}

bool JournalPanelController::confirmingDelete() const {
    return deleteQuestion != nullptr && deleteQuestion->isOpen();
}

void JournalPanelController::refresh() {
    const Lang* lang = Singleton<Lang>::instance(context());
    // Without a language nothing is touched, not even the buttons.
    if (journal == nullptr || lang == nullptr) return;
    const JournalStats stats = journal->stats();
    const std::vector<JournalEntry>& entries = journal->entries();
    if (streakLabel != nullptr) streakLabel->setText(streakText(*lang, stats));
    if (totalsLabel != nullptr) totalsLabel->setText(totalsText(*lang, stats));
    if (emptyLabel != nullptr) emptyLabel->setShown(entries.empty());
    setBars(dayBars, stats.week);
    setBars(weekBars, stats.weeks);
    for (std::size_t i = 0; i < dayLabels.size(); ++i) {
        if (dayLabels[i] != nullptr)
            dayLabels[i]->setText(lang->getString("weekday_short_" + std::to_string(i)));
    }
    // Read again at each refresh, so a new breather colour reaches the charts with the next one;
    // white when there is no image.
    const Color color = breatherImage != nullptr ? breatherImage->color() : Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (weekChart != nullptr) {
        weekChart->setAccessibleName(weekChartText(*lang, stats));
        weekChart->setColor(color);
    }
    if (weeksChart != nullptr) {
        weeksChart->setAccessibleName(weeksChartText(*lang, stats));
        weeksChart->setColor(color);
    }
    // The newest first.
    for (std::size_t i = 0; i < recentSessions.size(); ++i) {
        Label* item = recentSessions[i];
        if (item == nullptr) continue;
        // Entries are oldest first, so item i counts back from the end: with 3 entries, item 0
        // shows entries[2] and items from 3 on are hidden. The check also keeps the unsigned index
        // from wrapping below zero.
        const bool shown = i < entries.size();
        item->setShown(shown);
        if (shown) item->setText(sessionText(*lang, entries[entries.size() - 1 - i]));
    }
    showButtons();
}

void JournalPanelController::showButtons() {
    const Lang* lang = Singleton<Lang>::instance(context());
    const auto text = [lang](const char* id) {
        // Without a language the ids themselves serve as captions.
        return lang != nullptr ? lang->getString(id) : std::string(id);
    };
    // Export and delete depend on there being entries; closing is always offered.
    const bool any = journal != nullptr && !journal->entries().empty();
    configureButton(ButtonPosition::Left, any, text("journal_export"));
    configureButton(ButtonPosition::Center, true, text("journal_close"));
    configureButton(ButtonPosition::Right, any, text("journal_delete"));
}

void JournalPanelController::leftPressed() {
    exportJournal();
}

void JournalPanelController::centerPressed() {
    close();
}

void JournalPanelController::rightPressed() {
    // Checked here as well, so the question never opens over an empty journal, whatever state the
    // button is in.
    if (deleteQuestion == nullptr || journal == nullptr || journal->entries().empty()) return;
    const Lang* lang = Singleton<Lang>::instance(context());
    const auto text = [lang](const char* id) {
        return lang != nullptr ? lang->getString(id) : std::string(id);
    };
    if (deleteQuestion->infoPanelText != nullptr)
        deleteQuestion->infoPanelText->setText(text("journal_delete_question"));
    deleteQuestion->configureButton(ButtonPosition::Left, true, text("journal_cancel"));
    deleteQuestion->configureButton(ButtonPosition::Right, true, text("journal_delete_yes"));
    deleteQuestion->open();
}

void JournalPanelController::cancelDelete() {
    if (deleteQuestion != nullptr) deleteQuestion->close();
}

void JournalPanelController::confirmDelete() {
    // A second press finds the question closed and does nothing, so one answer deletes at most
    // once.
    if (!confirmingDelete()) return;
    deleteQuestion->close();
    // A missing journal counts as a failed deletion and gets the same message.
    const bool deleted = journal != nullptr && journal->deleteAll();
    if (messageBox != nullptr)
        messageBox->showShortMessageWithStringId(deleted ? "msg_journal_deleted" : "msg_journal_not_deleted");
    refresh();
}

void JournalPanelController::exportJournal() {
    if (journal == nullptr) return;
    System& system = context().host.system;
    // The outcome comes through a callback that holds `this`, so the controller must still exist
    // when it runs. messageBox is looked up then, not now.
    system.exportFile(
        exportFileName(system.localTime()), "text/csv", journal->exportCsv(), [this](ExportOutcome outcome) {
            // Sharing ends without a message; any outcome other than Shared or Saved is reported
            // as unavailable.
            if (messageBox == nullptr || outcome == ExportOutcome::Shared) return;
            messageBox->showShortMessageWithStringId(
                outcome == ExportOutcome::Saved ? "msg_journal_exported" : "msg_journal_export_unavailable");
        });
}

}  // namespace tobrel
