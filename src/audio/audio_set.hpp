#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace tobrel {

class Resources;

// One sound set: named clips played in order, one per breathing phase, each with its
// fade-out duration; the current position, and the clips loaded so far.
class AudioSet {
public:
    static constexpr const char* DEFAULT_NAME = "Default Name";
    static constexpr const char* CLIPS_FOLDER = "AudioClips/";

    const std::vector<std::string>& ClipNames() const { return m_clipNames; }
    void setClipNames(std::vector<std::string> names) { m_clipNames = std::move(names); }
    const std::string& Name() const { return m_name; }
    void setName(const std::string& name);
    const std::vector<float>& ClipFadeoutDurations() const { return m_clipFadeoutDurations; }
    void setClipFadeoutDurations(std::vector<float> durations) {
        m_clipFadeoutDurations = std::move(durations);
    }
    std::int32_t ClipIndex() const { return m_clipIndex; }
    void setClipIndex(std::int32_t index);
    int size() const { return static_cast<int>(m_clipNames.size()); }

    // The clip at the current position, loaded on first use; null when its resource is missing.
    std::shared_ptr<const AudioClip> getCurrentClip(const Resources& resources);
    float getCurrentFadeoutDuration() const;
    void nextClip();
    void previousClip();
    // Forgets every loaded clip.
    void reset() { m_clips.clear(); }

private:
    std::vector<std::string> m_clipNames;
    std::map<std::string, std::shared_ptr<const AudioClip>> m_clips;
    std::string m_name = DEFAULT_NAME;
    std::vector<float> m_clipFadeoutDurations;
    std::int32_t m_clipIndex = 0;
};

}  // namespace tobrel
