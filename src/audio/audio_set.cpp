/*
 * Keeps a position in a list of clip names and loads the clip there on first use, holding it by
 * name for later calls. The same index picks the fade-out duration, so both follow each move.
 */
#include "audio/audio_set.hpp"

#include "platform/resources.hpp"

namespace tobrel {

void AudioSet::setName(const std::string& name) {
    if (!name.empty()) m_name = name;
}

void AudioSet::setClipIndex(std::int32_t index) {
    // The lower bound comes second: an empty set has `last` -1, which is then raised to 0.
    const std::int32_t last = size() - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    m_clipIndex = index;
}

std::shared_ptr<const AudioClip> AudioSet::getCurrentClip(const Resources& resources) {
    if (m_clipIndex < 0 || m_clipIndex >= size()) return nullptr;
    const std::string& name = m_clipNames[static_cast<std::size_t>(m_clipIndex)];
    if (const auto it = m_clips.find(name); it != m_clips.end()) return it->second;
    // A missing clip is remembered as nothing, so it is looked for only once.
    auto clip = resources.loadAudio(CLIPS_FOLDER + name);
    m_clips[name] = clip;
    return clip;
}

float AudioSet::getCurrentFadeoutDuration() const {
    if (m_clipIndex < 0 || static_cast<std::size_t>(m_clipIndex) >= m_clipFadeoutDurations.size())
        return 0.0f;
    return m_clipFadeoutDurations[static_cast<std::size_t>(m_clipIndex)];
}

void AudioSet::nextClip() {
    ++m_clipIndex;
    if (m_clipIndex >= size()) m_clipIndex = 0;
}

void AudioSet::previousClip() {
    --m_clipIndex;
    // In an empty set this gives -1, which the getters answer with null and 0.
    if (m_clipIndex < 0) m_clipIndex = size() - 1;
}

}  // namespace tobrel
