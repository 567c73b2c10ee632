// Web host: the page's entry point.
// Mounts the private data folder on IndexedDB and loads it, then builds the scene, shows
// every widget's state once, sets the page's language and runs one frame per animation frame while
// anything can change: at rest (no tween, pending change or touch; a session only moving along
// the motions the page animates) the loop sleeps until an event or the next wake time. The page's events
// (controls, keys, visibility, resize, a share's outcome, a scroll view's heights) come back through the
// exported tobrel_web_* functions, each of which wakes the loop (HostEvent). Not implemented: the end of the
// application's life (a page is closed without notice; the settings are saved when it goes to the
// background).

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "app/scene.hpp"
#include "engine/app_control.hpp"
#include "heart/heart_controller.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "platform/web/js_bridge.hpp"
#include "platform/web/web_host.hpp"
#include "platform/web/web_widget_sink.hpp"
#include "text/lang.hpp"

namespace {

struct WebApp {
    tobrel::web::WebHost host;
    tobrel::web::WebWidgetSink sink;
    std::unique_ptr<tobrel::Scene> scene;
    bool resting = false;         // the last frame let the loop sleep
    bool restCountsTime = false;  // and time counted in the frames it skipped
};

// The frames a loop at rest skipped while time counted (a session running on its motions)
// run now, unshown, one nominal frame apart up to the frame at `nowMilliseconds`, so that the
// frame step sees every frame a running loop would have. Past a few seconds (a hidden page) the
// first one takes the rest of the time, as a long frame of a running loop would.
void runSkippedFrames(WebApp& a, double nowMilliseconds) {
    constexpr double NOMINAL_MILLISECONDS = 1000.0 / 60.0;
    constexpr long MAX_FRAMES = 600;
    const double gap = nowMilliseconds - a.host.clock.previousMilliseconds();
    const long frames = std::min(MAX_FRAMES, std::lround(gap / NOMINAL_MILLISECONDS) - 1);
    for (long k = frames; k >= 1; --k) {
        a.host.clock.beginFrame(nowMilliseconds - static_cast<double>(k) * NOMINAL_MILLISECONDS);
        a.host.input.beginFrameWithoutInput();
        a.scene->frame();
    }
}

WebApp& app() {
    static WebApp instance;
    return instance;
}

// The scene for a page event, once built; events that come earlier find none. An event
// that finds the loop asleep first runs the frame that would have run by now (it may hold a
// due delayed call), so that the event sees the clock and the state a running loop would show.
tobrel::Scene* scene() {
    WebApp& a = app();
    if (a.scene != nullptr && a.resting) {
        tobrel_web_frame(tobrel_js_frame_now());
        // The event asks for the next frame, which follows this one.
        a.resting = false;
    }
    return a.scene.get();
}

// Every page event for the core takes one of these for its length: the event sees the state a
// running loop would show (scene() catches up), and when it is over the loop wakes for the
// frame that shows what the event changed (the loop may be asleep).
struct HostEvent {
    HostEvent() = default;
    HostEvent(const HostEvent&) = delete;
    HostEvent& operator=(const HostEvent&) = delete;
    ~HostEvent() { tobrel_js_frame_request(); }
    tobrel::Scene* scene() const { return ::scene(); }
};

}  // namespace

int main() {
    tobrel_js_storage_mount(tobrel::web::WebStorage::DATA_FOLDER);
    return 0;
}

