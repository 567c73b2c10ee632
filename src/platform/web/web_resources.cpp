/*
 * Serves packaged texts and keeps one shared clip object per path, indexed also by the page's clip
 * number, so that a length reported later reaches the clips already handed out.
 */
#include "platform/web/web_resources.hpp"

#include "platform/files.hpp"
#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

std::optional<std::string> WebResources::loadText(const std::string& path) const {
    return readTextResource(RESOURCES_FOLDER, path);
}

std::shared_ptr<AudioClip> WebResources::clipOf(const std::string& path) const {
    auto& clip = m_clips[path];
    if (clip == nullptr) {
        clip = std::make_shared<AudioClip>(AudioClip{path, 0.0f});
        // The page numbers each file once; its length comes by that number.
        m_byNumber[tobrel_js_audio_clip(audioFile(path).c_str())] = clip;
    }
    return clip;
}

std::shared_ptr<const AudioClip> WebResources::loadAudio(const std::string& path) const {
    return clipOf(path);
}

void WebResources::prepareAudio(const std::string& path) const {
    clipOf(path);
}

void WebResources::clipDecoded(int clip, float seconds) {
    const auto it = m_byNumber.find(clip);
    // An unknown number is dropped, and the negated test drops NaN along with zero and negative
    // lengths. A repeated length leaves the revision alone, so the revision moves only when a
    // stored length changes.
    if (it == m_byNumber.end() || !(seconds > 0.0f) || it->second->length == seconds) return;
    it->second->length = seconds;
    ++m_lengthsRevision;
}

std::string audioFile(const std::string& path) {
    return path + ".mp3";
}

}  // namespace tobrel::web
