// The journal in the whole app: which sessions it keeps, and what it keeps of them.

#include "journal/journal.hpp"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal_csv.hpp"
#include "journal/local_date.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

class JournalTest : public SimFixture {
protected:
    void SetUp() override { launch(); }
    Journal& journal() { return *app().journal; }
    void setLocalTime(const char* text) { sim().host().system.setLocalTime(*parseLocalTime(text)); }
    void press(const char* control) { ASSERT_TRUE(SimFixture::press(control)) << control; }
    // Starts a session and runs it for `seconds`, then pauses it.
    void practise(double seconds) {
        press("startBttn");
        sim().advance(seconds);
        press("startBttn");
    }
};

TEST_F(JournalTest, WhichSessionsAreKept) {
    settings().setDuration(300);
    applySettings();
    setLocalTime("2026-01-05T09:00:00+01:00");
    practise(59.5);  // under a minute: forgotten
    press("stopBttn");
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_TRUE(log().contains("Journal: a session of 59 s is not kept (under a minute)"));

    practise(90);  // stopped after a minute and a half: kept, not completed
    press("stopBttn");
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_FALSE(journal().entries()[0].completed);
    EXPECT_EQ(journal().entries()[0].actualSeconds, 90);
    EXPECT_EQ(journal().entries()[0].plannedSeconds, 300);

    press("startBttn");
    sim().advance(301);  // completed: kept as it completes, once although stop follows
    ASSERT_EQ(journal().entries().size(), 2u);
    EXPECT_TRUE(journal().entries()[1].completed);
    EXPECT_EQ(journal().entries()[1].actualSeconds, 300);
    press("stopBttn");
    EXPECT_EQ(journal().entries().size(), 2u);
    EXPECT_EQ(sim().host().storage.appendCount(), 2);
}

TEST_F(JournalTest, ASessionLeftWithTheAppIsKeptAndItsLaterStateReplacesIt) {
    settings().setDuration(300);
    applySettings();
    press("startBttn");
    sim().advance(120);
    sim().setBackground(true);  // perhaps for ever (a closed tab)
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_FALSE(journal().entries()[0].completed);
    EXPECT_EQ(journal().entries()[0].actualSeconds, 120);

    sim().setBackground(false);
    press("startBttn");
    sim().advance(181);
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_TRUE(journal().entries()[0].completed);
    // So does the file, read afresh at the next launch.
    relaunch();
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_TRUE(journal().entries()[0].completed);
    EXPECT_EQ(journal().entries()[0].actualSeconds, 300);
}

TEST_F(JournalTest, ASessionRunningWhenTheAppEndsIsKept) {
    press("startBttn");
    sim().advance(75);
    sim().quit();
    launch();
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_EQ(journal().entries()[0].actualSeconds, 75);
    EXPECT_FALSE(journal().entries()[0].completed);
}

TEST_F(JournalTest, AnEntryHoldsTheSessionsRhythmFromItsStartToItsEnd) {
    setLocalTime("2026-03-28T23:59:30+01:00");
    sim().tap("normalModeButton");
    sim().tap("targetModeButton");
    settings().setDuration(120);
    settings().setSteadyDuration(30);
    settings().setFrequency(6.0f);
    settings().setTargetFrequency(4.0f);
    settings().setRatioSliderPosition(6);  // exhale 40 %
    applySettings();
    press("startBttn");
    sim().advance(151);
    ASSERT_EQ(journal().entries().size(), 1u);
    const JournalEntry& e = journal().entries()[0];
    EXPECT_EQ(formatLocalTime(e.start), "2026-03-28T23:59:30+01:00");
    EXPECT_EQ(e.mode, Mode::Target);
    EXPECT_EQ(e.plannedSeconds, 150);
    EXPECT_FLOAT_EQ(e.startFrequency, 6.0f);
    EXPECT_FLOAT_EQ(e.endFrequency, 4.0f);
    EXPECT_FLOAT_EQ(e.inhale, 9.0f);
    EXPECT_FLOAT_EQ(e.exhale, 6.0f);
    EXPECT_FLOAT_EQ(e.ratio, 1.5f);
    EXPECT_EQ(e.soundSet, "soundset_tone");
    // It began on the 28th and counts there, though it ended on the 29th.
    EXPECT_EQ(journal().stats().currentStreak, 1);
    EXPECT_EQ(journal().stats().week[5], 3);
}

TEST_F(JournalTest, AdvancedSessionsKeepTheirPhasesAndAMutedOneNoSoundSet) {
    sim().tap("normalModeButton");
    sim().tap("advancedModeButton");
    settings().setInhDuration(4.0f);
    settings().setExhDuration(6.0f);
    settings().setPlaySounds(false);
    applySettings();
    practise(61);
    press("stopBttn");
    ASSERT_EQ(journal().entries().size(), 1u);
    const JournalEntry& e = journal().entries()[0];
    EXPECT_FLOAT_EQ(e.startFrequency, 6.0f);
    EXPECT_FLOAT_EQ(e.inhale, 4.0f);
    EXPECT_FLOAT_EQ(e.exhale, 6.0f);
    EXPECT_EQ(e.soundSet, "");
}

