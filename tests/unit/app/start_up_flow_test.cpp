// The start-up flow: launch counting and the page each launch opens, the privacy page,
// sharing, the maker's links and quitting.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app_control.hpp"
#include "support/sim_fixture.hpp"
#include "text/info_panel_controller.hpp"

namespace tobrel {
namespace {

// SetUp launches nothing itself, so each test must call launch() before it uses app(), sim() or
// the helpers below. With m_keepLaunchPage set, the page a launch opens stays up until the test
// taps one of its buttons.
class StartUpFlowTest : public test::SimFixture {
protected:
    void SetUp() override { m_keepLaunchPage = true; }
    // The panel is looked up at each call, so a test can go on using it after a relaunch without
    // holding a reference into the app that ended.
    InfoPanelController& infoPanel() { return component<InfoPanelController>(); }
    DialogContentType page() { return app().launchPage(); }
    const std::vector<std::string>& opened() { return sim().host().system.openedUrls(); }
};

// Launch after launch on one device: what each one opens, and how the user answers.
TEST_F(StartUpFlowTest, EachLaunchOpensThePageItsRulesChoose) {
    constexpr auto None = DialogContentType::None;
    constexpr auto Review = DialogContentType::PleaseReview;
    const struct {
        DialogContentType page;
        const char* answer;  // the button that closes it
    } launches[] = {
        {DialogContentType::FirstRun, "infoPanelCenterBttn"},  // 1
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},                  // 5: the first multiple, but nobody asked for later
        {Review, "infoPanelCenterBttn"},  // 6: the first request; "later"
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {Review, "infoPanelCenterBttn"},  // 10: asked again; "later" again
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {Review, "infoPanelLeftBttn"},  // 15: "no"
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},
        {None, nullptr},  // 20: no longer asked
    };
    // Raised before each launch, so it counts from 1 like RunCounter and matches the numbers noted
    // in the table.
    int run = 0;
    for (const auto& l : launches) {
        ++run;
        // Only the first pass uses launch(); the others relaunch on the data the previous run
        // left, which is how the count and the answers carry over.
        run == 1 ? launch() : relaunch();
        EXPECT_EQ(settings().RunCounter(), run);
        EXPECT_EQ(page(), l.page) << "launch " << run;
        EXPECT_EQ(infoPanel().isOpen(), l.page != None) << "launch " << run;
        // The answers steer the launches after them, so a failed tap ends the test here rather
        // than letting the later rows fail for the wrong reason.
        if (l.answer != nullptr) {
            ASSERT_TRUE(sim().tap(l.answer)) << "launch " << run;
        }
    }
    // The "no" at launch 15 leaves the request marked as displayed with no later date, which is
    // why launch 20, another multiple of five, opens nothing.
    EXPECT_TRUE(settings().PleaseReviewDisplayed());
    EXPECT_FALSE(settings().ReviewLater());
    EXPECT_EQ(log().count("AppControl : First run"), 0);  // only the first launch's log said so
}

TEST_F(StartUpFlowTest, TheFirstRunIsLoggedAndShowsTheWelcome) {
    launch();
    EXPECT_TRUE(log().contains("AppControl : First run"));
    EXPECT_TRUE(log().contains("InfoPanelController.displayWelcome() FirstRun"));
    EXPECT_EQ(infoPanel().textName(), "WelcomeFree");
    EXPECT_EQ(widget<Label>("infoPanelCenterBttnText").text(), "OK");
    // A new record carries this version: the next launch brings no news.
    EXPECT_EQ(settings().VersionNumber(), AppControl::versionNumber());
    relaunch();
    EXPECT_EQ(page(), DialogContentType::None);
}

TEST_F(StartUpFlowTest, AnUpdateShowsTheNewsOnceAndItTakesPrecedenceOverTheReview) {
    launch();
    // These bring the counter to 5, so the next launch is the sixth, where the table above has the
    // first review request.
    for (int run = 2; run <= 5; ++run) relaunch();
    // The sixth launch would ask for a review; it comes after an update.
    settings().setVersionNumber("Tobrel 3.1");
    relaunch();
    // A launch that shows the news is counted like the others.
    EXPECT_EQ(settings().RunCounter(), 6);
    EXPECT_EQ(page(), DialogContentType::News);
    EXPECT_EQ(infoPanel().textName(), "NewsTextAndroidFree");
    // The launch has stored the present version over the old one, so the news can't come a second
    // time.
    EXPECT_EQ(settings().VersionNumber(), "Tobrel 3.2");
    sim().tap("infoPanelCenterBttn");
    relaunch();
    // The seventh launch is no multiple of five: the request the news displaced is only put off to
    // the next launch.
    EXPECT_EQ(page(), DialogContentType::PleaseReview);
    sim().tap("infoPanelRightBttn");
    relaunch();
    EXPECT_EQ(page(), DialogContentType::None);
}

