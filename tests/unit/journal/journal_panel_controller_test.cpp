// The journal page in the whole app: how it opens and closes, what it shows, its export and
// its deletion.

#include "journal/journal_panel_controller.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "journal/journal.hpp"
#include "journal/journal_csv.hpp"
#include "journal/local_date.hpp"
#include "support/sim_fixture.hpp"
#include "ui/settings_panel_controller.hpp"

namespace tobrel::test {
namespace {

// Each test starts from a launched app with a 15-minute plan and an empty journal. The tests press
// widgets by name, move the simulated clock and read the texts, bars and buttons that result;
// page() and journal() give the state that no widget shows.
class JournalPanelTest : public SimFixture {
protected:
    void SetUp() override {
        launch();
        plan15Minutes();
    }
    // InFrench launches a second time with its own options and calls this again, so that its new
    // app has the same plan.
    void plan15Minutes() {
        settings().setDuration(900);
        applySettings();
    }
    // Looked up at each call instead of being stored, so a test that launches again gets the new
    // app's page.
    JournalPanelController& page() { return component<JournalPanelController>(); }
    Journal& journal() { return *app().journal; }
    // ASSERT_TRUE ends only this helper, not the test that called it: a press that fails is
    // reported with the control's name, and the test's next lines still run.
    void press(const char* control) { ASSERT_TRUE(SimFixture::press(control)) << control; }
    std::string text(const char* label) { return widget<Label>(label).text(); }
    // A stopped session of `seconds` on the given wall clock.
    void practise(const char* start, double seconds) {
        // The clock is set before the start press, because an entry carries the time its session
        // began. The text must be one that parseLocalTime() accepts, as the result is dereferenced
        // unchecked. The seconds must stay under the plan's 900, or the session would complete
        // instead of being stopped.
        sim().host().system.setLocalTime(*parseLocalTime(start));
        press("startBttn");
        sim().advance(seconds);
        // The start button pauses a running session; the stop button then ends it.
        press("startBttn");
        press("stopBttn");
    }
};

TEST_F(JournalPanelTest, OpensFromItsButtonAndFromTheSettingsAndTakesTheInterfaceOver) {
    press("journalButton");
    EXPECT_TRUE(page().isOpen());
    EXPECT_TRUE(app().textPanelOpen());
    EXPECT_FALSE(widget<Button>("helpButton").interactable());
    EXPECT_FALSE(widget<Button>("journalButton").interactable());
    press("journalPanelCenterBttn");  // Close, the page's Escape
    EXPECT_FALSE(page().isOpen());
    EXPECT_FALSE(app().textPanelOpen());
    EXPECT_TRUE(widget<Button>("journalButton").interactable());

    press("settingsButton");
    sim().advance(1);
    press("settingsJournalButton");
    sim().advance(1);
    EXPECT_TRUE(page().isOpen());
    // Opening the page from the settings must close the settings panel, not lie on top of it.
    EXPECT_FALSE(app().settingsPanelCtrl->isOpen());
}

TEST_F(JournalPanelTest, AnEmptyJournalSaysSoAndOffersNeitherExportNorDeletion) {
    press("journalButton");
    EXPECT_TRUE(widget<Label>("journalEmptyText").shown());
    EXPECT_EQ(text("journalEmptyText"),
              "No sessions yet. Every session of a minute or more will be noted here.");
    // The left button exports and the right one deletes; without entries neither has anything to
    // work on.
    EXPECT_FALSE(widget<Button>("journalPanelLeftBttn").interactable());
    EXPECT_FALSE(widget<Button>("journalPanelRightBttn").interactable());
    EXPECT_FALSE(widget<Label>("journalSession0").shown());
    // No session, no average rhythm.
    EXPECT_EQ(text("journalTotalsText"), "In all: 0\u00a0sessions, 0\u00a0minutes.");
}

TEST_F(JournalPanelTest, ShowsTheWeekTheStreaksAndTheLastSessionsWithWordsForTheCharts) {
    practise("2026-01-05T07:00:00+01:00", 600);  // Monday
    practise("2026-01-06T21:00:00+01:00", 300);  // Tuesday
    practise("2026-01-07T08:00:00+01:00", 90);   // Wednesday, stopped early (no streak day)
    // Completed on Wednesday evening: the streak runs Wednesday only (Monday and Tuesday stopped).
    sim().host().system.setLocalTime(*parseLocalTime("2026-01-07T20:00:00+01:00"));
    press("startBttn");
    // One second past the 900 planned, so the session completes without the stop button and is
    // already in the journal, as 15 minutes, when the page opens.
    sim().advance(901);
    press("journalButton");
    EXPECT_EQ(text("journalStreakText"), "Current streak: 1\u00a0day. Longest streak: 1\u00a0day.");
    // 600 + 300 + 90 + 900 = 1890 seconds, or 31.5 minutes, shown as 32.
    EXPECT_EQ(text("journalTotalsText"),
              "In all: 4\u00a0sessions, 32\u00a0minutes. Average rhythm: 5.5\u00a0breaths per minute.");
    // Wednesday holds 90 + 900 = 990 seconds, 16.5 minutes, shown as 17. Days still to come are
    // named with 0.
    EXPECT_EQ(
        widget<Image>("journalWeekChart").accessibleName(),
        "Minutes per day this week: Monday 10, Tuesday 5, Wednesday 17, Thursday 0, Friday 0, Saturday 0, "
        "Sunday 0.");
    EXPECT_EQ(widget<Image>("journalWeeksChart").accessibleName(),
              "Minutes per week, from the oldest to this week: 0, 0, 0, 0, 0, 0, 0, 32.");
    // Bars up to the highest day.
    EXPECT_EQ(widget<Slider>("journalDayBar0").value(), 10.0f);
    // The scale ends at the highest day, Wednesday's 17 minutes, so Monday's bar fills 10/17 of
    // its length.
    EXPECT_EQ(widget<Slider>("journalDayBar0").maxValue(), 17.0f);
    EXPECT_EQ(widget<Slider>("journalDayBar2").value(), 17.0f);
    // The week bars end with the current week at index 7, the last of the eight.
    EXPECT_EQ(widget<Slider>("journalWeekBar7").value(), 32.0f);
    EXPECT_EQ(text("journalDayLabel6"), "Sun");
    // The newest first.
    EXPECT_EQ(text("journalSession0"),
              "Wed 7 Jan 2026 at 20:00: 15\u00a0minutes, Normal, 5.5 a minute, completed");
    // Index 3 is the oldest of the four sessions; the label after it has nothing to show and is
    // hidden.
    EXPECT_EQ(text("journalSession3"), "Mon 5 Jan 2026 at 07:00: 10\u00a0minutes, Normal, 5.5 a minute, stopped");
    EXPECT_FALSE(widget<Label>("journalSession4").shown());
    EXPECT_FALSE(widget<Label>("journalEmptyText").shown());
    // The charts take the breather's colour.
    EXPECT_EQ(widget<Image>("journalWeekChart").color(), widget<Image>("breatherImage").color());
}

TEST_F(JournalPanelTest, InFrench) {
    sim::SimOptions o = options();
    o.language = "French";
    // Launches again after SetUp has already done so, as the language is an option of the launch.
    launch(o);
    plan15Minutes();
    practise("2026-01-05T07:00:00+01:00", 600);
    press("journalButton");
    EXPECT_EQ(text("journalTitle"), "Journal de pratique");
    // The session was stopped at 600 of 900 seconds, so it makes no streak. French takes the
    // singular after 0, where English has the plural.
    EXPECT_EQ(text("journalStreakText"),
              "Série en cours\u00a0: 0\u00a0jour. Plus longue série\u00a0: 0\u00a0jour.");
    EXPECT_EQ(text("journalSession0"),
              "lun. 5 janv. 2026 à 07:00\u00a0: 10\u00a0minutes, Normal, 5,5 par minute, interrompue");
    EXPECT_EQ(text("journalPanelLeftBttnText"), "Exporter");
}

TEST_F(JournalPanelTest, AStoredLengthAsLongAsALineCanSayShowsItsMinutes) {
    JournalEntry e;
    e.start = *parseLocalTime("2026-01-05T08:00:00+01:00");
    e.plannedSeconds = 300;
    // The largest int is 2147483647 seconds, which is 35791394 minutes and 7 seconds. Rounding by
    // adding 30 seconds in an int would overflow here.
    e.actualSeconds = std::numeric_limits<int>::max();
    e.completed = true;
    e.startFrequency = e.endFrequency = 5.5f;
    // Written to the storage directly, after the launch and without telling the journal, so the
    // test depends on the page showing what the file holds when it opens.
    ASSERT_TRUE(sim().host().storage.replaceText(journal().path(), journalCsv({e})));
    press("journalButton");
    EXPECT_EQ(text("journalSession0"),
              "Mon 5 Jan 2026 at 08:00: 35791394\u00a0minutes, Normal, 5.5 a minute, completed");
}

TEST_F(JournalPanelTest, ExportHandsOverTheWholeJournalAsCsv) {
    practise("2026-01-05T07:00:00+01:00", 600);
    practise("2026-01-06T07:00:00+01:00", 120);
    press("journalButton");
    press("journalPanelLeftBttn");
    const auto& files = sim().host().system.exportedFiles();
    ASSERT_EQ(files.size(), 1u);
    // The date in the name is 6 January, here both the clock's day and that of the last session.
    EXPECT_EQ(files[0].name, "Tobrel-journal-2026-01-06.csv");
    EXPECT_EQ(files[0].mimeType, "text/csv");
    // Compared after parsing, so the exported text must read back to the same entries.
    EXPECT_EQ(parseJournal(files[0].content).entries, journal().entries());
    EXPECT_EQ(widget<Label>("messageText").text(), "Journal exported.");

    // From here an export reports that the device cannot do it, and the page must say so instead
    // of repeating the success message.
    sim().host().system.setExportOutcome(ExportOutcome::Unavailable);
    press("journalPanelLeftBttn");
    EXPECT_EQ(widget<Label>("messageText").text(), "Export is not available on this device.");
}

TEST_F(JournalPanelTest, DeletionAsksFirstAndCanBeCancelled) {
    practise("2026-01-05T07:00:00+01:00", 600);
    press("journalButton");
    press("journalPanelRightBttn");
    // The question is a dialog of its own over the page.
    EXPECT_TRUE(page().confirmingDelete());
    EXPECT_TRUE(page().isOpen());
    EXPECT_EQ(text("journalQuestionText"), "Delete the whole journal? This cannot be undone.");
    EXPECT_EQ(text("journalQuestionLeftBttnText"), "Cancel");
    EXPECT_EQ(text("journalQuestionRightBttnText"), "Delete");
    // Asking alone must not touch the entries.
    EXPECT_EQ(journal().entries().size(), 1u);

    press("journalQuestionLeftBttn");  // Cancel (Escape): back to the page, nothing deleted
    EXPECT_TRUE(page().isOpen());
    EXPECT_FALSE(page().confirmingDelete());
    EXPECT_TRUE(app().textPanelOpen());
    EXPECT_EQ(journal().entries().size(), 1u);

    press("journalPanelRightBttn");
    press("journalQuestionRightBttn");  // Delete
    EXPECT_FALSE(page().confirmingDelete());
    EXPECT_TRUE(page().isOpen());
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_TRUE(widget<Label>("journalEmptyText").shown());
    EXPECT_FALSE(widget<Button>("journalPanelRightBttn").interactable());
    EXPECT_EQ(widget<Label>("messageText").text(), "Journal deleted.");
    // Closing the page gives the interface back, the question included.
    press("journalPanelCenterBttn");
    EXPECT_FALSE(app().textPanelOpen());
    // A relaunch reads the journal from the storage again, so this catches a deletion that emptied
    // only the entries in memory.
    relaunch();
    EXPECT_TRUE(journal().entries().empty());
}

TEST_F(JournalPanelTest, ClosingThePageClosesItsQuestion) {
    practise("2026-01-05T07:00:00+01:00", 600);
    press("journalButton");
    press("journalPanelRightBttn");
    // Called directly while the question is still open. Page and question must both let go of the
    // interface, or textPanelOpen() would stay true.
    page().close();
    EXPECT_FALSE(page().confirmingDelete());
    EXPECT_FALSE(app().textPanelOpen());
    EXPECT_EQ(journal().entries().size(), 1u);
}

TEST_F(JournalPanelTest, AFailedDeletionKeepsTheJournalAndSaysSo) {
    practise("2026-01-05T07:00:00+01:00", 600);
    press("journalButton");
    // Set only after the session has been stored, so that the deletion is what fails. The entry
    // must then stay in memory too, to match the file that could not be emptied.
    sim().host().storage.setFailWrites(true);
    press("journalPanelRightBttn");
    press("journalQuestionRightBttn");
    EXPECT_EQ(journal().entries().size(), 1u);
    EXPECT_EQ(widget<Label>("messageText").text(), "The journal could not be deleted.");
}

}  // namespace
}  // namespace tobrel::test
