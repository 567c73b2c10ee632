#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_set.hpp"

namespace tobrel {

class Lang;
class Log;
class Resources;

// The catalogue of sound sets, read once at start-up, with the index of the current set.
class AudioSetsManager {
public:
    static constexpr const char* AUDIO_SETS_FILENAME = "AudioSets.xml";
    static constexpr const char* AUDIO_SETS_RESOURCE = "Config/AudioSets";

    // Reads the packaged catalogue. A missing or broken one gives null and logs an error
    // that names the problem.
    static std::unique_ptr<AudioSetsManager> getAudioSetsManager(const Resources& resources, Log& log);
    // Reads a catalogue from its text; null with `failure` saying why when it is broken.
    static std::unique_ptr<AudioSetsManager> fromXml(const std::string& text, std::string& failure);

    const std::vector<AudioSet>& AudioSetsList() const { return m_audioSetsList; }
    void setAudioSetsList(std::vector<AudioSet> list) { m_audioSetsList = std::move(list); }

    AudioSet& getCurrentAudioSet() { return m_audioSetsList.at(static_cast<std::size_t>(m_currentSetIndex)); }
    std::int32_t getCurrentAudioSetIndex() const { return m_currentSetIndex; }
    // Makes another set current (an index out of range keeps the current one), then saves
    // the settings file.
    void setCurrentAudioSetIndex(std::int32_t index);
    void nextAudioSet();
    void previousAudioSet();
    // The sets' names as the interface language shows them, in catalogue order.
    std::vector<std::string> localizedPlayslist(const Lang* lang) const;

    // How the settings file is saved (the session controller's save).
    std::function<void()> saveUserSettings;

private:
    std::vector<AudioSet> m_audioSetsList;
    std::int32_t m_currentSetIndex = 0;
};

}  // namespace tobrel
