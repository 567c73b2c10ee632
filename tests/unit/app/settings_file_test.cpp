/*
 * Tests that pin down how a settings record becomes XML text and comes back, and how that text is
 * loaded from and saved to a folder. Text-only tests go through toXml and fromXml; the others put
 * a file in a temporary folder, call load, save, refresh or takeStored, and then look at the
 * record, the file and the log. What a record should hold is written as a map of changed
 * properties, with defaults assumed for the rest. A refused value costs one property, malformed
 * text costs the whole read, and load alone brings values into range and moves a bad file aside.
 */
#include "app/settings_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/settings_properties.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

namespace tobrel {
namespace {

// Passed wherever a record is built or a file read; it becomes the default VersionNumber. Tests
// that store another version text can therefore tell a value read from the file from the fallback.
constexpr const char* VERSION = "Tobrel 3.2";

using Changes = std::map<std::string, SettingValue>;

// A settings document around `body`, in the form the application writes.
std::string document(const std::string& body) {
    // The body goes in unescaped, so callers can also pass malformed values or nested elements.
    // The header has to stay the same as the one spelled out in the defaults test.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<UserSettings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n" +
           body + "</UserSettings>\n";
}

// Every property of `actual` is the default, or the value given for it in `changes`.
void expectRecord(const UserSettings& actual, const Changes& changes) {
    // The comparison walks the property table rather than the map, so a property that changed
    // without being listed fails too. A misspelled key in the map does not help its caller: the
    // property it meant is then compared with its default.
    const UserSettings defaults(VERSION);
    for (const SettingProperty& p : settingProperties()) {
        const auto changed = changes.find(p.name);
        const SettingValue expected = changed != changes.end() ? changed->second : p.get(defaults);
        // EXPECT rather than ASSERT lets one run report each property that differs, by name.
        EXPECT_EQ(p.get(actual), expected) << p.name;
    }
}

// A value other than its default for every property, each at an edge of what its setter takes.
Changes everyPropertyChanged() {
    // Some of these are chosen for the number writer: the next float above 5.5 (the default
    // Frequency), 1/3, which has no exact binary form, and the largest and smallest positive
    // floats. RatioSliderPosition 16 is the last position accepted, as 17 is refused further down.
    // The version text mixes markup characters, quotes and non-ASCII letters. A new property needs
    // an entry here, or the size check in the save-and-load test fails.
    return {
        {"Duration", 1260},
        {"SteadyDuration", 3540},
        {"Frequency", std::nextafter(5.5f, 6.0f)},
        {"TargetFrequency", 1.0f / 3.0f},
        {"InhDuration", 0.1f},
        {"ExhDuration", 59.9f},
        {"InhPauseDuration", std::numeric_limits<float>::max()},
        {"ExhPauseDuration", std::numeric_limits<float>::denorm_min()},
        {"mode", std::string("Yoga")},
        {"RatioSliderPosition", 16},
        {"PlaySounds", false},
        {"DisplayBreather", false},
        {"CurrentAudioSet", 3},
        {"BreatherColor", -1},
        {"BackgroundColor", std::numeric_limits<int>::max()},
        {"VersionNumber", std::string("Tobrel 3.1 <beta> & \"é\" ☺")},
        {"RunCounter", std::numeric_limits<int>::min()},
        {"PleaseReviewDisplayed", true},
        {"ReviewLater", true},
        {"FirstTargetMode", false},
        {"FirstAdvancedtMode", false},
        {"FirstNightDisplay", false},
        {"PlayEndSessionSound", false},
        {"DisplayBreatherLimits", false},
        {"SessionUIDisplay", std::string("SphereTimer")},
        {"IPhoneHapticType", std::string("Failure")},
        {"VibrateGeneral", false},
        {"VibrateEndSession", false},
        {"VibrateEndPhase", false},
        {"VibrateDurationEndSession", 0},
        {"VibrateDurationEndInhale", 45},
        {"VibrateDurationEndExhale", -200},
        {"NightDisplay", true},
        {"ShowPhaseWord", true},
        {"GuideWithScreenOff", true},
    };
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder, an
// empty log and a SettingsFile that has read nothing yet.
class SettingsFileTest : public ::testing::Test {
protected:
    // Reads whatever stands at path at that moment. Tests call it again after changing the file,
    // and a bad file is moved aside as a side effect.
    UserSettings load() { return file.load(VERSION); }
    // Keeps the order in which the lines were logged, so tests can index the result as well as
    // count it.
    std::vector<std::string> linesAt(sim::LogLine::Level level) const {
        std::vector<std::string> out;
        for (const auto& l : log.lines()) {
            if (l.level == level) out.push_back(l.text);
        }
        return out;
    }
    std::string fileText() const { return storage.readText(path, 1u << 20).value_or("<no file>"); }

    // The order of these members matters, since members are initialized as declared: storage needs
    // the path of data, path needs storage, and file needs all three before it. Destruction runs
    // the other way, so the folder outlives its users.
    sim::TempFolder data;
    sim::SimStorage storage{data.path()};
    sim::SimLog log;
    const std::string path = storage.join(storage.dataFolder(), "UserSettings.xml");
    SettingsFile file{storage, log, path};
};

// The text is compared whole, so the order of properties, the indentation, lower-case booleans and
// whole floats without a fraction (6, not 6.0) are all part of the format. Adding a property or
// changing a default means changing this text too.
TEST_F(SettingsFileTest, TheDefaultsFileHasEveryPropertyInOrderInItsTextForm) {
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<UserSettings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <Duration>300</Duration>\n"
        "  <SteadyDuration>60</SteadyDuration>\n"
        "  <Frequency>5.5</Frequency>\n"
        "  <TargetFrequency>6</TargetFrequency>\n"
        "  <InhDuration>5</InhDuration>\n"
        "  <ExhDuration>5</ExhDuration>\n"
        "  <InhPauseDuration>3</InhPauseDuration>\n"
        "  <ExhPauseDuration>3</ExhPauseDuration>\n"
        "  <mode>Normal</mode>\n"
        "  <RatioSliderPosition>8</RatioSliderPosition>\n"
        "  <PlaySounds>true</PlaySounds>\n"
        "  <DisplayBreather>true</DisplayBreather>\n"
        "  <CurrentAudioSet>0</CurrentAudioSet>\n"
        "  <BreatherColor>4</BreatherColor>\n"
        "  <BackgroundColor>6</BackgroundColor>\n"
        "  <VersionNumber>Tobrel 3.2</VersionNumber>\n"
        "  <RunCounter>0</RunCounter>\n"
        "  <PleaseReviewDisplayed>false</PleaseReviewDisplayed>\n"
        "  <ReviewLater>false</ReviewLater>\n"
        "  <FirstTargetMode>true</FirstTargetMode>\n"
        "  <FirstAdvancedtMode>true</FirstAdvancedtMode>\n"
        "  <FirstNightDisplay>true</FirstNightDisplay>\n"
        "  <PlayEndSessionSound>true</PlayEndSessionSound>\n"
        "  <DisplayBreatherLimits>true</DisplayBreatherLimits>\n"
        "  <SessionUIDisplay>Sphere</SessionUIDisplay>\n"
        "  <IPhoneHapticType>None</IPhoneHapticType>\n"
        "  <VibrateGeneral>true</VibrateGeneral>\n"
        "  <VibrateEndSession>true</VibrateEndSession>\n"
        "  <VibrateEndPhase>true</VibrateEndPhase>\n"
        "  <VibrateDurationEndSession>300</VibrateDurationEndSession>\n"
        "  <VibrateDurationEndInhale>100</VibrateDurationEndInhale>\n"
        "  <VibrateDurationEndExhale>200</VibrateDurationEndExhale>\n"
        "  <NightDisplay>false</NightDisplay>\n"
        "  <ShowPhaseWord>false</ShowPhaseWord>\n"
        "  <GuideWithScreenOff>false</GuideWithScreenOff>\n"
        "</UserSettings>\n";
    EXPECT_EQ(SettingsFile::toXml(UserSettings(VERSION)), expected);
}

TEST_F(SettingsFileTest, TextFormsOfNumbersAndTexts) {
    UserSettings s(VERSION);
    // 4.75 and 0.25 are exact in binary, but 5.1 is not: the nearest float is slightly off, and
    // the writer must still give 5.1 rather than a long run of digits. In the version text the
    // angle brackets and the ampersand are escaped, while quotes stay bare because they need no
    // escape inside element text.
    s.setFrequency(4.75f);
    s.setInhPauseDuration(0.25f);
    s.setExhDuration(5.1f);
    s.setBreatherColor(-1);
    s.setVersionNumber("a<b&c>\"d\"");
    const std::string xml = SettingsFile::toXml(s);
    for (const char* element : {"<Frequency>4.75</Frequency>", "<InhPauseDuration>0.25</InhPauseDuration>",
                                "<ExhDuration>5.1</ExhDuration>", "<BreatherColor>-1</BreatherColor>",
                                "<VersionNumber>a&lt;b&amp;c&gt;\"d\"</VersionNumber>"}) {
        EXPECT_NE(xml.find(element), std::string::npos) << element << " in\n" << xml;
    }
}

// The strongest single check of the file: every property away from its default, saved and
// read back. Floats that stress the shortest form keep their exact 32-bit values. (A launch
// then brings the values beyond the controls' limits into range: see the clamping test.)
TEST_F(SettingsFileTest, EveryPropertySurvivesASaveAndALoad) {
    const Changes changes = everyPropertyChanged();
    // Map keys are unique and each must name a known property (checked in the loop), so equal
    // sizes mean that no property has been left out.
    ASSERT_EQ(changes.size(), settingProperties().size()) << "every property needs a changed value";
    UserSettings record(VERSION);
    const UserSettings defaults(VERSION);
    for (const auto& [name, value] : changes) {
        const SettingProperty* p = findSettingProperty(name);
        ASSERT_NE(p, nullptr) << name;
        // set answers false when the value is refused. Without this check the record would quietly
        // keep its default and the test would prove less than it says.
        ASSERT_TRUE(p->set(record, value)) << name;
        // A value equal to its default would come back right even if the property were missing
        // from the file.
        ASSERT_NE(p->get(record), p->get(defaults)) << name << " must differ from its default";
    }
    ASSERT_TRUE(file.save(record));
    std::string failure;
    // Uses fromXml on the stored text and not load, because load would bring extremes such as the
    // largest float for InhPauseDuration into range and hide whether the text kept them exactly.
    const auto back = SettingsFile::fromXml(fileText(), VERSION, &failure);
    ASSERT_TRUE(back.has_value()) << failure;
    expectRecord(*back, changes);
    EXPECT_TRUE(log.lines().empty());
}

// The check for unsaved changes runs every frame on the records' values: a change of any
// property, by however little, is seen, and the value put back is none.
TEST_F(SettingsFileTest, AChangeOfAnyPropertyIsUnsavedUntilSavedOrPutBack) {
    UserSettings saved = load();
    // There is no file yet, so this save writes the defaults and sets the values that later
    // comparisons are made against.
    ASSERT_TRUE(file.save(saved));
    EXPECT_FALSE(file.hasUnsavedChanges(saved));
    for (const auto& [name, value] : everyPropertyChanged()) {
        const SettingProperty* p = findSettingProperty(name);
        ASSERT_NE(p, nullptr) << name;
        // A new copy each time, so that exactly one property differs when hasUnsavedChanges is
        // asked.
        UserSettings record = saved;
        ASSERT_TRUE(p->set(record, value)) << name;
        EXPECT_TRUE(file.hasUnsavedChanges(record)) << name;
        ASSERT_TRUE(p->set(record, p->get(saved))) << name;
        EXPECT_FALSE(file.hasUnsavedChanges(record)) << name;
    }
    UserSettings changed = saved;
    // Floats between 4 and 8 are about 0.00000048 apart, so this turns 5.5 into roughly 5.4999995.
    // A comparison with a tolerance would miss it.
    changed.setFrequency(std::nextafter(saved.Frequency(), 0.0f));
    EXPECT_TRUE(file.hasUnsavedChanges(changed)) << "a float one step below";
    ASSERT_TRUE(file.save(changed));
    EXPECT_FALSE(file.hasUnsavedChanges(changed));
    // The comparison follows the last save. The record that counted as saved a moment ago now
    // differs from the file by that one float step.
    EXPECT_TRUE(file.hasUnsavedChanges(saved)) << "the file now holds the other value";
}

TEST_F(SettingsFileTest, VersionTextsKeepTheirWhiteSpace) {
    // Carriage returns and other control characters too: the reader would turn a bare one
    // into a line feed, so the writer escapes them.
    for (const std::string version :
         {" ", "", "  padded  ", "two\nlines", "cr\rinside", "\r\n", "end\r", "\t\x01\x1f", "<&>\"'"}) {
        UserSettings record(VERSION);
        record.setVersionNumber(version);
        // Straight from text to text without storage, so a difference can come only from the
        // writer's escaping or the reader's handling of white space. XML 1.0 has no place for
        // characters such as \x01, so the writer's form for them has to be one this reader takes
        // back.
        const auto back = SettingsFile::fromXml(SettingsFile::toXml(record), VERSION);
        ASSERT_TRUE(back.has_value()) << "[" << version << "]";
        EXPECT_EQ(back->VersionNumber(), version);
    }
}

// No XML text can hold a NUL: a version text with one could not come back from the file, so
// the record keeps the text it had.
TEST_F(SettingsFileTest, AVersionTextWithANulIsRefused) {
    UserSettings record(VERSION);
    // The explicit length of 9 counts the six letters, the NUL, the space and the digit. Without
    // it the constructor would stop at the NUL and pass plain "Tobrel", a text with nothing to
    // refuse. The space also keeps the digit from joining the escape as an octal number.
    record.setVersionNumber(std::string("Tobrel\0 4", 9));
    EXPECT_EQ(record.VersionNumber(), VERSION);
}

// Each value is written by its name and read back from it; a mix-up of two names in either
// direction shows here.
TEST_F(SettingsFileTest, EnumerationsGoByName) {
    // Writing and reading are each checked against the literal name. A plain round trip would
    // still pass if two names were swapped in both directions, because the two swaps would cancel
    // out.
    auto check = [](const char* element, const char* name, auto set, auto get, auto value) {
        UserSettings record(VERSION);
        set(record, value);
        const std::string text = std::string("<") + element + ">" + name + "</" + element + ">";
        EXPECT_NE(SettingsFile::toXml(record).find(text), std::string::npos) << text;
        const auto loaded = SettingsFile::fromXml(document(text), VERSION);
        // ASSERT leaves only this lambda, so the remaining names are still checked after one
        // fails.
        ASSERT_TRUE(loaded.has_value()) << text;
        EXPECT_EQ(get(*loaded), value) << text;
    };
    const auto setMode = [](UserSettings& s, Mode m) { s.setMode(m); };
    const auto getMode = [](const UserSettings& s) { return s.mode(); };
    // The names are part of the file format: renaming an enumerator in the code must not change
    // the text here, or files already saved would be refused as holding an unknown mode.
    for (const auto& [value, name] : std::vector<std::pair<Mode, const char*>>{{Mode::Normal, "Normal"},
                                                                               {Mode::Advanced, "Advanced"},
                                                                               {Mode::Target, "Target"},
                                                                               {Mode::Yoga, "Yoga"}}) {
        check("mode", name, setMode, getMode, value);
    }
    const auto setUi = [](UserSettings& s, SessionUIBehavior b) { s.setSessionUIDisplay(b); };
    const auto getUi = [](const UserSettings& s) { return s.SessionUIDisplay(); };
    for (const auto& [value, name] : std::vector<std::pair<SessionUIBehavior, const char*>>{
             {SessionUIBehavior::Sphere, "Sphere"},
             {SessionUIBehavior::SphereTimer, "SphereTimer"},
             {SessionUIBehavior::All, "All"}}) {
        check("SessionUIDisplay", name, setUi, getUi, value);
    }
    const auto setHaptic = [](UserSettings& s, HapticType t) { s.setIPhoneHapticType(t); };
    const auto getHaptic = [](const UserSettings& s) { return s.IPhoneHapticType(); };
    // A name has to match exactly, including its case; the damaged-file test shows that "none" in
    // place of "None" abandons the whole read.
    for (const auto& [value, name] :
         std::vector<std::pair<HapticType, const char*>>{{HapticType::SelectionChange, "SelectionChange"},
                                                         {HapticType::ImpactLight, "ImpactLight"},
                                                         {HapticType::ImpactMedium, "ImpactMedium"},
                                                         {HapticType::ImpactHeavy, "ImpactHeavy"},
                                                         {HapticType::Success, "Success"},
                                                         {HapticType::Warning, "Warning"},
                                                         {HapticType::Failure, "Failure"},
                                                         {HapticType::None, "None"}}) {
        check("IPhoneHapticType", name, setHaptic, getHaptic, value);
    }
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsWithoutComplaint) {
    EXPECT_FALSE(file.exists());
    expectRecord(load(), {});
    // Only warnings and errors are ruled out; an informational line about the missing file would
    // be allowed.
    EXPECT_TRUE(linesAt(sim::LogLine::Level::Warning).empty());
    EXPECT_TRUE(linesAt(sim::LogLine::Level::Error).empty());
    UserSettings defaults(VERSION);
    EXPECT_TRUE(file.save(defaults));
    EXPECT_TRUE(file.exists());
}

// The form an earlier version wrote: a byte order mark, CR LF line breaks, the schema
// namespaces on the root, and only the properties it knew.
TEST_F(SettingsFileTest, AFileOfAnEarlierVersionLoadsWhatItHasAndDefaultsTheRest) {
    // Written through the folder and not through SettingsFile, so the bytes are exactly these. The
    // text also ends right after the closing tag, without a line break.
    data.write("UserSettings.xml",
               "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
               "<UserSettings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
               "  <Duration>600</Duration>\r\n"
               "  <Frequency>4.75</Frequency>\r\n"
               "  <mode>Target</mode>\r\n"
               "  <PlaySounds>false</PlaySounds>\r\n"
               "  <VersionNumber>Tobrel 3.1</VersionNumber>\r\n"
               "  <IPhoneHapticType>ImpactHeavy</IPhoneHapticType>\r\n"
               "</UserSettings>");
    // VersionNumber shows which side wins: load is given "Tobrel 3.2" as its default, but the file
    // says "Tobrel 3.1", and that is what the record holds. Duration 600 is within range, so load
    // leaves it alone and logs nothing.
    expectRecord(load(), {{"Duration", 600},
                          {"Frequency", 4.75f},
                          {"mode", std::string("Target")},
                          {"PlaySounds", false},
                          {"VersionNumber", std::string("Tobrel 3.1")},
                          {"IPhoneHapticType", std::string("ImpactHeavy")}});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsFileTest, UnknownElementsAreSkippedAndDroppedAtTheNextSave) {
    // The retired group has to be skipped as a whole, with its inner element and its loose text.
    // The prefixed Frequency has a known local name in a foreign namespace; if it were taken for
    // the real one, "not ours" would fail as a number and abandon the read.
    data.write("UserSettings.xml",
               "<UserSettings>"
               "<Duration>600</Duration>"
               "<RetiredSetting>1</RetiredSetting>"
               "<RetiredGroup><Inner>x</Inner>loose text</RetiredGroup>"
               "<other:Frequency xmlns:other=\"urn:other\">not ours</other:Frequency>"
               "<NightDisplay>true</NightDisplay>"
               "</UserSettings>");
    UserSettings record = load();
    expectRecord(record, {{"Duration", 600}, {"NightDisplay", true}});
    EXPECT_TRUE(log.lines().empty());
    // Saving writes from the record, which has no place for unknown elements, so reading them does
    // no harm but they do not outlive the save.
    ASSERT_TRUE(file.save(record));
    EXPECT_EQ(fileText().find("Retired"), std::string::npos);
    EXPECT_EQ(fileText().find("other"), std::string::npos);
}

// A value that its setter refuses keeps that property's default; the rest of the file still
// counts, before and after it, and nothing is reported.
TEST_F(SettingsFileTest, ValuesRefusedBySettersKeepTheirDefaultAndTheReadGoesOn) {
    // All of these are well-formed numbers that only the setter turns down, unlike text that is no
    // number at all, which abandons the read. Zero is refused for durations and frequencies, and
    // "-0" counts as zero. For the slider, 17 and -1 lie just outside the accepted 0 to 16.
    const char* refused[] = {
        "<Duration>0</Duration>",
        "<Duration>-60</Duration>",
        "<SteadyDuration>0</SteadyDuration>",
        "<Frequency>0</Frequency>",
        "<Frequency>-1</Frequency>",
        "<TargetFrequency>0</TargetFrequency>",
        "<InhDuration>0</InhDuration>",
        "<ExhDuration>-0.5</ExhDuration>",
        "<InhPauseDuration>0</InhPauseDuration>",
        "<ExhPauseDuration>-0</ExhPauseDuration>",
        "<RatioSliderPosition>17</RatioSliderPosition>",
        "<RatioSliderPosition>-1</RatioSliderPosition>",
        "<CurrentAudioSet>-1</CurrentAudioSet>",
    };
    for (const char* element : refused) {
        // RunCounter stands before the refused element and NightDisplay after it. Finding both in
        // the record shows that the refusal neither undid what was read nor stopped the reading.
        const auto loaded =
            SettingsFile::fromXml(document(std::string("  <RunCounter>7</RunCounter>\n  ") + element +
                                           "\n  <NightDisplay>true</NightDisplay>\n"),
                                  VERSION);
        ASSERT_TRUE(loaded.has_value()) << element;
        SCOPED_TRACE(element);
        expectRecord(*loaded, {{"RunCounter", 7}, {"NightDisplay", true}});
    }
}

// Duration 7200 is above the 3540 that load would bring it down to, yet fromXml returns it as it
// stands. Limiting belongs to load alone; doing it in the setters or in fromXml would break this
// test and the exact round trip.
TEST_F(SettingsFileTest, SettersDoNotClampToTheStepLimits) {
    const auto loaded = SettingsFile::fromXml(
        document(
            "<Frequency>20</Frequency><Duration>7200</Duration><RatioSliderPosition>0</RatioSliderPosition>"),
        VERSION);
    ASSERT_TRUE(loaded.has_value());
    expectRecord(*loaded, {{"Frequency", 20.0f}, {"Duration", 7200}, {"RatioSliderPosition", 0}});
}

// Any of these abandons the whole read: the record is exactly the defaults (the Duration of
// 600 that comes first in most of them does not survive), and the log says why.
TEST_F(SettingsFileTest, ADamagedOrForeignFileGivesExactlyTheDefaultsAndAWarning) {
    // Two valid changes that come before the bad part in most cases. If a reader filled the record
    // as it went and then returned it, they would show up in the comparison with the defaults.
    const std::string good = "<Duration>600</Duration><NightDisplay>true</NightDisplay>";
    const std::string saved = SettingsFile::toXml([] {
        UserSettings s(VERSION);
        s.setDuration(600);
        return s;
    }());
    // The first cases are damage to the document, then come foreign or misplaced roots, then
    // single values of the wrong form. The garbage text gives its length, 8, because it contains
    // NUL bytes. 2147483648 is one more than a 32-bit int holds, and 1e39 lies beyond the largest
    // float, about 3.4e38.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"white space only", " \r\n\t\n"},
        {"binary garbage", std::string("\x00\x01\x7F\xFF\xFE<\x80\x00", 8) + "UserSettings"},
        {"cut in the middle", saved.substr(0, saved.size() / 2)},
        {"no root element", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- nothing -->"},
        {"other root", "<Settings>" + good + "</Settings>"},
        {"root in a namespace", "<UserSettings xmlns=\"urn:example:settings\">" + good + "</UserSettings>"},
        {"prefixed root", "<s:UserSettings xmlns:s=\"urn:example:settings\">" + good + "</s:UserSettings>"},
        {"two roots", "<UserSettings>" + good + "</UserSettings><UserSettings/>"},
        {"text after the root", "<UserSettings>" + good + "</UserSettings>trailing"},
        {"text before the root", "garbage<UserSettings>" + good + "</UserSettings>"},
        {"int in words", document(good + "<SteadyDuration>sixty</SteadyDuration>")},
        {"int with a fraction", document(good + "<SteadyDuration>60.5</SteadyDuration>")},
        {"int out of range", document(good + "<RunCounter>2147483648</RunCounter>")},
        {"empty int", document(good + "<RunCounter></RunCounter>")},
        {"float in letters", document(good + "<Frequency>abc</Frequency>")},
        {"float with a comma", document(good + "<Frequency>5,5</Frequency>")},
        {"float NaN", document(good + "<Frequency>NaN</Frequency>")},
        {"float INF", document(good + "<TargetFrequency>INF</TargetFrequency>")},
        {"float -INF", document(good + "<InhDuration>-INF</InhDuration>")},
        {"float out of range", document(good + "<ExhDuration>1e39</ExhDuration>")},
        {"bool as a word", document(good + "<PlaySounds>yes</PlaySounds>")},
        {"unknown mode", document(good + "<mode>Turbo</mode>")},
        {"mode by number", document(good + "<mode>2</mode>")},
        {"haptic name in lower case", document(good + "<IPhoneHapticType>none</IPhoneHapticType>")},
        {"value holding elements", document(good + "<BreatherColor><i>3</i></BreatherColor>")},
    };
    for (const auto& [what, text] : cases) {
        // Drops the lines left from the case before, so that the count below belongs to this case
        // alone.
        log.takeNew();
        // The file has to be put in place for each case, since the load before it moved the
        // damaged one aside.
        ASSERT_TRUE(storage.replaceText(path, text));
        SCOPED_TRACE(what);
        expectRecord(load(), {});
        EXPECT_TRUE(file.damaged());
        std::vector<sim::LogLine> warnings;
        for (const auto& line : log.takeNew())
            if (line.level != sim::LogLine::Level::Info) warnings.push_back(line);
        // ASSERT and not EXPECT, because the next lines use the first element. One bad file must
        // give one line, however many things are wrong with it.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].level, sim::LogLine::Level::Warning);
        // A search from the end that may only match at position 0 is a test for the beginning of
        // the text.
        EXPECT_EQ(warnings[0].text.rfind("AppControl : ", 0), 0u) << warnings[0].text;
    }
}

// Wherever a write is cut off, what is left reads as damaged, never as a partial record.
TEST_F(SettingsFileTest, EveryCutOffCopyOfAFileIsRefusedWhole) {
    UserSettings record(VERSION);
    record.setDuration(600);
    record.NightDisplay = true;
    const std::string xml = SettingsFile::toXml(record);
    const std::string closing = "</UserSettings>";
    // The offset just past the closing tag. The line break that follows the tag in the written
    // text is left out of the count, because a copy lacking only that break is still a whole
    // document.
    const std::size_t complete = xml.rfind(closing) + closing.size();
    // Runs from the empty text to the one that lacks just the final ">" of the closing tag. Values
    // near the end are covered too: a cut after the last property still leaves the root open.
    for (std::size_t n = 0; n < complete; ++n) {
        ASSERT_FALSE(SettingsFile::fromXml(xml.substr(0, n), VERSION).has_value())
            << "cut after " << n << " bytes";
    }
    // The counterpart of the loop: one byte more and the same text is accepted, so the refusals
    // come from the cut and not from the content.
    const auto whole = SettingsFile::fromXml(xml.substr(0, complete), VERSION);
    ASSERT_TRUE(whole.has_value());
    expectRecord(*whole, {{"Duration", 600}, {"NightDisplay", true}});
}

TEST_F(SettingsFileTest, AFileOfUpTo64KiBIsReadAndALargerOneIsNot) {
    // The padding sits in an XML comment, so the file can grow to any size while its settings stay
    // the same.
    const std::string body = "<UserSettings><Duration>600</Duration><!--";
    const std::string end = "--></UserSettings>";
    const std::size_t limit = 64 * 1024;
    // The text before the filler is 42 bytes long and the text after it 18, which leaves 65,476
    // filler characters to reach exactly 65,536 bytes.
    const std::string atLimit = body + std::string(limit - body.size() - end.size(), 'x') + end;
    ASSERT_EQ(atLimit.size(), limit);
    ASSERT_TRUE(storage.replaceText(path, atLimit));
    expectRecord(load(), {{"Duration", 600}});
    EXPECT_TRUE(log.lines().empty());

    // One filler character more, 65,537 bytes in all. The document is still well formed, so its
    // size is the only ground for refusing it.
    ASSERT_TRUE(
        storage.replaceText(path, body + std::string(limit - body.size() - end.size() + 1, 'x') + end));
    expectRecord(load(), {});
    EXPECT_EQ(linesAt(sim::LogLine::Level::Warning).size(), 1u);
}

TEST_F(SettingsFileTest, SavingReplacesTheFileWithTheWholeRecord) {
    data.write("UserSettings.xml", "<UserSettings><RetiredSetting>1</RetiredSetting></UserSettings>");
    UserSettings record(VERSION);
    record.setRunCounter(12);
    ASSERT_TRUE(file.save(record));
    EXPECT_EQ(fileText(), SettingsFile::toXml(record));
    // Counts writes made through the storage; the file put in place by the folder above is not
    // among them. A save should replace the file in one write.
    EXPECT_EQ(storage.writeCount(), 1);
}

TEST_F(SettingsFileTest, AFailedSaveIsLoggedAndLeavesThePreviousFile) {
    UserSettings first(VERSION);
    first.setDuration(600);
    ASSERT_TRUE(file.save(first));
    // From here on the storage refuses writes, while reads still work, so the load at the end can
    // look at what was left.
    storage.setFailWrites(true);
    UserSettings second(VERSION);
    second.setDuration(900);
    EXPECT_FALSE(file.save(second));
    // The whole line is compared: the path appears once from the settings file and once more
    // inside the reason given by the storage.
    EXPECT_EQ(linesAt(sim::LogLine::Level::Error),
              std::vector<std::string>{"AppControl : could not save the settings file " + path +
                                       " (cannot write " + path + ": No space left on device)"});
    // The file still holds 600 and not 900, so a failed save must not have touched it, for
    // instance by emptying it first.
    expectRecord(load(), {{"Duration", 600}});
}

// A file that cannot be read stays as evidence before the defaults replace it: the newest
// damaged file is "UserSettings.damaged-1.xml", and only the last few are kept.
TEST_F(SettingsFileTest, ADamagedFileIsKeptAsideAndOnlyTheLastFewStay) {
    const std::string damaged[] = {"first <", "second <", "third <", "fourth <"};
    for (const std::string& text : damaged) {
        // Each round plays a launch: a damaged file is found, load moves it aside and leaves its
        // place empty, and the defaults are saved there. The next round then overwrites those
        // defaults with new damage.
        data.write("UserSettings.xml", text);
        expectRecord(load(), {});
        EXPECT_TRUE(file.damaged());
        EXPECT_FALSE(file.exists());
        UserSettings defaults(VERSION);
        ASSERT_TRUE(file.save(defaults));
    }
    EXPECT_EQ(file.damagedPath(1), data.file("UserSettings.damaged-1.xml"));
    // The newest file has number 1, so the texts run backwards: n = 1 is "fourth <" at index 3, n
    // = 2 is "third <" at index 2. The index works for up to four kept files; keeping more would
    // need more texts in the array.
    for (int n = 1; n <= SettingsFile::KEPT_DAMAGED_FILES; ++n)
        EXPECT_EQ(storage.readText(file.damagedPath(n), 1024), damaged[4 - n]) << n;
    EXPECT_FALSE(storage.exists(file.damagedPath(SettingsFile::KEPT_DAMAGED_FILES + 1)));
    EXPECT_FALSE(load().VersionNumber().empty());
    // The flag describes the latest load, not the history: it was set in each round above and is
    // cleared by reading a good file.
    EXPECT_FALSE(file.damaged()) << "the defaults saved last are a whole file";
}

// Whatever stands in the file's place is moved aside, so that the defaults can be saved: a
// folder (as a damaged browser store leaves it) or a pipe, which a plain open would wait on
// for ever.
TEST_F(SettingsFileTest, AFolderOrAPipeInTheFilesPlaceIsRefusedAndMovedAside) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        // Clears the file saved in the round before. The variant that removes whole trees also
        // copes with a folder, and does nothing if the place is empty.
        std::filesystem::remove_all(path);
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            // Writing a file below that name makes a folder of it, and one that is not empty, so
            // simply deleting it as an empty folder would not free the place.
            data.write("UserSettings.xml/inside", "x");
        }
        log.takeNew();
        expectRecord(load(), {});
        const auto lines = log.takeNew();
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const sim::LogLine& l) { return l.level == sim::LogLine::Level::Warning; }),
            1);
        UserSettings record(VERSION);
        record.setDuration(600);
        // Succeeds only if the folder or pipe is really gone from the path; the load after it
        // shows that an ordinary file now stands there.
        EXPECT_TRUE(file.save(record));
        expectRecord(load(), {{"Duration", 600}});
        // Empties the first place for damaged files, so that the second round starts like the
        // first.
        std::filesystem::remove_all(file.damagedPath(1));
    }
}

