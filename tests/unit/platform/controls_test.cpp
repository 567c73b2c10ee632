/*
 * Checks how widgets pass their state to a host and how they take input. A widget in the registry
 * notes what changes; flushChanges() writes those properties to a sink, and a second flush without
 * a change writes nothing. The sink here turns each write into a line of text, so a test can
 * compare exactly what the host would get and in which order. Input goes the other way: clicks and
 * user values are refused by a disabled control, and bindings hear of a value only when it really
 * changes.
 */
#include "platform/toolkit/controls.hpp"

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/toolkit/widget_registry.hpp"

namespace tobrel {
namespace {

using Lines = std::vector<std::string>;

// Writes each property it receives as "widget.property=value".
class RecordingSink : public WidgetSink {
public:
    void setBool(const std::string& w, std::string_view p, bool v) override {
        add(w, p, v ? "true" : "false");
    }
    // The default stream format drops trailing zeros and keeps six significant digits, so 1.0
    // becomes "1" and 0.5 stays "0.5"; the expected lines depend on it.
    void setNumber(const std::string& w, std::string_view p, double v) override {
        std::ostringstream s;
        s << v;
        add(w, p, s.str());
    }
    void setText(const std::string& w, std::string_view p, std::string_view v) override { add(w, p, v); }
    void setColor(const std::string& w, std::string_view p, Color c) override {
        std::ostringstream s;
        s << c.r << "," << c.g << "," << c.b << "," << c.a;
        add(w, p, s.str());
    }
    void setTextList(const std::string& w, std::string_view p, const std::vector<std::string>& v) override {
        std::string joined;
        for (const auto& s : v) joined += (joined.empty() ? "" : "|") + s;
        add(w, p, joined);
    }
    // Recorded like a property named "trigger", so triggers keep their place among the other
    // lines.
    void fireTrigger(const std::string& w, std::string_view t) override { add(w, "trigger", t); }
    // Leaves the list empty, so each call returns only what came since the one before.
    Lines take() { return std::exchange(m_lines, {}); }

private:
    void add(const std::string& w, std::string_view p, std::string_view v) {
        m_lines.push_back(w + "." + std::string(p) + "=" + std::string(v));
    }
    Lines m_lines;
};

class ControlsTest : public ::testing::Test {
protected:
    // The registry is still empty here, so widgets that a test adds afterwards are written whole
    // by its first flush.
    void SetUp() override { widgets.flushChanges(sink); }
    Lines flush() {
        widgets.flushChanges(sink);
        return sink.take();
    }