TEST_F(StartUpFlowTest, ADamagedSettingsFileGivesNoPageAndCountsFromOne) {
    launch();
    for (int run = 2; run <= 7; ++run) relaunch();
    // The app ends before its file is overwritten, so the old instance can't save its settings
    // over the damaged text.
    m_app.reset();
    // The text breaks off inside Duration with no closing tags, so it isn't well-formed XML.
    m_data.write("UserSettings.xml", "<UserSettings><Duration>30");
    launch();
    // Seven launches came before, yet the count restarts at 1 without a welcome or a first-run
    // line: a damaged file isn't taken for a new device.
    EXPECT_EQ(page(), DialogContentType::None);
    EXPECT_FALSE(infoPanel().isOpen());
    EXPECT_EQ(settings().RunCounter(), 1);
    EXPECT_FALSE(log().contains("AppControl : First run"));
}

TEST_F(StartUpFlowTest, TheLaunchPageTakesSwipesAwayUntilItCloses) {
    launch();
    // The same flick is made twice: with the page open the frequency stays at 5.5, and once it is
    // closed it rises by 0.25 to 5.75.
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.5f);
    sim().tap("infoPanelCenterBttn");
    flick(0.0f, 0.25f);
    EXPECT_FLOAT_EQ(settings().Frequency(), 5.75f);
}

TEST_F(StartUpFlowTest, ThePrivacyPageOpensWithItsOkButtonOnly) {
    launch();
    sim().tap("infoPanelCenterBttn");
    TextPanelController& privacy = *app().privacyPanel;
    EXPECT_FALSE(privacy.isOpen());
    // The panel already holds its text before it is first opened.
    EXPECT_EQ(privacy.textName(), "PrivacyPolicy");
    app().displayPrivacyPolicy();
    EXPECT_TRUE(privacy.isOpen());
    EXPECT_EQ(widget<Label>("privacyPanelCenterBttnText").text(), "OK");
    EXPECT_TRUE(sim().tap("privacyPanelCenterBttn"));
    EXPECT_FALSE(privacy.isOpen());
}

TEST_F(StartUpFlowTest, TheMakersLinksOpenOnlyWhenTapped) {
    launch();
    EXPECT_TRUE(opened().empty());
    // The welcome page is still open here, and the taps reach the links all the same.
    for (const char* link : {"emailButton", "facebookButton", "twitterButton"}) {
        EXPECT_TRUE(sim().tap(link)) << link;
    }
    // Comparing the whole list checks the order and that each tap opened exactly one address.
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"mailto:tobrel@example.org", "https://facebook.example/tobrel",
                                        "https://x.example/tobrel"}));
}

TEST_F(StartUpFlowTest, SharingSaysWhereTheTextWent) {
    const struct {
        ShareOutcome outcome;
        bool toast;
        const char* message;
    } cases[] = {
        {ShareOutcome::Shared, false, ""},
        {ShareOutcome::Copied, true, "Text copied to the clipboard."},
        {ShareOutcome::Unavailable, true, "Sharing is not available on this device."},
    };
    for (const auto& c : cases) {
        // A new launch for each case starts with no shared texts, so one press must leave exactly
        // one.
        launch();
        sim().tap("infoPanelCenterBttn");
        sim().host().system.setShareOutcome(c.outcome);
        app().shareButtonPressed();
        ASSERT_EQ(sim().host().system.sharedTexts().size(), 1u);
        // rfind with position 0 can match only at the start, so this tests the opening words and
        // leaves the rest of the text free.
        EXPECT_EQ(sim().host().system.sharedTexts()[0].rfind("I take a few minutes", 0), 0u);
        // The message box takes input only while it shows a message; after a completed share it
        // stays inactive and its text empty.
        EXPECT_EQ(widget<OpacityGroup>("messageBox").interactable(), c.toast);
        EXPECT_EQ(widget<Label>("messageText").text(), c.message);
    }
}

TEST_F(StartUpFlowTest, TheQuitControlIsOfferedOnlyWhereTheAppCanEndItself) {
    for (bool canQuit : {true, false}) {
        sim::SimOptions o = options();
        // The ability to quit is a property of the simulated host, so it is set before the launch
        // that builds the interface.
        o.canQuit = canQuit;
        launch(o);
        EXPECT_EQ(widget<Button>("quitButton").shown(), canQuit);
    }
}

}  // namespace
}  // namespace tobrel