// A settings file may plan a Target session of two whole int ranges: its line must still read back.
TEST_F(JournalTest, AnEnormousPlanIsKeptAtTheLargestWholeNumber) {
    sim().tap("normalModeButton");
    sim().tap("targetModeButton");
    settings().setDuration(std::numeric_limits<int>::max());
    settings().setSteadyDuration(std::numeric_limits<int>::max());
    applySettings();
    practise(61);
    press("stopBttn");
    relaunch();
    ASSERT_EQ(journal().entries().size(), 1u);
    EXPECT_EQ(journal().entries()[0].plannedSeconds, std::numeric_limits<int>::max());
    EXPECT_EQ(journal().entries()[0].actualSeconds, 61);
}

// Another tab of the app stores the journal: the folder's file holds its text, as the web host
// leaves it, and the core is told.
class JournalOfTwoTabsTest : public JournalTest {
protected:
    void storedElsewhere(const std::vector<JournalEntry>& theirs,
                         const std::optional<std::string>& replaced) {
        const std::string text = journalCsv(theirs);
        Storage& storage = sim().host().storage;
        ASSERT_TRUE(storage.replaceText(journal().path(), text));
        ASSERT_TRUE(storage.onStoredElsewhere);
        storage.onStoredElsewhere({journal().path(), text, replaced});
    }
    JournalEntry kept(const char* start) {
        setLocalTime(start);
        practise(61);
        press("stopBttn");
        return journal().entries().back();
    }
    std::vector<JournalEntry> inFile() {
        return parseJournal(*sim().host().storage.readText(journal().path(), 1 << 20)).entries;
    }
};

TEST_F(JournalOfTwoTabsTest, TheOtherTabsSessionsShow) {
    const JournalEntry a = kept("2026-01-05T09:00:00+01:00");
    JournalEntry b = a;
    b.start = *parseLocalTime("2026-01-05T12:00:00+01:00");
    press("journalButton");
    storedElsewhere({a, b}, journalCsv({a}));
    EXPECT_EQ(journal().entries(), (std::vector{a, b}));
    EXPECT_EQ(widget<Label>("journalTotalsText").text(),
              "In all: 2\u00a0sessions, 2\u00a0minutes. Average rhythm: 5.5\u00a0breaths per minute.");
}

TEST_F(JournalOfTwoTabsTest, ASessionKeptInBothTabsAtOnceStaysInBoth) {
    const JournalEntry a = kept("2026-01-05T09:00:00+01:00");
    const JournalEntry mine = kept("2026-01-05T18:00:00+01:00");
    JournalEntry theirs = a;
    theirs.start = *parseLocalTime("2026-01-05T17:59:00+01:00");
    // The other tab kept its session knowing only the first one.
    storedElsewhere({a, theirs}, journalCsv({a}));
    EXPECT_EQ(journal().entries(), (std::vector{a, theirs, mine}));
    EXPECT_EQ(inFile(), (std::vector{a, theirs, mine}));
}

TEST_F(JournalOfTwoTabsTest, WhatTheOtherTabDeletedStaysDeleted) {
    kept("2026-01-05T09:00:00+01:00");
    storedElsewhere({}, journalCsv(journal().entries()));
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_TRUE(inFile().empty());
    // Without word of what the other tab replaced, its journal is taken as it is.
    kept("2026-01-06T09:00:00+01:00");
    storedElsewhere({}, std::nullopt);
    EXPECT_TRUE(journal().entries().empty());
}

TEST_F(JournalOfTwoTabsTest, ASessionResumedAfterTheOtherTabKeptOneStaysOneEntry) {
    setLocalTime("2026-01-05T09:00:00+01:00");
    practise(61);
    sim().setBackground(true);  // kept as it was left, paused
    ASSERT_EQ(journal().entries().size(), 1u);
    const JournalEntry left = journal().entries()[0];
    JournalEntry theirs = left;
    theirs.start = *parseLocalTime("2026-01-05T09:05:00+01:00");
    // Meanwhile the other tab keeps a session of its own after this one's.
    storedElsewhere({left, theirs}, journalCsv({left}));
    sim().setBackground(false);
    press("startBttn");
    sim().advance(30);
    press("startBttn");
    press("stopBttn");
    // The resumed session's later state takes the place of the one left, as reading the file gives.
    ASSERT_EQ(journal().entries().size(), 2u);
    EXPECT_EQ(journal().entries()[0].start, left.start);
    EXPECT_EQ(journal().entries()[0].actualSeconds, 91);
    EXPECT_EQ(journal().entries()[1], theirs);
    EXPECT_EQ(journal().entries(), inFile());
}

TEST_F(JournalTest, DeletingEmptiesTheJournalForGood) {
    practise(61);
    press("stopBttn");
    ASSERT_EQ(journal().entries().size(), 1u);
    ASSERT_TRUE(journal().deleteAll());
    EXPECT_TRUE(journal().entries().empty());
    relaunch();
    EXPECT_TRUE(journal().entries().empty());
    EXPECT_EQ(journal().exportCsv(), journalHeaderLine(journalColumns()));
}

}  // namespace
}  // namespace tobrel::test