    // Tests hold the references returned by add() while they add more widgets, so earlier widgets
    // must not move when the registry grows.
    WidgetRegistry widgets;
    RecordingSink sink;
};

TEST_F(ControlsTest, TheHostGetsEachChangedWidgetOnceWithOnlyItsChangedProperties) {
    auto& counter = widgets.add<Label>("counterText");
    auto& start = widgets.add<Button>("startBttn");
    auto& hud = widgets.add<OpacityGroup>("hudGroup");
    widgets.add<Node>("breather");
    const Lines first = flush();
    for (const char* whole :
         {"counterText.text=", "startBttn.interactable=true", "hudGroup.alpha=1", "breather.scale=1"}) {
        EXPECT_NE(std::find(first.begin(), first.end(), std::string(whole)), first.end())
            << "a new widget reaches the host whole: " << whole;
    }
    EXPECT_TRUE(flush().empty()) << "nothing changed since";

    start.setInteractable(false);
    counter.setText("00:01");
    hud.setAlpha(0.5f);
    start.setPicture("pause");
    counter.setText("00:02");
    // Widgets come in the order of their first change, not of their creation: the start button
    // changed before the counter. Its two properties stand together although other changes lay
    // between them, and "00:01" never goes out because "00:02" replaced it before the flush.
    EXPECT_EQ(flush(), (Lines{"startBttn.interactable=false", "startBttn.picture=pause",
                              "counterText.text=00:02", "hudGroup.alpha=0.5"}));
    EXPECT_TRUE(flush().empty());
}

TEST_F(ControlsTest, WritingTheValueAWidgetAlreadyHasIsNoChange) {
    auto& counter = widgets.add<Label>("counterText");
    auto& bar = widgets.add<Slider>("progressBar");
    auto& image = widgets.add<Image>("breatherImage");
    counter.setText("00:00");
    bar.setRange(0.0f, 300.0f);
    image.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    flush();
    counter.setText("00:00");
    bar.setRange(0.0f, 300.0f);
    bar.setValue(0.0f);
    image.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    // A new widget is already shown, so this too writes the value it has.
    counter.setShown(true);
    EXPECT_TRUE(flush().empty());
}

TEST_F(ControlsTest, AControlAcceptsInputOnlyWhenItAndEveryGroupAroundItAllowIt) {
    struct Case {
        const char* what;
        bool buttonShown, buttonInteractable, innerInteractable, innerShown, outerInteractable;
        bool clicks;
    };
    // Each row after the first closes exactly one gate, so a failure names the gate that was
    // ignored. The last row closes the outer group, which the button reaches only through the
    // inner one.
    const Case cases[] = {
        {"all open", true, true, true, true, true, true},
        {"button hidden", false, true, true, true, true, false},
        {"button not interactable", true, false, true, true, true, false},
        {"inner group not interactable", true, true, false, true, true, false},
        {"inner group hidden", true, true, true, false, true, false},
        {"outer group not interactable", true, true, true, true, false, false},
    };
    auto& outer = widgets.add<OpacityGroup>("settingsPanel");
    auto& inner = widgets.add<OpacityGroup>("soundPage");
    auto& button = widgets.add<Button>("soundBttn");
    inner.setGroup(&outer);
    button.setGroup(&inner);
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    for (const auto& c : cases) {
        // All five states are set for every row, so no row inherits a closed gate from the one
        // before.
        button.setShown(c.buttonShown);
        button.setInteractable(c.buttonInteractable);
        inner.setInteractable(c.innerInteractable);
        inner.setShown(c.innerShown);
        outer.setInteractable(c.outerInteractable);
        clicks = 0;
        button.click();
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
        EXPECT_EQ(button.acceptsInput(), c.clicks) << c.what;
    }
}

TEST_F(ControlsTest, EveryBindingOfAClickRunsEvenIfAnEarlierOneDisablesTheButton) {
    auto& button = widgets.add<Button>("startBttn");
    Lines calls;
    button.onClick.push_back([&] {
        calls.push_back("AppControl.startButtonPressed");
        button.setInteractable(false);
        // Grows the list while a binding stored in it is running. The new binding must neither
        // disturb the running call nor join this click.
        button.onClick.push_back([&] { calls.push_back("added during the click"); });
    });
    button.onClick.push_back([&] { calls.push_back("AudioManager.startButtonPressed"); });
    // Whether the button accepts input is decided before the first binding runs, so the second
    // still runs after the first has disabled the button.
    button.click();
    EXPECT_EQ(calls, (Lines{"AppControl.startButtonPressed", "AudioManager.startButtonPressed"}));
    button.click();
    EXPECT_EQ(calls.size(), 2u) << "the button is disabled now";
}

TEST_F(ControlsTest, PointerBindingsMayAddBindingsWhileTheyRun) {
    auto& slider = widgets.add<Slider>("unlockSlider");
    Lines calls;
    for (auto* list : {&slider.onPointerDown, &slider.onPointerUp}) {
        // Enough additions to make the list grow while it is being called.
        list->push_back([&calls, list] {
            calls.push_back("binding");
            // The running binding reads its captured list on each round, so it must stay alive
            // even when the list moves its contents to a larger block. The added bindings do not
            // run in the event that added them.
            for (int i = 0; i < 16; ++i) list->push_back([&calls] { calls.push_back("added"); });
        });
    }
    slider.pointerDown();
    EXPECT_EQ(calls, Lines{"binding"});
    slider.setInteractable(false);
    calls.clear();
    slider.pointerDown();
    EXPECT_TRUE(calls.empty()) << "a disabled control takes no press";
    slider.pointerUp();
    EXPECT_EQ(calls, Lines{"binding"}) << "a release reaches the control even when it was disabled meanwhile";
}

TEST_F(ControlsTest, SliderClampsToItsRangeAndNotifiesOnlyRealChanges) {
    auto& slider = widgets.add<Slider>("progressBar");
    flush();  // a new widget reaches the host whole first
    std::vector<float> notified;
    slider.onValueChanged.push_back([&](float v) { notified.push_back(v); });
    // The value is 0 already and lies inside the new range, so no binding is notified.
    slider.setRange(0.0f, 300.0f);
    slider.setValue(120.0f);
    slider.setValue(120.0f);
    slider.setValue(500.0f);
    slider.setValue(-5.0f);
    // 120 notifies once and its repeat is silent; 500 is held to 300 and -5 to 0.
    EXPECT_EQ(notified, (std::vector<float>{120.0f, 300.0f, 0.0f}));
    slider.setValueWithoutNotify(250.0f);
    slider.setRange(0.0f, 200.0f);
    EXPECT_EQ(slider.value(), 200.0f) << "a smaller range pulls the value in";
    EXPECT_EQ(notified.size(), 3u);
    // Only the final state goes out: 120, 300, 0 and 250 were all replaced before this flush.
    EXPECT_EQ(flush(), (Lines{"progressBar.min=0", "progressBar.max=200", "progressBar.value=200"}));
    slider.setInteractable(false);
    slider.userSetValue(50.0f);
    EXPECT_EQ(slider.value(), 200.0f) << "a disabled slider ignores drags";
    slider.setInteractable(true);
    // Comparisons with NaN are false, so a clamp alone could let it through; it has to be refused
    // before it is stored.
    slider.userSetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.value(), 200.0f) << "a value that is no number moves nothing";
    EXPECT_EQ(notified.size(), 3u);
}

TEST_F(ControlsTest, ASliderOfWholeStepsTakesTheNearestWholeNumber) {
    auto& slider = widgets.add<Slider>("ratioSlider");
    slider.setRange(0.0f, 16.0f);
    slider.setValue(7.4f);
    slider.setWholeNumbers(true);
    EXPECT_EQ(slider.value(), 7.0f) << "a value it had before rounds too";
    std::vector<float> notified;
    slider.onValueChanged.push_back([&](float v) { notified.push_back(v); });
    // Starting from 7, 7.3 rounds to 7 and is silent, 10.5 goes up to 11, 10.6 gives 11 again,
    // 15.8 gives 16 and 16.4 stays at 16. Rounding halves to even would add a 10 to the list.
    for (float v : {7.3f, 10.5f, 10.6f, 15.8f, 16.4f}) slider.userSetValue(v);
    EXPECT_EQ(notified, (std::vector<float>{11.0f, 16.0f}));
}

TEST_F(ControlsTest, ToggleAndDropdownNotifyOnlyRealChangesAndIgnoreUsersWhenDisabled) {
    auto& toggle = widgets.add<Toggle>("breatherToggle");
    auto& dropdown = widgets.add<Dropdown>("hapticDropdown");
    Lines calls;
    toggle.onValueChanged.push_back([&](bool on) { calls.push_back(on ? "on" : "off"); });
    dropdown.onValueChanged.push_back([&](int v) { calls.push_back(std::to_string(v)); });
    // The options come before the values because a value is held to their number: with three of
    // them, 7 becomes 2 and -3 becomes 0.
    dropdown.setOptions({"SelectionChange", "ImpactLight", "None"});
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    dropdown.setValue(1);
    dropdown.setValue(1);
    dropdown.setValue(7);
    dropdown.setValue(-3);
    EXPECT_EQ(calls, (Lines{"on", "1", "2", "0"}));
    toggle.setInteractable(false);
    dropdown.setInteractable(false);
    toggle.userSetIsOn(false);
    dropdown.userSetValue(2);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(ControlsTest, AnimatorHandsOverEveryTriggerOfTheFrameOnce) {
    auto& panel = widgets.add<Animator>("settingsPanelAnimator");
    flush();  // a new widget reaches the host whole first
    panel.setTrigger("Open");
    panel.setTrigger("Close");
    // Triggers queue up in order, whereas a property's new value replaces the one still waiting.
    EXPECT_EQ(flush(), (Lines{"settingsPanelAnimator.trigger=Open", "settingsPanelAnimator.trigger=Close"}));
    EXPECT_TRUE(flush().empty());
    // The flush hands the triggers over, but the last one is still remembered.
    EXPECT_EQ(panel.lastTrigger(), "Close");
    panel.setTrigger("Open");
    EXPECT_EQ(flush(), Lines{"settingsPanelAnimator.trigger=Open"});
}

TEST_F(ControlsTest, DescribeWritesTheWholeStateButNoTrigger) {
    auto& label = widgets.add<Label>("freqText");
    auto& animator = widgets.add<Animator>("helpAnimator");
    flush();  // a new widget reaches the host whole first
    label.setText("5.5");
    label.setShown(false);
    animator.setTrigger("Open");
    label.describe(sink);
    animator.describe(sink);
    // Unchanged properties such as alpha are written as well. The trigger is left out because it
    // is an event, not state: the flush below still delivers it, and the host would get it twice.
    EXPECT_EQ(sink.take(), (Lines{"freqText.shown=false", "freqText.text=5.5", "freqText.alpha=1",
                                  "helpAnimator.shown=true"}));
    // The text was changed before the shown state, yet comes after it: within a widget the
    // properties follow a fixed order, not that of the calls.
    EXPECT_EQ(flush(), (Lines{"freqText.shown=false", "freqText.text=5.5", "helpAnimator.trigger=Open"}))
        << "describing does not take the pending changes away";
}

TEST_F(ControlsTest, RectLayoutReportsSizeChangesToEveryHandler) {
    auto& safeArea = widgets.add<RectLayout>("safeAreaPanel");
    flush();  // a new widget reaches the host whole first
    int calls = 0;
    safeArea.onSizeChanged.push_back([&] { ++calls; });
    safeArea.onSizeChanged.push_back([&] { ++calls; });
    safeArea.sizeChanged();
    EXPECT_EQ(calls, 2);
    safeArea.setOffsetMin({0.0f, 48.0f});
    safeArea.setOffsetMax({0.0f, -24.0f});
    // Each offset goes out as two separate numbers, X before Y.
    EXPECT_EQ(flush(), (Lines{"safeAreaPanel.offsetMinX=0", "safeAreaPanel.offsetMinY=48",
                              "safeAreaPanel.offsetMaxX=0", "safeAreaPanel.offsetMaxY=-24"}));
}

}  // namespace
}  // namespace tobrel
