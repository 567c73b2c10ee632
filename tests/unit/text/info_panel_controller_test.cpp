/*
 * Checks the info panel through the whole simulated app: tests tap its buttons or call its
 * controller, then compare the widgets' text and state with the packaged pages and the settings.
 * Two things are followed throughout: which buttons each kind of page offers, and how an open
 * panel takes swipes and the help button away from the user until it closes. The scrolling tests
 * stand in for the host's layout, setting the scroll view's heights and looking at the offset a
 * frame gives it.
 */
#include "text/info_panel_controller.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"
#include "text/lang.hpp"
#include "ui/settings_panel_controller.hpp"

namespace tobrel {
namespace {

class InfoPanelTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }
    InfoPanelController& panel() { return component<InfoPanelController>(); }
    TextPanelController& privacy() { return *app().privacyPanel; }
    // The labels of the usable buttons, left to right ("" where a button is off).
    std::vector<std::string> buttons() {
        std::vector<std::string> labels;
        for (const std::string side : {"LeftBttn", "CenterBttn", "RightBttn"}) {
            const bool usable = widget<Button>("infoPanel" + side).acceptsInput();
            const Label& label = widget<Label>("infoPanel" + side + "Text");
            // Usable and visible must go together: a label shown on a dead button, or a live
            // button without its label, fails here for whichever test called, and names the side.
            EXPECT_EQ(usable, label.shown()) << side;
            labels.push_back(usable ? label.text() : "");
        }
        return labels;
    }
    // The page as the panel shows it: its title, then its paragraphs (each page has a blank
    // line under its title).
    std::string pageText(const std::string& panel = "infoPanel") {
        return widget<Label>(panel + "Title").text() + "\n\n" + widget<Label>(panel + "Text").text();
    }
    std::string page(const std::string& name) { return component<Lang>().getText(name); }
    // An upward flick over a quarter of the screen height changes the frequency if swipes are
    // heard. The old value is put back at the end, so that repeated probes start from the same
    // place instead of climbing. It relies on the mode of a fresh folder, where a vertical flick
    // sets the frequency.
    bool swipesWork() {
        const float before = settings().Frequency();
        flick(0.0f, 0.25f);
        const bool changed = settings().Frequency() != before;
        settings().setFrequency(before);
        return changed;
    }
};

