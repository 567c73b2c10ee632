#include "text/lang.hpp"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/temp_folder.hpp"
#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

// English first, French second: the order of the languages must not matter. "ok" occurs
// twice in English (the first wins); "frenchOnly" exists in French alone; "don't" breaks
// the table's rule that ids hold no apostrophe.
constexpr const char* TABLE = R"(<?xml version="1.0" encoding="UTF-8"?>
<languages>
  <English>
    <string name="ok">OK</string>
    <string name="ok">Second OK</string>
    <string name="nested">Breathe <b>in</b> and <i>out <u>slowly</u></i>.</string>
    <string name="freqlabel">breaths/min</string>
    <string name="don't">Apostrophe</string>
  </English>
  <French>
    <string name="ok">D'accord</string>
    <string name="frenchOnly">Seulement en français</string>
    <string name="freqlabel">resp./min</string>
  </French>
</languages>
)";

class LangTest : public test::SimFixture {
protected:
    // Launches on a phone set to `language`, with `table` as the string table (none at
    // all when it is null).
    Lang& launchWith(const char* table, const std::string& language = "English") {
        if (table != nullptr) m_resources.write("Texts/Strings.xml", table);
        sim::SimOptions o = options();
        o.resourcesFolder = m_resources.path();
        o.language = language;
        launch(o);
        return component<Lang>();
    }

    // Warnings that mention `text`.
    int warningsAbout(const std::string& text) const {
        int n = 0;
        for (const auto& line : m_app->host().log.lines()) {
            n += line.level == sim::LogLine::Level::Warning && line.text.find(text) != std::string::npos;
        }
        return n;
    }

    sim::TempFolder m_resources;
};

TEST_F(LangTest, OnlyAFrenchPhoneReadsTheFrenchTable) {
    const struct {
        const char* systemLanguage;
        SupportedLanguage language;
        const char* ok;
    } cases[] = {
        {"French", SupportedLanguage::French, "D'accord"},
        {"English", SupportedLanguage::English, "OK"},
        {"German", SupportedLanguage::English, "OK"},
        {"Spanish", SupportedLanguage::English, "OK"},
    };
    for (const auto& c : cases) {
        Lang& lang = launchWith(TABLE, c.systemLanguage);
        EXPECT_EQ(lang.currentLanguage(), c.language) << c.systemLanguage;
        EXPECT_EQ(lang.getString("ok"), c.ok) << c.systemLanguage;
    }
}

TEST_F(LangTest, LookupsTable) {
    Lang& lang = launchWith(TABLE);
    const std::size_t logLines = log().lines().size();
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        // The first entry in document order wins.
        {"ok", "OK"},
        // Nested markup: the whole text content, without the markup.
        {"nested", "Breathe in and out slowly."},
        // Missing, missing in this language only, and the empty id: the id itself.
        {"absent", "absent"},
        {"frenchOnly", "frenchOnly"},
        {"", ""},
        // Ids are matched exactly.
        {"OK", "OK"},
        {"o", "o"},
        // An id with an apostrophe names no entry.
        {"don't", "don't"},
        // An id cannot widen the query to another entry.
        {"x' or @name='ok", "x' or @name='ok"},
        {"x\" or @name=\"ok", "x\" or @name=\"ok"},
        {"x'] | //string[@name='ok", "x'] | //string[@name='ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(lang.getString(c.id), c.text) << c.id;
    // Lookups of ids the table lacks report nothing.
    EXPECT_EQ(log().lines().size(), logLines);
    EXPECT_EQ(lang.getString("freqlabel"), "breaths/min");
}

TEST_F(LangTest, AMissingTableWarnsOnceAndTheScreenShowsTheIds) {
    Lang& lang = launchWith(nullptr);
    EXPECT_EQ(lang.getString("ok"), "ok");
    EXPECT_EQ(lang.getString("freqlabel"), "freqlabel");
    sim().frames(3);
    EXPECT_EQ(log().count("Cannot load Strings.xml"), 1);
    EXPECT_EQ(widget<Label>("centerLabelText").text(), "freqlabel");
}

TEST_F(LangTest, AMalformedTableWarnsAndShowsTheIds) {
    // Well-formed up to a missing end tag: nothing of it may be used.
    Lang& lang = launchWith(R"(<languages><English><string name="ok">OK</string><string name="freqlabel">x)");
    EXPECT_EQ(lang.getString("ok"), "ok");
    sim().frame();
    EXPECT_EQ(warningsAbout("Strings.xml"), 1);
    EXPECT_EQ(log().count("Cannot load Strings.xml"), 0);
    EXPECT_EQ(widget<Label>("centerLabelText").text(), "freqlabel");
}

// Markup nested far deeper than any text would nest still gives its text, without the
// walk running out of stack.
TEST_F(LangTest, DeeplyNestedMarkupGivesItsWholeText) {
    constexpr int DEPTH = 200000;
    std::string open;
    std::string close;
    for (int i = 0; i < DEPTH; ++i) {
        open += "<b>";
        close += "</b>";
    }
    const std::string table = "<languages><English><string name=\"deep\">start" + open + "middle" + close +
                              "end</string></English></languages>";
    Lang& lang = launchWith(table.c_str());
    EXPECT_EQ(lang.getString("deep"), "startmiddleend");
}

TEST_F(LangTest, TextPagesComeFromTheLanguagesFolder) {
    m_resources.write("Texts/English/WelcomeFreeEnglish.txt", "Welcome.\nBreathe with the shape.");
    m_resources.write("Texts/French/WelcomeFreeFrench.txt", "Bienvenue.");
    // The page name is not the path: a page without the language suffix is not read.
    m_resources.write("Texts/English/TargetMode.txt", "wrong file");
    const struct {
        const char* systemLanguage;
        const char* welcome;
    } cases[] = {{"English", "Welcome.\nBreathe with the shape."},
                 {"French", "Bienvenue."},
                 {"German", "Welcome.\nBreathe with the shape."}};
    for (const auto& c : cases) {
        Lang& lang = launchWith(TABLE, c.systemLanguage);
        EXPECT_EQ(lang.getText("WelcomeFree"), c.welcome) << c.systemLanguage;
    }
    Lang& lang = launchWith(TABLE);
    EXPECT_EQ(lang.getText("TargetMode"), "");
    EXPECT_EQ(warningsAbout("Texts/English/TargetModeEnglish"), 1);
}

TEST_F(LangTest, ThePackagedTableHoldsTheSystemsIdsInBothLanguages) {
    const char* ids[] = {"ok",
                         "yes",
                         "no",
                         "later",
                         "next",
                         "back",
                         "alertMuteSwitch",
                         "iphoneVibrationStandard",
                         "iphoneVibrationImpactHeavy",
                         "iphoneVibrationLight1",
                         "iphoneVibrationLight2",
                         "enableVibrationsEndSessioniPhone",
                         "mode_normal",
                         "mode_advanced",
                         "mode_target",
                         "mode_yoga",
                         "freqlabel",
                         "inhalation",
                         "exhalation",
                         "sessionuisphereonly",
                         "sessionuisphereprogressbar",
                         "sessionuiall",
                         "sharemsg"};
    for (const char* language : {"English", "French"}) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        Lang& lang = component<Lang>();
        for (const char* id : ids) EXPECT_NE(lang.getString(id), id) << language << " " << id;
    }
}

