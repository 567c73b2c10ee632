/*
 * Drives the application's scene on a simulated host, one explicit frame after another. The
 * constructor configures the host and launches the scene; after that, frame() moves the clock, the
 * input and the scene on, and frames(), advance() and drag() are loops over it. Widget calls go
 * straight to the scene between frames, while touches and the primary button are queued and used
 * up by the next frame. quit() reaches the scene once, at the latest from the destructor.
 */
#include "main/sim_app.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "platform/sim/discarding_sink.hpp"

namespace tobrel::sim {

SimApp::SimApp(const SimOptions& options)
    : m_host(options.dataFolder, options.resourcesFolder), m_frameTime(options.frameTime) {
    // The host is set up before the scene exists, so awake() and start() already find these
    // values.
    m_host.system.setLanguage(options.language);
    m_host.system.setPlatform(options.platform);
    m_host.vibration.setHasVibrator(options.vibrator);
    m_host.system.setCanQuit(options.canQuit);
    m_host.audio.setPlaysInBackground(options.backgroundSound);
    m_host.storage.setMemoryOnly(!options.keepsData);
    // Every iPhone the app runs on gives haptic feedback; the other phones are not asked.
    m_host.vibration.setHapticSupported(options.platform == PlatformKind::IPhone);
    if (options.localTime) m_host.system.setLocalTime(*options.localTime);
    m_host.screen.setSize(options.width, options.height);
    if (options.safeArea) m_host.screen.setSafeArea(*options.safeArea);
    m_scene = std::make_unique<Scene>(m_host.host());
    m_scene->awake();
    m_scene->start();
    // Subscribed after start(), so a completion raised during launch is not counted.
    app().OnSessionCompleted.subscribe(this, [this] { ++m_completedEvents; });
}

SimApp::~SimApp() {
    quit();
}

AppControl& SimApp::app() const {
    return *m_scene->appControl();
}

Breather& SimApp::breather() const {
    return *m_scene->breather();
}

void SimApp::frame() {
    m_host.clock.beginFrame(m_frameTime);
    m_host.input.setTouches(m_nextTouches.value_or(std::vector<Touch>{}));
    // Queued touches last one frame; without new ones the next frame gets an empty list.
    m_nextTouches.reset();
    m_host.input.setPrimaryButtonDown(m_primaryDownNextFrame);
    m_primaryDownNextFrame = false;
    m_scene->frame();
    DiscardingSink sink;
    m_scene->widgets().flushChanges(sink);
}

void SimApp::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

// Runs whole frames, so it may pass the target: at 60 frames a second, 0.04 s takes three frames,
// as 0.05 s does. Zero seconds runs none.
void SimApp::advance(double seconds) {
    // A hair of tolerance so that 60 frames of 1/60 s make one second.
    const double end = m_host.clock.exactTime() + seconds - 1e-9;
    while (m_host.clock.exactTime() < end) frame();
}

bool SimApp::tap(const std::string& widget) {
    // The finger that taps is a user action in the next frame, as a pointer going down is in
    // the browser; on a dimmed control that is all the tap does (the control ignores it).
    m_primaryDownNextFrame = true;
    return m_scene->click(widget);
}

bool SimApp::setSlider(const std::string& widget, float value) {
    return m_scene->setSliderValue(widget, value);
}

bool SimApp::setToggle(const std::string& widget, bool on) {
    return m_scene->setToggle(widget, on);
}

bool SimApp::setDropdown(const std::string& widget, int value) {
    return m_scene->setDropdown(widget, value);
}

bool SimApp::keyStep(SwipeDirection axis, bool increase) {
    return m_scene->keyStep(axis, increase);
}

void SimApp::drag(Vec2 from, Vec2 to, double seconds, int fingers) {
    fingers = std::clamp(fingers, 1, 2);
    // At least one step, which keeps the divisions below from hitting zero; 0.5 s at 1/60 s gives
    // 30 moves, so 32 frames with the beginning and the end.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / m_frameTime)));
    const Vec2 step{(to.x - from.x) / static_cast<float>(steps), (to.y - from.y) / static_cast<float>(steps)};
    // The second finger moves alongside the first, a finger's width apart.
    const float spacing = 0.08f * static_cast<float>(m_host.screen.width());
    auto report = [&](Vec2 at, Vec2 delta, float deltaTime, TouchPhase phase) {
        std::vector<Touch> touches;
        for (int f = 0; f < fingers; ++f) {
            touches.push_back({f, {at.x + spacing * static_cast<float>(f), at.y}, delta, deltaTime, phase});
        }
        touchNextFrame(std::move(touches));
        frame();
    };
    report(from, {0.0f, 0.0f}, 0.0f, TouchPhase::Began);
    for (int k = 1; k <= steps; ++k) {
        const float f = static_cast<float>(k);
        report({from.x + step.x * f, from.y + step.y * f}, step, m_frameTime, TouchPhase::Moved);
    }
    // The last move already reached `to`, so the end adds no distance.
    report(to, {0.0f, 0.0f}, m_frameTime, TouchPhase::Ended);
}

void SimApp::touchNextFrame(std::vector<Touch> touches) {
    m_nextTouches = std::move(touches);
}

void SimApp::setBackground(bool inBackground) {
    m_scene->setBackground(inBackground);
}

void SimApp::resize(int width, int height) {
    m_host.screen.setSize(width, height);
    m_scene->screenSizeChanged();
}

void SimApp::setSafeArea(Rect area) {
    m_host.screen.setSafeArea(area);
    m_scene->screenSizeChanged();
}

void SimApp::quit() {
    if (m_quit) return;
    // Set before the scene quits, so a call made from within that quit returns at once.
    m_quit = true;
    m_scene->quit();
}

// Reads the stored file, not the live settings, so a change not yet saved is missing here.
std::optional<std::string> SimApp::settingsFileText() const {
    const std::string path =
        m_host.storage.join(m_host.storage.dataFolder(), AppControl::USER_SETTINGS_FILE_NAME);
    return m_host.storage.readText(path, 1u << 20);
}

}  // namespace tobrel::sim
