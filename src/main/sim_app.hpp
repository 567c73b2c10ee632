#pragma once

// The whole application on the simulated host, driven like a user: frames of a chosen
// length, taps and slider moves by widget name, drags as per-frame touch reports, the
// application going to the background and coming back, and its end. Used by the unit
// tests, the scenario runner and the benchmarks. It reads no real time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene.hpp"
#include "platform/sim/sim_host.hpp"

namespace tobrel {
class AppControl;
class Breather;
}  // namespace tobrel

namespace tobrel::sim {

struct SimOptions {
    std::string dataFolder;
    std::string resourcesFolder;
    std::string language = "English";
    PlatformKind platform = PlatformKind::Android;
    bool vibrator = true;
    // false: a host that cannot end the app (a browser tab).
    bool canQuit = true;
    // false: a host whose sound stops with the app in the background.
    bool backgroundSound = true;
    int width = 1080;
    int height = 1920;
    // The whole screen when not given.
    std::optional<Rect> safeArea;
    float frameTime = 1.0f / 60.0f;
    // false: a data folder that lives in memory only (a browser that refuses every store).
    bool keepsData = true;
    // The wall clock at launch; the simulated system's own default when not given.
    std::optional<LocalTime> localTime;
};

class SimApp {
public:
    // Builds the scene and launches it: early initialisation, then start.
    explicit SimApp(const SimOptions& options);
    ~SimApp();
    SimApp(const SimApp&) = delete;
    SimApp& operator=(const SimApp&) = delete;

    SimHost& host() { return m_host; }
    Scene& scene() { return *m_scene; }
    AppControl& app() const;
    Breather& breather() const;

    float frameTime() const { return m_frameTime; }
    void setFrameTime(float dt) { m_frameTime = dt; }

    // One frame of the current frame time. Touches given with touchNextFrame() are the
    // touch list of this frame; otherwise no finger touches the screen.
    void frame();
    void frames(int count);
    // Frames until `seconds` more of clock have passed.
    void advance(double seconds);

    // A tap on a control; false when there is no such control. Its finger counts as a user
    // action in the next frame (it wakes a dimmed interface; a dimmed control ignores the tap).
    bool tap(const std::string& widget);
    bool setSlider(const std::string& widget, float value);
    bool setToggle(const std::string& widget, bool on);
    bool setDropdown(const std::string& widget, int value);
    // An arrow key (or a notch of the mouse wheel): one rhythm step.
    bool keyStep(SwipeDirection axis, bool increase);

    // A touch that begins at `from` (pixels, y up), moves in a straight line at constant
    // speed with one report per frame for `seconds`, then ends; with two fingers the second
    // moves alongside the first.
    void drag(Vec2 from, Vec2 to, double seconds, int fingers = 1);
    // The exact touch list of the next frame.
    void touchNextFrame(std::vector<Touch> touches);

    void setBackground(bool inBackground);
    // The screen turns or changes size (its safe area becomes the whole screen), or its safe
    // area changes; either way the host reports the new size to the scene.
    void resize(int width, int height);
    void setSafeArea(Rect area);
    // The end of the application's life, with its last save. Idempotent.
    void quit();
    bool quitted() const { return m_quit; }

    // How many times the session-completed event was raised.
    int completedEvents() const { return m_completedEvents; }
    // The settings file's text, or nothing when there is none.
    std::optional<std::string> settingsFileText() const;

private:
    SimHost m_host;
    std::unique_ptr<Scene> m_scene;
    float m_frameTime;
    std::optional<std::vector<Touch>> m_nextTouches;
    bool m_primaryDownNextFrame = false;
    int m_completedEvents = 0;
    bool m_quit = false;
};

}  // namespace tobrel::sim