// Values that the setters take but no control gives (a hand-edited file) come into the
// controls' range at load, each logged; values inside the range are left as they are.
TEST_F(SettingsFileTest, StoredExtremesComeIntoRangeAtLoadAndAreLogged) {
    // The long Frequency is about the largest finite float, written out digit by digit. It and the
    // largest int parse without overflow, so they reach the range step instead of making the file
    // count as damaged.
    data.write("UserSettings.xml",
               document("<Duration>2147483647</Duration><Frequency>340282350000000000000000000000000000000"
                        "</Frequency><TargetFrequency>0.001</TargetFrequency><InhDuration>7.5</InhDuration>"
                        "<ExhPauseDuration>1e30</ExhPauseDuration>"
                        "<VibrateDurationEndInhale>-5</VibrateDurationEndInhale>"
                        "<VibrateDurationEndSession>99999999</VibrateDurationEndSession>"));
    expectRecord(load(), {{"Duration", UserSettings::MAX_DURATION},
                          {"Frequency", UserSettings::MAX_FREQUENCY},
                          {"TargetFrequency", UserSettings::MIN_FREQUENCY},
                          {"InhDuration", 7.5f},
                          {"ExhPauseDuration", UserSettings::MAX_PAUSE_DURATION},
                          {"VibrateDurationEndInhale", UserSettings::MIN_VIBRATION_DURATION},
                          {"VibrateDurationEndSession", UserSettings::MAX_END_SESSION_VIBRATION_DURATION}});
    // Bringing values into range is not damage: the file keeps its place and the other values are
    // used.
    EXPECT_FALSE(file.damaged());
    const auto warnings = linesAt(sim::LogLine::Level::Warning);
    // Seven values are stored, but InhDuration 7.5 is within range and stays silent, which leaves
    // six lines. Each names the property with its old and new value, as in the Duration line
    // checked next.
    ASSERT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find("Duration 2147483647 -> 3540"), std::string::npos) << warnings[0];
}

