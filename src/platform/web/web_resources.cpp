/*
 * Maps resource paths to packaged texts and to the site's audio files.
 */
#include "platform/web/web_resources.hpp"

#include "platform/files.hpp"
#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

std::optional<std::string> WebResources::loadText(const std::string& path) const {
    return readTextResource(RESOURCES_FOLDER, path);
}

// Names the clip to the page, then returns a handle at once with length 0; it does not wait for
// the page or learn whether the file exists.
std::shared_ptr<const AudioClip> WebResources::loadAudio(const std::string& path) const {
    tobrel_js_audio_clip(audioFile(path).c_str());
    return std::make_shared<AudioClip>(AudioClip{path, 0.0f});
}

void WebResources::prepareAudio(const std::string& path) const {
    tobrel_js_audio_clip(audioFile(path).c_str());
}

std::string audioFile(const std::string& path) {
    return path + ".mp3";
}

}  // namespace tobrel::web
