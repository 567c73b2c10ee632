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
float secondsLeft(const AppControl& app) {
    return std::ceil(std::max(0.0f, app.sessionLength() - app.sessionTotalElapsedTime()));
}
}  // namespace

void NowPlayingController::update() {
    const Inputs now = inputs();
    if (now == m_shownInputs) return;
    m_shownInputs = now;
    const NowPlaying playing = current();
    if (playing == m_shown) return;
    m_shown = playing;
    context().host.audio.showNowPlaying(playing);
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
    out.secondsLeft = secondsLeft(*app);
    return out;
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
    out.title = "Tobrel";
    out.text = rhythm + " · " +
               fill(text("nowplaying_left"), "{0}", Utilities::secondsToMinSecString(secondsLeft(*app)));
    out.state = state == TimerState::Running ? NowPlayingState::Playing : NowPlayingState::Paused;
    return out;
}

}  // namespace tobrel