extern "C" {

// Also when IndexedDB could not be loaded (the page has said why): the folder is then empty.
void tobrel_web_storage_loaded(int kept) {
    WebApp& a = app();
    a.host.storage.setKeepsData(kept != 0);
    a.host.screen.refresh();
    a.scene = std::make_unique<tobrel::Scene>(a.host.host);
    a.scene->awake();
    a.scene->start();
    if (const tobrel::Lang* lang = tobrel::Singleton<tobrel::Lang>::instance(a.scene->context())) {
        tobrel_js_system_set_document_language(
            lang->currentLanguage() == tobrel::SupportedLanguage::French ? "fr" : "en");
    }
    a.sink.setClock(a.host.clock);
    a.sink.registerWidgets(a.scene->widgets().all());
    // New widgets count as changed whole: the first flush shows every one complete.
    a.scene->widgets().flushChanges(a.sink);
    a.sink.apply();
    tobrel_js_input_start();
    tobrel_js_screen_start();
    tobrel_js_frame_loop_start();
}

double tobrel_web_frame(double nowMilliseconds) {
    WebApp& a = app();
    if (a.scene == nullptr) return -1.0;
    // Frames skipped while time counted run first. Those skipped otherwise would have changed
    // nothing: the first frame after follows a nominal frame, as it would have if they had run.
    if (a.resting && a.restCountsTime) runSkippedFrames(a, nowMilliseconds);
    a.host.clock.beginFrame(nowMilliseconds, a.resting && !a.restCountsTime);
    a.host.input.beginFrame(static_cast<float>(a.host.screen.width()),
                            static_cast<float>(a.host.screen.height()));
    a.scene->frame();
    a.scene->widgets().flushChanges(a.sink);
    a.sink.apply();
    tobrel_js_audio_follow_clock();
    a.resting = false;
    const bool countsTime = a.scene->countsTimeAtRest();
    if (a.host.input.touchCount() > 0 || a.scene->hasWork() || (countsTime && !a.sink.playsMotions())) {
        return 0.0;
    }
    a.resting = true;
    a.restCountsTime = countsTime;
    const std::optional<float> due = a.scene->nextWakeTime();
    if (!due) return -1.0;
    return std::max(0.0, static_cast<double>(*due - a.host.clock.time()) * 1000.0);
}

void tobrel_web_click(int widget) {
    const HostEvent event;
    if (event.scene() != nullptr) event.scene()->click(app().sink.nameOf(widget));
}

void tobrel_web_slider(int widget, double value) {
    const HostEvent event;
    // Into the float range first: a double beyond it has no float to convert to.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    const auto v = static_cast<float>(std::isnan(value) ? value : std::clamp(value, -FLOAT_MAX, FLOAT_MAX));
    if (event.scene() != nullptr) event.scene()->setSliderValue(app().sink.nameOf(widget), v);
}

void tobrel_web_toggle(int widget, int on) {
    const HostEvent event;
    if (event.scene() != nullptr) event.scene()->setToggle(app().sink.nameOf(widget), on != 0);
}

void tobrel_web_dropdown(int widget, int index) {
    const HostEvent event;
    if (event.scene() != nullptr) event.scene()->setDropdown(app().sink.nameOf(widget), index);
}

void tobrel_web_pointer(int widget, int down) {
    const HostEvent event;
    if (event.scene() == nullptr) return;
    const std::string& name = app().sink.nameOf(widget);
    if (down != 0) {
        event.scene()->pointerDown(name);
    } else {
        event.scene()->pointerUp(name);
    }
}

int tobrel_web_step(int axis, int increase) {
    const HostEvent event;
    if (event.scene() == nullptr) return 0;
    const bool used = event.scene()->keyStep(
        axis == 0 ? tobrel::SwipeDirection::Vertical : tobrel::SwipeDirection::Horizontal, increase != 0);
    return used ? 1 : 0;
}

int tobrel_web_key() {
    const HostEvent event;
    return event.scene() != nullptr && event.scene()->keyPressed() ? 1 : 0;
}

int tobrel_web_escape() {
    const HostEvent event;
    return event.scene() != nullptr && event.scene()->escapePressed() ? 1 : 0;
}

void tobrel_web_visibility(int visible) {
    const HostEvent event;
    if (event.scene() != nullptr) event.scene()->setBackground(visible == 0);
}

void tobrel_web_media_action(int action) {
    const HostEvent event;
    if (event.scene() != nullptr && event.scene()->appControl() != nullptr) {
        event.scene()->appControl()->mediaAction(action == 0   ? tobrel::MediaAction::Play
                                                 : action == 1 ? tobrel::MediaAction::Pause
                                                               : tobrel::MediaAction::Stop);
    }
}

void tobrel_web_audio_taken() {
    const HostEvent event;
    if (event.scene() != nullptr && event.scene()->appControl() != nullptr) {
        event.scene()->appControl()->audioOutputTaken();
    }
}

// The player plans again with the clip's length, at the next frame.
void tobrel_web_clip_decoded(int clip, double seconds) {
    const HostEvent event;
    app().host.resources.clipDecoded(clip, static_cast<float>(seconds));
}

void tobrel_web_resize() {
    const HostEvent event;
    app().host.screen.refresh();
    if (event.scene() != nullptr) event.scene()->screenSizeChanged();
}

void tobrel_web_storage_changed(const char* path, const char* text, const char* replaced) {
    const HostEvent event;
    if (event.scene() == nullptr || !app().host.storage.onStoredElsewhere) return;
    tobrel::StoredElsewhere stored{path, text, std::nullopt};
    if (replaced != nullptr) stored.replaced = replaced;
    app().host.storage.onStoredElsewhere(stored);
}

void tobrel_web_clip_unavailable() {
    const HostEvent event;
    if (event.scene() == nullptr) return;
    if (tobrel::AppControl* control = event.scene()->appControl()) control->soundClipUnavailable();
}

// The outcome comes long after the press, often while the loop sleeps.
void tobrel_web_share_done(int id, int outcome) {
    const HostEvent event;
    event.scene();
    app().host.system.shareDone(id, outcome == 1   ? tobrel::ShareOutcome::Copied
                                    : outcome == 2 ? tobrel::ShareOutcome::Unavailable
                                                   : tobrel::ShareOutcome::Shared);
}

void tobrel_web_export_done(int id, int outcome) {
    const HostEvent event;
    event.scene();
    app().host.system.exportDone(id, outcome == 0   ? tobrel::ExportOutcome::Shared
                                     : outcome == 1 ? tobrel::ExportOutcome::Saved
                                                    : tobrel::ExportOutcome::Unavailable);
}

void tobrel_web_heart_event(int sensorEvent) {
    const HostEvent event;
    if (event.scene() != nullptr && event.scene()->heart() != nullptr) {
        event.scene()->heart()->sensorEvent(sensorEvent == 0   ? tobrel::HeartSensorEvent::Connected
                                            : sensorEvent == 1 ? tobrel::HeartSensorEvent::Lost
                                                               : tobrel::HeartSensorEvent::Failed);
    }
}

unsigned char* tobrel_web_heart_buffer() {
    static unsigned char buffer[TOBREL_HEART_BUFFER_SIZE];
    return buffer;
}

void tobrel_web_heart_measurement(int length) {
    const HostEvent event;
    const auto size = static_cast<std::size_t>(std::clamp(length, 0, TOBREL_HEART_BUFFER_SIZE));
    if (event.scene() != nullptr && event.scene()->heart() != nullptr) {
        event.scene()->heart()->measurement({tobrel_web_heart_buffer(), size});
    }
}

void tobrel_web_scroll_heights(int widget, double viewHeight, double contentHeight) {
    const HostEvent event;
    if (event.scene() == nullptr) return;
    if (auto* view = event.scene()->widgets().find<tobrel::ScrollView>(app().sink.nameOf(widget))) {
        view->setHeights(static_cast<float>(viewHeight), static_cast<float>(contentHeight));
    }
}

}  // extern "C"
