/*
 * Passes sound plans and media control texts from the core to the page's audio functions. A source
 * holds a page-side number from construction to destruction, and each call about it carries that
 * number. Clips cross as numbers too, and times are turned from clock seconds into page
 * milliseconds, so the clock must outlive the sources made with it.
 */
#include "platform/web/web_audio.hpp"

#include <algorithm>
#include <vector>

#include "platform/web/js_bridge.hpp"
#include "platform/web/web_clock_input.hpp"
#include "platform/web/web_resources.hpp"

namespace tobrel::web {

namespace {
// Asking for the number is also what starts the loading of a file not named before; 0 stands for
// no clip.
int clipNumber(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? tobrel_js_audio_clip(audioFile(clip->name).c_str()) : 0;
}
}  // namespace

WebAudioSource::WebAudioSource(const WebClock& clock)
    : m_clock(clock), m_id(tobrel_js_audio_source_create()) {}

WebAudioSource::~WebAudioSource() {
    tobrel_js_audio_source_release(m_id);
}

void WebAudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    m_clip = std::move(clip);
    // Named, it is fetched and decoded before it is due.
    clipNumber(m_clip);
}

// Replaces the plan from `from` onward; an empty list only clears it.
void WebAudioSource::schedule(double from, const std::vector<AudioCommand>& commands) {
    // Clock times become page times, in double precision.
    const double origin = m_clock.millisecondsAt(0.0f);
    std::vector<double> packed;
    packed.reserve(commands.size() * AUDIO_COMMAND_DOUBLES);
    for (const AudioCommand& c : commands) {
        // With the clock's zero at page time 5000 ms, a command at 2.5 s is due at 7500 ms.
        packed.push_back(origin + c.at * 1000.0);
        // The enum's numeric values cross as they are, so they must agree with the kinds the page
        // expects.
        packed.push_back(static_cast<double>(c.kind));
        packed.push_back(static_cast<double>(clipNumber(c.clip)));
        packed.push_back(static_cast<double>(std::clamp(c.volume, 0.0f, 1.0f)));
    }
    // The count is of commands, not doubles: 3 commands pack 12 numbers. The buffer lives only
    // until this method returns.
    tobrel_js_audio_source_schedule(m_id, origin + from * 1000.0, packed.data(),
                                    static_cast<int>(commands.size()));
}

float WebAudioSource::volume() const {
    return tobrel_js_audio_source_volume(m_id);
}

bool WebAudioSource::isPlaying() const {
    return tobrel_js_audio_source_playing(m_id) != 0;
}

std::unique_ptr<AudioSource> WebAudio::createSource(const std::string&) {
    return std::make_unique<WebAudioSource>(m_clock);
}

bool WebAudio::playsInBackground() const {
    return tobrel_js_audio_plays_in_background() != 0;
}

void WebAudio::showNowPlaying(const NowPlaying& nowPlaying) {
    // Any state other than playing or paused is sent as 0, none.
    tobrel_js_audio_now_playing(nowPlaying.title.c_str(), nowPlaying.text.c_str(),
                                nowPlaying.state == NowPlayingState::Playing  ? 1
                                : nowPlaying.state == NowPlayingState::Paused ? 2
                                                                              : 0,
                                nowPlaying.duration, nowPlaying.position);
}

}  // namespace tobrel::web