TEST_F(InfoPanelTest, TheHelpPagesOfferBackOkAndNextAsTheirPlaceAllows) {
    ASSERT_TRUE(sim().tap("helpButton"));
    EXPECT_TRUE(panel().isOpen());
    EXPECT_EQ(panel().msgType(), DialogContentType::Help);
    EXPECT_EQ(pageText(), page("HelpPage1"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"", "OK", "Next"}));
    sim().tap("infoPanelRightBttn");
    EXPECT_EQ(pageText(), page("HelpPage2"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Back", "OK", "Next"}));
    // Two taps lead from page 2 to page 4, the last, where Next gives way to an empty place.
    sim().tap("infoPanelRightBttn");
    sim().tap("infoPanelRightBttn");
    EXPECT_EQ(pageText(), page("HelpPage4"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Back", "OK", ""}));
    // Past the end there is no button to press.
    EXPECT_FALSE(sim().scene().widgets().find<Button>("infoPanelRightBttn")->acceptsInput());
    sim().tap("infoPanelLeftBttn");
    EXPECT_EQ(pageText(), page("HelpPage3"));
}

TEST_F(InfoPanelTest, TheHelpOpensAgainWhereTheUserLeftIt) {
    sim().tap("helpButton");
    sim().tap("infoPanelRightBttn");
    sim().tap("infoPanelRightBttn");
    sim().tap("infoPanelCenterBttn");
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(panel().msgType(), DialogContentType::None);
    EXPECT_EQ(buttons(), (std::vector<std::string>{"", "", ""}));
    // Closed, the buttons keep their words while the panel fades.
    EXPECT_EQ(widget<Label>("infoPanelCenterBttnText").text(), "OK");

    // The help button is off while the panel is open; once closed it opens page 3 again.
    sim().tap("helpButton");
    EXPECT_EQ(pageText(), page("HelpPage3"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Back", "OK", "Next"}));
}

TEST_F(InfoPanelTest, OpeningAHelpPageWhileThePanelIsOpenClosesItInstead) {
    // openHelp and openHelpPage act as a switch: with the panel open, either one closes it and
    // drops the page asked for. So the first request for TargetMode only closes the help, and the
    // second, made on a closed panel, shows it.
    panel().openHelp();
    panel().openHelpPage("TargetMode");
    EXPECT_FALSE(panel().isOpen());
    panel().openHelpPage("TargetMode");
    EXPECT_TRUE(panel().isOpen());
    EXPECT_EQ(pageText(), page("TargetMode"));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"", "OK", ""}));
    panel().openHelp();
    EXPECT_FALSE(panel().isOpen());
}

TEST_F(InfoPanelTest, WhileOpenTheSettingsInfoButtonsAndSwipesAreOffAndComeBackAfter) {
    // Probed first on the closed panel, so that the later false can be put down to opening it.
    EXPECT_TRUE(swipesWork());
    panel().openHelp();
    EXPECT_FALSE(swipesWork());
    EXPECT_FALSE(widget<Button>("helpButton").acceptsInput());
    EXPECT_FALSE(widget<Button>("infoPanelButton").acceptsInput());
    EXPECT_TRUE(widget<OpacityGroup>("infoPanelGroup").blocksTouches());
    EXPECT_EQ(widget<Animator>("infoPanel").lastTrigger(), "Open");
    sim().tap("infoPanelCenterBttn");
    EXPECT_TRUE(swipesWork());
    EXPECT_TRUE(widget<Button>("helpButton").acceptsInput());
    EXPECT_FALSE(widget<OpacityGroup>("infoPanelGroup").blocksTouches());
    EXPECT_EQ(widget<Animator>("infoPanel").lastTrigger(), "Close");
    // The panel's object stays shown after closing.
    EXPECT_TRUE(widget<Animator>("infoPanel").shown());
}

TEST_F(InfoPanelTest, NoDimmingWhileAPanelIsOpen) {
    sim().tap("startBttn");
    panel().openHelpPage("TargetMode");
    sim().advance(AppControl::TIME_BEFORE_DIM + 1.0);
    EXPECT_FALSE(app().uiDimmed());
    // Closed, it lets the interface dim five seconds after the closing tap.
    sim().tap("infoPanelCenterBttn");
    // The two waits bracket the moment: 0.1 seconds before it the interface is still lit, and 0.1
    // seconds after it is dimmed. The count therefore starts at the closing tap and not at the
    // start of the session, which is already more than TIME_BEFORE_DIM ago.
    sim().advance(AppControl::TIME_BEFORE_DIM - 0.1);
    EXPECT_FALSE(app().uiDimmed());
    sim().advance(0.2);
    EXPECT_TRUE(app().uiDimmed());
}

TEST_F(InfoPanelTest, TwoPanelsOverOneAnotherGiveTheInterfaceBackOnlyWhenBothHaveClosed) {
    panel().openHelp();
    app().displayPrivacyPolicy();
    EXPECT_TRUE(privacy().isOpen());
    EXPECT_EQ(pageText("privacyPanel"), page("PrivacyPolicy"));
    EXPECT_EQ(widget<Label>("privacyPanelCenterBttnText").text(), "OK");
    EXPECT_TRUE(widget<Button>("privacyPanelCenterBttn").acceptsInput());

    // One of two open panels closes here. A plain on/off switch for the interface would turn
    // swipes back on at this point; they must wait for the panel that is left.
    sim().tap("infoPanelCenterBttn");
    EXPECT_FALSE(swipesWork());
    EXPECT_FALSE(widget<Button>("helpButton").acceptsInput());
    sim().tap("privacyPanelCenterBttn");
    EXPECT_FALSE(privacy().isOpen());
    EXPECT_TRUE(swipesWork());
    EXPECT_TRUE(widget<Button>("helpButton").acceptsInput());

    // Closed in the other order, the same.
    app().displayPrivacyPolicy();
    panel().openHelp();
    sim().tap("privacyPanelCenterBttn");
    EXPECT_FALSE(swipesWork());
    sim().tap("infoPanelCenterBttn");
    EXPECT_TRUE(swipesWork());
}

TEST_F(InfoPanelTest, ASessionCompletingUnderAPanelLeavesItInCharge) {
    settings().setDuration(2);
    applySettings();
    sim().tap("startBttn");
    panel().openHelp();
    sim().advance(3.0);
    ASSERT_EQ(app().timerState(), TimerState::Completed);
    EXPECT_TRUE(panel().isOpen());
    EXPECT_FALSE(swipesWork());
    sim().tap("infoPanelCenterBttn");
    EXPECT_TRUE(swipesWork());
}

TEST_F(InfoPanelTest, TheInfoControlShowsTheWelcomeAgainWithTheMakersAddresses) {
    ASSERT_TRUE(sim().tap("infoPanelButton"));
    EXPECT_TRUE(panel().isOpen());
    EXPECT_EQ(pageText(), page("WelcomeFree"));
    EXPECT_TRUE(widget<Button>("emailButton").acceptsInput());
    sim().tap("infoPanelCenterBttn");
    // Closed, the addresses are out of reach with the panel.
    EXPECT_FALSE(widget<Button>("emailButton").acceptsInput());
}

TEST_F(InfoPanelTest, TheFirstNightDisplayOpensItsHelpOnce) {
    app().toggleNightDisplay();
    EXPECT_TRUE(panel().isOpen());
    EXPECT_EQ(panel().textName(), "NightDisplay");
    EXPECT_TRUE(settings().NightDisplay);
    sim().tap("infoPanelCenterBttn");
    // The first toggle turned it on and opened the help. These two turn it off and on again, and
    // that second turning on must bring no help.
    app().toggleNightDisplay();
    app().toggleNightDisplay();
    EXPECT_FALSE(panel().isOpen());
}

TEST_F(InfoPanelTest, ThePrivacyLinkOfTheSettingsPanelMakesWayForThePrivacyPage) {
    sim().tap("settingsButton");
    ASSERT_TRUE(app().settingsPanelCtrl->isOpen());
    ASSERT_TRUE(sim().tap("privacyPolicyButton"));
    EXPECT_FALSE(app().settingsPanelCtrl->isOpen());
    EXPECT_TRUE(privacy().isOpen());
    // One panel has just closed and another opened in the same tap. The interface must stay off
    // across that change, though the settings panel no longer holds it.
    EXPECT_FALSE(widget<Button>("settingsButton").acceptsInput());
    EXPECT_FALSE(swipesWork());
    sim().tap("privacyPanelCenterBttn");
    EXPECT_TRUE(widget<Button>("settingsButton").acceptsInput());
    EXPECT_TRUE(swipesWork());
}

TEST_F(InfoPanelTest, TheReviewButtonsSetReviewLaterAndClose) {
    const struct {
        const char* button;
        bool reviewLater;
        std::vector<std::string> opened;
    } cases[] = {
        {"infoPanelLeftBttn", false, {}},
        {"infoPanelCenterBttn", true, {}},
        {"infoPanelRightBttn", false, {"https://tobrel.example.org/review"}},
    };
    for (const auto& c : cases) {
        launch();
        // Set to the opposite of what is expected, so that the button itself must write the value.
        // For Later it starts false and must end true; for the other two it starts true and must
        // end false.
        settings().setReviewLater(!c.reviewLater);
        panel().displayWelcome(DialogContentType::PleaseReview);
        EXPECT_EQ(pageText(), page("PleaseReviewFree"));
        EXPECT_EQ(buttons(), (std::vector<std::string>{"No", "Later", "Yes"}));
        ASSERT_TRUE(sim().tap(c.button));
        EXPECT_FALSE(panel().isOpen()) << c.button;
        EXPECT_EQ(settings().ReviewLater(), c.reviewLater) << c.button;
        EXPECT_EQ(sim().host().system.openedUrls(), c.opened) << c.button;
    }
}

TEST_F(InfoPanelTest, YesOpensTheReviewPageOnEveryDeviceADesktopBrowserToo) {
    for (PlatformKind platform : {PlatformKind::Android, PlatformKind::IPhone, PlatformKind::Other}) {
        sim::SimOptions o = options();
        o.platform = platform;
        launch(o);
        panel().displayWelcome(DialogContentType::PleaseReview);
        sim().tap("infoPanelRightBttn");
        EXPECT_EQ(sim().host().system.openedUrls(),
                  std::vector<std::string>{"https://tobrel.example.org/review"});
    }
}

TEST_F(InfoPanelTest, NewsFollowsThePlatform) {
    // Only the iPhone has a news page of its own; a platform that is neither that nor Android gets
    // the Android one.
    for (const auto& [platform, news] : {std::pair{PlatformKind::Android, "NewsTextAndroidFree"},
                                         std::pair{PlatformKind::Other, "NewsTextAndroidFree"},
                                         std::pair{PlatformKind::IPhone, "NewsTextiOSFree"}}) {
        sim::SimOptions o = options();
        o.platform = platform;
        launch(o);
        panel().displayWelcome(DialogContentType::News);
        EXPECT_EQ(pageText(), page(news));
        EXPECT_EQ(buttons(), (std::vector<std::string>{"", "OK", ""}));
        EXPECT_TRUE(log().contains("InfoPanelController.displayWelcome() News"));
    }
}

TEST_F(InfoPanelTest, AnyOtherKindShowsThePanelWithoutOpeningIt) {
    // Help has its own way in through openHelp. Given here, it leaves the panel's object shown but
    // the panel closed, so swipes go on working.
    panel().displayWelcome(DialogContentType::Help);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_TRUE(widget<Animator>("infoPanel").shown());
    EXPECT_TRUE(swipesWork());
}

TEST_F(InfoPanelTest, ANewTallerTextShowsItsBeginningAtTheTop) {
    ScrollView& view = widget<ScrollView>("infoPanelScroll");
    panel().openHelp();
    view.setHeights(600.0f, 1500.0f);  // the host lays the page out
    sim().frame();
    // The top of the text lies at view height minus content height: 600 - 1500 = -900. A text of
    // 400 fits in the view and stays at 0, and one of 2000 gives 600 - 2000 = -1400.
    EXPECT_EQ(view.contentOffset(), (Vec2{0.0f, -900.0f}));
    sim().tap("infoPanelRightBttn");
    view.setHeights(600.0f, 400.0f);
    sim().frame();
    EXPECT_EQ(view.contentOffset(), (Vec2{0.0f, 0.0f}));
    sim().tap("infoPanelRightBttn");
    view.setHeights(600.0f, 2000.0f);
    sim().frame();
    EXPECT_EQ(view.contentOffset(), (Vec2{0.0f, -1400.0f}));
}

// Whether a frame tells the host where the page's view stands.
class ScrollWrites : public WidgetSink {
public:
    // Counts the writes instead of keeping the value, since the question is whether one happened
    // at all; other widgets and properties are ignored.
    int contentY = 0;
    void setBool(const std::string&, std::string_view, bool) override {}
    void setNumber(const std::string& w, std::string_view p, double) override {
        if (w == "infoPanelScroll" && p == "contentY") ++contentY;
    }
    void setText(const std::string&, std::string_view, std::string_view) override {}
    void setColor(const std::string&, std::string_view, Color) override {}
    void setTextList(const std::string&, std::string_view, const std::vector<std::string>&) override {}
    void fireTrigger(const std::string&, std::string_view) override {}
};

TEST_F(InfoPanelTest, EveryPageOpensAtItsTopEvenWhereTheUserScrolledThePreviousOneOfTheSameSize) {
    ScrollView& view = widget<ScrollView>("infoPanelScroll");
    // The scene's own frame, so that this test's sink gets what it writes.
    auto frameWritesTheTop = [&] {
        sim().scene().frame();
        ScrollWrites writes;
        sim().scene().widgets().flushChanges(writes);
        // Both halves are needed. Every page here gives -900, so the offset alone would look right
        // even if nothing were written and the host's view stayed where the user had scrolled it.
        return writes.contentY > 0 && view.contentOffset() == Vec2{0.0f, -900.0f};
    };
    panel().openHelp();
    // Heights are set once and kept for all three openings: with no change in size, a write has to
    // come from opening the page.
    view.setHeights(600.0f, 1500.0f);
    EXPECT_TRUE(frameWritesTheTop()) << "the first page";
    // The user scrolls the host's view (the core is not told); the next page has the same size.
    sim().tap("infoPanelRightBttn");
    EXPECT_TRUE(frameWritesTheTop()) << "the next page";
    sim().tap("infoPanelCenterBttn");
    sim().frame();
    sim().tap("helpButton");
    EXPECT_TRUE(frameWritesTheTop()) << "the page opened again";
}

TEST_F(InfoPanelTest, PagesAndButtonsSpeakTheInterfaceLanguage) {
    sim::SimOptions o = options();
    o.language = "French";
    launch(o);
    panel().openHelp();
    sim().tap("infoPanelRightBttn");
    EXPECT_EQ(buttons(), (std::vector<std::string>{"Retour", "OK", "Suivant"}));
    // Finding this part is enough to show that the second page came from the French texts.
    EXPECT_NE(pageText().find("Aide 2"), std::string::npos) << pageText();
}

}  // namespace
}  // namespace tobrel