// Two writers of one folder (two tabs, two processes), each with its own change to a
// different property: whichever saves first, the file ends with both.
TEST_F(SettingsFileTest, TwoWritersKeepEachOthersChangesInEitherOrder) {
    for (const bool frequencyFirst : {true, false}) {
        SCOPED_TRACE(frequencyFirst ? "frequency saved first" : "duration saved first");
        // Both writers must start from the defaults. The loads below come after this, so neither
        // works from what the round before had saved.
        std::filesystem::remove(path);
        SettingsFile other{storage, log, path};
        UserSettings mine = load();
        UserSettings theirs = other.load(VERSION);
        mine.setFrequency(7.0f);
        theirs.setDuration(900);
        // The second save has to look at the file first. With Frequency saved first, the other
        // writer still holds 5.5, but that is what it loaded and not a change of its own, so the 7
        // in the file stays and only its Duration of 900 is added.
        if (frequencyFirst) {
            ASSERT_TRUE(file.save(mine));
            ASSERT_TRUE(other.save(theirs));
        } else {
            ASSERT_TRUE(other.save(theirs));
            ASSERT_TRUE(file.save(mine));
        }
        expectRecord(load(), {{"Frequency", 7.0f}, {"Duration", 900}});
    }
}

// Another writer's save joins the record when the file is read again, except where the record
// holds a change of its own that is not saved yet: that one is the later.
TEST_F(SettingsFileTest, AnotherWritersSaveJoinsTheRecordButNotOverItsOwnChange) {
    UserSettings mine = load();
    SettingsFile other{storage, log, path};
    UserSettings theirs = other.load(VERSION);
    mine.setFrequency(7.0f);
    theirs.setFrequency(8.0f);
    theirs.setDuration(900);
    ASSERT_TRUE(other.save(theirs));
    // Frequency started at 5.5, is 7 here and 8 in the file: both sides changed it, so the record
    // keeps its 7. Duration is still the 300 that was loaded, so the 900 from the file comes in,
    // and the answer is true because something was taken.
    EXPECT_TRUE(file.refresh(mine));
    expectRecord(mine, {{"Frequency", 7.0f}, {"Duration", 900}});
    // The file still says 8, so keeping 7 leaves something to save. Had the refresh marked the
    // record as saved, that change would be lost.
    EXPECT_TRUE(file.hasUnsavedChanges(mine));
    EXPECT_FALSE(file.refresh(mine)) << "a file read once is not taken in twice";
    ASSERT_TRUE(file.save(mine));
    EXPECT_FALSE(file.hasUnsavedChanges(mine));
    // Read through the other writer, to show that it too sees the joined result in the shared
    // file.
    expectRecord(other.load(VERSION), {{"Frequency", 7.0f}, {"Duration", 900}});
}

