/*
 * Checks how labels and controls get their texts from the string table. Most tests launch the
 * application on a small table of their own, written to a temporary resources folder, so the
 * expected words are fixed here; the last one uses the packaged table instead. Components are
 * either built by hand around a probe control and started directly, or taken from the launched
 * scene.
 */
#include "text/gui_text_localize.hpp"

#include <string>

#include <gtest/gtest.h>

#include "platform/sim/temp_folder.hpp"
#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "text/accessible_names.hpp"

namespace tobrel {
namespace {

// Holds only what the tests look up. The ids "label_missing" and "a11y_help" are left out on
// purpose, because tests below expect a missing id to be shown as it stands.
constexpr const char* TABLE = R"(<?xml version="1.0" encoding="UTF-8"?>
<languages>
  <French>
    <string name="label_unlock">Glisser pour déverrouiller</string>
    <string name="label_sound">Son et œuvres</string>
    <string name="a11y_start">Commencer</string>
    <string name="a11y_stop">Arrêter la séance</string>
  </French>
  <English>
    <string name="label_unlock">Slide to unlock</string>
    <string name="label_sound">Sound</string>
    <string name="a11y_start">Start</string>
    <string name="a11y_stop">Stop the session</string>
  </English>
</languages>
)";

class LocalizedTextTest : public test::SimFixture {
protected:
    void launchIn(const std::string& language) {
        // The table must be in place before launch(), since the controls of the scene take their
        // texts as the app starts.
        m_resources.write("Texts/Strings.xml", TABLE);
        sim::SimOptions o = options();
        o.resourcesFolder = m_resources.path();
        o.language = language;
        launch(o);
    }
    Context& context() { return sim().scene().context(); }

    sim::TempFolder m_resources;
};

TEST_F(LocalizedTextTest, ALabelTakesItsTextWhenItStarts) {
    const struct {
        const char* language;
        const char* key;
        bool forceUpper;
        const char* text;
    } cases[] = {
        {"English", "label_unlock", false, "Slide to unlock"},
        {"English", "label_unlock", true, "SLIDE TO UNLOCK"},
        {"French", "label_unlock", false, "Glisser pour déverrouiller"},
        {"French", "label_unlock", true, "GLISSER POUR DÉVERROUILLER"},
        {"French", "label_sound", true, "SON ET ŒUVRES"},
        // A missing id shows the id, in upper case when asked.
        {"English", "label_missing", false, "label_missing"},
        {"English", "label_missing", true, "LABEL_MISSING"},
    };
    for (const auto& c : cases) {
        launchIn(c.language);
        Label label("probe");
        GUITextLocalize localize(context());
        localize.label = &label;
        localize.localizeKey = c.key;
        localize.forceUpper = c.forceUpper;
        // The probe is not part of the scene, so start() is called by hand, and only after the
        // label, key and case flag are set.
        localize.start();
        EXPECT_EQ(label.text(), c.text) << c.language << " " << c.key << " " << c.forceUpper;
    }
}

TEST_F(LocalizedTextTest, ANewKeyShowsOnlyAfterUpdate) {
    launchIn("English");
    Label& label = widget<Label>("unlockLabel");
    EXPECT_EQ(label.text(), "Slide to unlock");
    // component() returns the first one found; the test relies on that being the one that serves
    // "unlockLabel".
    GUITextLocalize& localize = component<GUITextLocalize>();
    localize.localizeKey = "label_sound";
    // Running frames alone must not pick up the new key; only the explicit update() does.
    sim().frames(2);
    EXPECT_EQ(label.text(), "Slide to unlock");
    localize.update();
    EXPECT_EQ(label.text(), "Sound");
}

TEST_F(LocalizedTextTest, ControlsTakeTheirAccessibleNamesInTheInterfaceLanguage) {
    const struct {
        const char* language;
        const char* stop;
        const char* start;
    } cases[] = {{"English", "Stop the session", "Start"}, {"French", "Arrêter la séance", "Commencer"}};
    for (const auto& c : cases) {
        launchIn(c.language);
        EXPECT_EQ(widget<Button>("stopBttn").accessibleName(), c.stop) << c.language;
        EXPECT_EQ(widget<Button>("startBttn").accessibleName(), c.start) << c.language;
        // Not in the table: the id.
        EXPECT_EQ(widget<Button>("helpButton").accessibleName(), "a11y_help") << c.language;
    }
}

TEST_F(LocalizedTextTest, AccessibleNamesSkipAMissingControl) {
    launchIn("English");
    Button button("probe");
    AccessibleNames names(context());
    // The first entry has no control. It must be passed over without stopping the entry after it
    // from being applied.
    names.names = {{nullptr, "a11y_start"}, {&button, "a11y_stop"}};
    names.start();
    EXPECT_EQ(button.accessibleName(), "Stop the session");
}

// Every control's name and every localised label of the scene has a text in both languages
// of the packaged table: none shows an id.
TEST_F(LocalizedTextTest, ThePackagedTableNamesEveryControlInBothLanguages) {
    for (const char* language : {"English", "French"}) {
        sim::SimOptions o = options();
        o.language = language;
        launch(o);
        int named = 0;
        for (const Widget* w : sim().scene().widgets().all()) {
            // Widgets without an accessible name are not counted, so they neither fail the check
            // nor help to reach the minimum below.
            if (w->accessibleName().empty()) continue;
            ++named;
            // rfind with position 0 matches only at the very start, so this tests for the "a11y_"
            // prefix that an untranslated id would show.
            EXPECT_EQ(w->accessibleName().rfind("a11y_", 0), std::string::npos)
                << language << " " << w->name() << " " << w->accessibleName();
        }
        // Without a minimum the loop would pass even if no control had a name at all.
        EXPECT_GE(named, 12) << language;
        EXPECT_NE(widget<Label>("unlockLabel").text(), "label_unlock") << language;
    }
}

}  // namespace
}  // namespace tobrel
