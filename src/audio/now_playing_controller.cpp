#include "audio/now_playing_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app_control.hpp"
#include "engine/utilities.hpp"
#include "platform/formats.hpp"
#include "platform/singleton.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {
// The mark `mark` ("{0}", "{1}") in a text of the string table takes `value`.
std::string fill(std::string text, const char* mark, const std::string& value) {
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, 3, value);
    return text;
}
}  // namespace

namespace {
// The time left that the text shows, and the length of a session.
float timeLeft(const AppControl& app) {
    return std::max(0.0f, app.sessionLength() - app.sessionTotalElapsedTime());
}
// The wake comes a little after the whole seconds left turn: the elapsed time is a sum of frame
// times, which may reach the turn a hair after the clock does.
constexpr float TURN_MARGIN = 0.001f;
}  // namespace

void NowPlayingController::update() {
    const Inputs inputsNow = inputs();
    if (inputsNow == m_shownInputs) return;
    m_shownInputs = inputsNow;
    const NowPlaying now = current();
    // The position alone moves on at the system's end.
    NowPlaying unmoved = now;
    unmoved.position = m_shown.position;
    if (unmoved == m_shown) return;
    m_shown = now;
    context().host.audio.showNowPlaying(now);
}

NowPlayingController::Inputs NowPlayingController::inputs() const {
    Inputs out;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return out;
    const TimerState state = app->timerState();
    if (state != TimerState::Running && state != TimerState::Paused) return out;
    const UserSettings& s = app->userSettings();
    out.session = true;
    out.running = state == TimerState::Running;
    out.mode = s.mode();
    out.inhale = s.InhDuration();
    out.exhale = s.ExhDuration();
    out.frequency = s.Frequency();
    out.length = app->sessionLength();
    out.secondsLeft = std::ceil(timeLeft(*app));
    return out;
}

std::optional<float> NowPlayingController::wakeTime() const {
    const AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings() || app->timerState() != TimerState::Running ||
        !app->guidesInBackground()) {
        return std::nullopt;
    }
    const float left = timeLeft(*app);
    if (!(left > 0.0f)) return std::nullopt;
    // The text shows the whole seconds left, rounded up: it turns once `left` reaches the
    // whole second below.
    const float untilTurn = left - (std::ceil(left) - 1.0f);
    return context().host.clock.time() + untilTurn + TURN_MARGIN;
}

NowPlaying NowPlayingController::current() const {
    NowPlaying out;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return out;
    const TimerState state = app->timerState();
    if (state != TimerState::Running && state != TimerState::Paused) return out;
    const Lang* lang = Singleton<Lang>::instance(context());
    const auto text = [lang](const char* id) {
        return lang != nullptr ? lang->getString(id) : std::string(id);
    };
    const char separator = lang != nullptr ? lang->decimalSeparator() : '.';
    const UserSettings& s = app->userSettings();
    std::string rhythm;
    if (s.mode() == Mode::Advanced) {
        rhythm = fill(fill(text("nowplaying_in_out"), "{0}", formatGeneral(s.InhDuration(), separator)),
                      "{1}", formatGeneral(s.ExhDuration(), separator));
    } else {
        rhythm = fill(text("nowplaying_rate"), "{0}", formatTwoDecimals(s.Frequency(), separator));
    }
    const float left = timeLeft(*app);
    out.title = "Tobrel";
    out.text = rhythm + " · " +
               fill(text("nowplaying_left"), "{0}", Utilities::secondsToMinSecString(std::ceil(left)));
    out.state = state == TimerState::Running ? NowPlayingState::Playing : NowPlayingState::Paused;
    out.duration = app->sessionLength();
    out.position = std::min(app->sessionTotalElapsedTime(), out.duration);
    return out;
}

}  // namespace tobrel
