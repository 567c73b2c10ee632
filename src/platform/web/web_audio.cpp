/*
 * Forwards sound calls to the page through a source number, which the constructor obtains and the
 * destructor gives back. Clip and volume are also kept here, so their getters need no call to the
 * page.
 */
#include "platform/web/web_audio.hpp"

#include <algorithm>

#include "platform/web/js_bridge.hpp"
#include "platform/web/web_resources.hpp"

namespace tobrel::web {

WebAudioSource::WebAudioSource() : m_id(tobrel_js_audio_source_create()) {}

WebAudioSource::~WebAudioSource() {
    tobrel_js_audio_source_release(m_id);
}

void WebAudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    m_clip = std::move(clip);
    tobrel_js_audio_source_clip(m_id, m_clip ? tobrel_js_audio_clip(audioFile(m_clip->name).c_str()) : 0);
}

void WebAudioSource::setVolume(float volume) {
    m_volume = volume;
    // The page gets the clamped volume while m_volume keeps the request: 1.5 plays as 1 but reads
    // back as 1.5.
    tobrel_js_audio_source_volume(m_id, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioSource::play() {
    tobrel_js_audio_source_play(m_id);
}

void WebAudioSource::stop() {
    tobrel_js_audio_source_stop(m_id);
}

bool WebAudioSource::isPlaying() const {
    return tobrel_js_audio_source_playing(m_id) != 0;
}

std::unique_ptr<AudioSource> WebAudio::createSource(const std::string&) {
    return std::make_unique<WebAudioSource>();
}

}  // namespace tobrel::web