// The packaged texts as a screen lays them out in lines: each text page, and each entry of
// the table but those only a screen reader or the system's media controls say ("a11y_",
// "nowplaying_"), with its language.
struct ShownText {
    std::string where;
    std::string text;
    bool french;
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<ShownText> packagedShownTexts() {
    const std::filesystem::path folder = std::filesystem::path(TOBREL_RESOURCES_DIR) / "Texts";
    std::vector<ShownText> texts;
    for (const char* language : {"English", "French"}) {
        for (const auto& page : std::filesystem::directory_iterator(folder / language)) {
            texts.push_back(
                {page.path().filename().string(), fileText(page.path()), language == std::string("French")});
        }
    }
    const std::string table = fileText(folder / "Strings.xml");
    const std::size_t frenchFrom = table.find("<French>");
    const std::size_t frenchTo = table.find("</French>");
    const std::regex entry(R"re(<string name="([^"]*)">([^<]*)</string>)re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator();
         ++it) {
        const std::string id = (*it)[1];
        if (id.rfind("a11y_", 0) == 0 || id.rfind("nowplaying_", 0) == 0) continue;
        const auto at = static_cast<std::size_t>(it->position());
        texts.push_back({"Strings.xml " + id, (*it)[2], at > frenchFrom && at < frenchTo});
    }
    return texts;
}

// A line never ends on a number whose unit begins the next, nor, in French, on the word before
// a colon, a semicolon, a question or exclamation mark or a closing quote (or on an opening one):
// the space there is one that does not break (U+00A0, "&#160;" in the table).
TEST(PackagedTexts, KeepEachNumberWithItsUnitAndEachFrenchSignWithItsWord) {
    const std::regex numberAndUnit(
        R"re([0-9}] (minutes?|secondes?|seconds?|s|ms|min|bpm|%|respirations?|breaths?|battements|beats|jours?|days?|semaines|weeks|séances?|sessions?|resp\./min|breaths/min)(?![A-Za-z/]))re");
    const std::regex frenchSign(R"re(\S (?:[:;!?]|»)|« \S)re");
    std::size_t checked = 0;
    for (const ShownText& shown : packagedShownTexts()) {
        ++checked;
        std::smatch found;
        if (std::regex_search(shown.text, found, numberAndUnit))
            ADD_FAILURE() << shown.where << ": \"" << found[0] << "\"";
        if (shown.french && std::regex_search(shown.text, found, frenchSign)) {
            ADD_FAILURE() << shown.where << ": \"" << found[0] << "\"";
        }
    }
    // Every page of both languages and the table's entries were read.
    EXPECT_GT(checked, 200u);
}

}  // namespace
}  // namespace tobrel
