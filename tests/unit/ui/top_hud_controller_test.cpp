#include "ui/top_hud_controller.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"

namespace tobrel {
namespace {

// Records the text writes that reach the host, per widget.
class TextWrites : public WidgetSink {
public:
    std::map<std::string, std::vector<std::string>> texts;
    void setText(const std::string& widget, std::string_view property, std::string_view value) override {
        if (property == "text") texts[widget].emplace_back(value);
    }
    void setBool(const std::string&, std::string_view, bool) override {}
    void setNumber(const std::string&, std::string_view, double) override {}
    void setColor(const std::string&, std::string_view, Color) override {}
    void setTextList(const std::string&, std::string_view, const std::vector<std::string>&) override {}
    void fireTrigger(const std::string&, std::string_view) override {}
};

class TopHUDTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }

    TopHUDController& hud() { return component<TopHUDController>(); }
    Slider& progressBar() { return widget<Slider>("progressBar"); }
    Slider& steadyDurBar() { return widget<Slider>("steadyDurBar"); }
    std::string counter() { return widget<Label>("counterText").text(); }
    std::string duration() { return widget<Label>("durationText").text(); }

    // A mode change as the mode switch makes it, applied by the next frame.
    void changeMode(Mode mode) {
        settings().setMode(mode);
        hud().updateSteadyDurBarActivation();
        app().settingsChanged();
        sim().frame();
    }

    // One frame as the host runs it, with the frame's widget changes handed to `sink`.
    void frameInto(WidgetSink& sink) {
        sim::SimHost& host = sim().host();
        host.clock.beginFrame(sim().frameTime());
        host.input.setTouches({});
        sim().scene().frame();
        sim().scene().widgets().flushChanges(sink);
    }
};

TEST_F(TopHUDTest, TheHUDStartsAtTheBeginningOfANormalSession) {
    sim().frame();
    EXPECT_EQ(progressBar().minValue(), 0.0f);
    EXPECT_EQ(progressBar().maxValue(), 300.0f);
    EXPECT_EQ(progressBar().value(), 0.0f);
    EXPECT_EQ(counter(), "00:00");
    EXPECT_EQ(duration(), "05:00");
    EXPECT_FALSE(steadyDurBar().shown());
}

TEST_F(TopHUDTest, TheCounterShowsMinutesAndSecondsOfTheElapsedTime) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "00:00"},    {59.4f, "00:59"},     {59.9996f, "01:00"},  {300.0f, "05:00"},
        {3540.0f, "59:00"}, {3600.0f, "1:00:00"}, {3661.0f, "1:01:01"},
    };
    for (const auto& c : cases) {
        hud().update(c.seconds);
        EXPECT_EQ(counter(), c.text) << c.seconds;
        EXPECT_EQ(progressBar().value(), std::min(c.seconds, 300.0f)) << c.seconds;
    }
}

TEST_F(TopHUDTest, TargetModeShowsTheSteadyPart) {
    changeMode(Mode::Target);
    EXPECT_EQ(progressBar().maxValue(), 360.0f);
    EXPECT_TRUE(steadyDurBar().shown());
    EXPECT_EQ(steadyDurBar().maxValue(), 360.0f);
    EXPECT_EQ(steadyDurBar().value(), 60.0f);
    EXPECT_EQ(duration(), "05:00\n+01:00");

    // A longer steady part and a longer ramp reach both bars and both lines.
    settings().setSteadyDuration(120);
    settings().setDuration(600);
    app().settingsChanged();
    sim().frame();
    EXPECT_EQ(progressBar().maxValue(), 720.0f);
    EXPECT_EQ(steadyDurBar().value(), 120.0f);
    EXPECT_EQ(duration(), "10:00\n+02:00");

    changeMode(Mode::Normal);
    EXPECT_FALSE(steadyDurBar().shown());
    EXPECT_EQ(progressBar().maxValue(), 600.0f);
    EXPECT_EQ(duration(), "10:00");
}

TEST_F(TopHUDTest, ARunningSessionMovesTheBarAndTheCounter) {
    sim().tap("startBttn");
    sim().advance(61.0);
    EXPECT_EQ(counter(), "01:01");
    EXPECT_NEAR(progressBar().value(), 61.0f, 0.05f);
    // A swipe right lengthens the session by a step on the fly.
    flick(0.25f, 0.0f);
    EXPECT_EQ(duration(), "06:00");
    EXPECT_EQ(progressBar().maxValue(), 360.0f);
    sim().tap("startBttn");
    sim().tap("stopBttn");
    EXPECT_EQ(counter(), "00:00");
    EXPECT_EQ(progressBar().value(), 0.0f);
}

TEST_F(TopHUDTest, TheCounterReachesTheHostOnlyWhenItsTextChanges) {
    sim().frame();  // the host has read the launch's texts
    sim().tap("startBttn");
    TextWrites writes;
    for (int i = 0; i < 150; ++i) frameInto(writes);  // 2.5 s at 60 frames per second
    EXPECT_EQ(writes.texts["counterText"], (std::vector<std::string>{"00:01", "00:02"}));
    // Nor is the duration rewritten while it stays the same.
    EXPECT_TRUE(writes.texts["durationText"].empty());
}

TEST_F(TopHUDTest, ComingBackFromTheBackgroundShowsTheElapsedTime) {
    sim().tap("startBttn");
    sim().advance(2.5);
    sim().setBackground(true);
    hud().update(0.0f);  // whatever the counter showed before
    sim().setBackground(false);
    EXPECT_EQ(counter(), "00:02");
}

TEST_F(TopHUDTest, TheTopBarsQuitButtonIsHiddenOnIPhoneOnly) {
    const struct {
        PlatformKind platform;
        bool shown;
    } cases[] = {{PlatformKind::Android, true}, {PlatformKind::IPhone, false}, {PlatformKind::Other, true}};
    for (const auto& c : cases) {
        sim::SimOptions o = options();
        o.platform = c.platform;
        launch(o);
        EXPECT_EQ(widget<Button>("quitButton").shown(), c.shown) << static_cast<int>(c.platform);
    }
}

// Assistive technology reads the bar as a time out of the total, rewritten once a second.
TEST_F(TopHUDTest, TheProgressBarSaysTheTimeOutOfTheTotal) {
    sim().frame();
    EXPECT_EQ(progressBar().accessibleValue(), "0 seconds of 5 minutes");
    sim().tap("startBttn");
    sim().advance(65.2);
    EXPECT_EQ(progressBar().accessibleValue(), "1 minute 5 seconds of 5 minutes");

    // The text changes with the whole seconds only.
    std::vector<std::string> values{progressBar().accessibleValue()};
    for (int i = 0; i < 120; ++i) {
        sim().frame();
        if (progressBar().accessibleValue() != values.back())
            values.push_back(progressBar().accessibleValue());
    }
    EXPECT_EQ(values,
              (std::vector<std::string>{"1 minute 5 seconds of 5 minutes", "1 minute 6 seconds of 5 minutes",
                                        "1 minute 7 seconds of 5 minutes"}));

    flick(0.25f, 0.0f);
    EXPECT_EQ(progressBar().accessibleValue(), "1 minute 7 seconds of 6 minutes");
    sim().tap("startBttn");
    sim().tap("stopBttn");
    sim().frame();
    EXPECT_EQ(progressBar().accessibleValue(), "0 seconds of 6 minutes");
}

}  // namespace
}  // namespace tobrel
