#pragma once

// The one place that says what is connected to what: it creates every widget by name,
// every component, wires their references and scene values, binds each control to the
// operations it calls, and runs the lifecycle in its fixed orders.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/swipe_recognizer.hpp"
#include "platform/context.hpp"

namespace tobrel {

class AppControl;
class Breather;
class ModeSelector;
class Component;
class HeartController;

class Scene {
public:
    explicit Scene(Host& host);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Early initialisation of every component, then their start, in the fixed orders.
    void awake();
    void start();
    // One frame: components' update() in order (AppControl's frame step first), then
    // tweens, then delayed calls. Control events are delivered before, as they come.
    void frame();
    // Whether the next frame may change anything without new input or control events: an
    // updating component has work, or a tween runs that the host does not play as a motion
    // (a fade the host plays needs no frame until its end). Delayed calls are told apart by
    // nextDelayedCall(), so a host at rest can sleep until one is due.
    bool hasWork() const;
    // The clock time at which the earliest delayed call is due, or nothing.
    std::optional<float> nextDelayedCall() const;
    // When a host at rest must run a frame again without input: the earliest delayed call,
    // component wake time or end of a motion of a tween, or nothing.
    std::optional<float> nextWakeTime() const;
    // Whether time counts in the frames a host at rest skips (some component has a wake
    // time, or a tween's motion plays): it then runs them, unshown, when it wakes, so that
    // every frame still runs.
    bool countsTimeAtRest() const;
    void setBackground(bool inBackground);
    // The host reports a new screen size (a rotation, a split screen): the screen-sized
    // element tells every safe-area frame to lay itself out again.
    void screenSizeChanged();
    // The application quits: its last save, then every component is destroyed.
    void quit();

    // Control events from the host, by widget name; false when no such control exists.
    bool click(const std::string& widget);
    bool setSliderValue(const std::string& widget, float value);
    bool setToggle(const std::string& widget, bool on);
    bool setDropdown(const std::string& widget, int value);
    bool pointerDown(const std::string& widget);
    bool pointerUp(const std::string& widget);
    // Any key (see AppControl::keyPressed); true when it only woke the dimmed controls.
    bool keyPressed();
    // The Escape key, where no panel or layer takes it: it folds the mode selector. Returns
    // whether it did.
    bool escapePressed();
    // A rhythm step from a key or the mouse wheel (see AppControl::keyStep); false when the
    // key was not used (a panel is open, the screen is locked).
    bool keyStep(SwipeDirection axis, bool increase);

    WidgetRegistry& widgets() { return m_widgets; }
    Context& context() { return m_context; }
    AppControl* appControl() const { return m_appControl; }
    Breather* breather() const { return m_breather; }
    // The heart-rate strap's component: the host hands it the strap's events and measurements.
    HeartController* heart() const { return m_heart; }
    bool quitting() const { return m_quit; }

private:
    void build();

    Host& m_host;
    ComponentRegistry m_components;
    WidgetRegistry m_widgets;
    Tweens m_tweens;
    DelayedCalls m_delayedCalls;
    Context m_context;
    std::vector<Component*> m_awakeOrder;
    std::vector<Component*> m_startOrder;
    std::vector<Component*> m_updateOrder;
    std::vector<Component*> m_backgroundOrder;
    AppControl* m_appControl = nullptr;
    Breather* m_breather = nullptr;
    ModeSelector* m_modeSelector = nullptr;
    HeartController* m_heart = nullptr;
    bool m_quit = false;
};

}  // namespace tobrel