// Two tabs save at the same moment, each on its own copy of the folder, each replacing the
// same text; then each hears of the other's save. Each takes only what the other changed
// (told by the text it replaced), so both changes survive and a save of either holds both.
TEST_F(SettingsFileTest, SavesAtTheSameMomentTakeOnlyWhatTheOtherChanged) {
    sim::TempFolder otherData;
    sim::SimStorage otherStorage{otherData.path()};
    const std::string otherPath = otherStorage.join(otherStorage.dataFolder(), "UserSettings.xml");
    UserSettings start(VERSION);
    ASSERT_TRUE(file.save(start));
    // Taken before either side changes anything. It is the common starting text that both later
    // saves replace, and the second folder gets an exact copy of it.
    const std::string original = fileText();
    otherData.write("UserSettings.xml", original);
    SettingsFile other{otherStorage, log, otherPath};
    UserSettings mine = load();
    UserSettings theirs = other.load(VERSION);

    // Each save goes to its own folder, so neither can see the other and nothing is joined yet.
    // After them one text has Frequency 7 with Duration 300, the other Frequency 5.5 with Duration
    // 900.
    mine.setFrequency(7.0f);
    ASSERT_TRUE(file.save(mine));
    theirs.setDuration(900);
    ASSERT_TRUE(other.save(theirs));
    const std::string mineSaved = fileText();
    const std::string theirsSaved = otherStorage.readText(otherPath, 1u << 20).value();

    // The other text is compared with the one it replaced: Duration went from 300 to 900, so it is
    // taken, while Frequency is 5.5 in both, so the 7 here stays. Without the original, that 5.5
    // would look like a change and could undo the 7.
    EXPECT_TRUE(file.takeStored(mine, theirsSaved, original));
    EXPECT_TRUE(other.takeStored(theirs, mineSaved, original));
    expectRecord(mine, {{"Frequency", 7.0f}, {"Duration", 900}});
    expectRecord(theirs, {{"Frequency", 7.0f}, {"Duration", 900}});
    // The text just taken in now counts as what is stored, and it has Frequency 5.5 against the 7
    // in the record.
    EXPECT_TRUE(file.hasUnsavedChanges(mine)) << "the store lacks this writer's change: it saves again";
}

}  // namespace
}  // namespace tobrel
