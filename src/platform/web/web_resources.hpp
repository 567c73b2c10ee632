#pragma once

// Web host: the packaged resources.
// Implements Resources: texts from the folder packaged with the page (tobrel.data, mounted
// at /resources) as "<path>.xml" or "<path>.txt"; audio clips are files of the site beside
// the page ("<path>.mp3"), so that only the clips of the sound set in use are downloaded.
// A clip is fetched and decoded once, when it is first named or prepared. Limits: whether a
// clip exists is only known once it is fetched, so a missing one plays as silence (and is
// logged by the page) instead of being nothing; a clip's length is 0 until the page has
// decoded it (it tells the length then: the player's rules need it to know what still sounds).

#include <map>
#include <memory>
#include <string>

#include "platform/resources.hpp"

namespace tobrel::web {

class WebResources : public Resources {
public:
    static constexpr const char* RESOURCES_FOLDER = "/resources";

    std::optional<std::string> loadText(const std::string& path) const override;
    std::shared_ptr<const AudioClip> loadAudio(const std::string& path) const override;
    void prepareAudio(const std::string& path) const override;
    // The page decoded the clip of number `clip` (as tobrel_js_audio_clip numbers it).
    void clipDecoded(int clip, float seconds);
    unsigned audioLengthsRevision() const override { return m_lengthsRevision; }

private:
    std::shared_ptr<AudioClip> clipOf(const std::string& path) const;

    mutable std::map<std::string, std::shared_ptr<AudioClip>> m_clips;
    mutable std::map<int, std::shared_ptr<AudioClip>> m_byNumber;
    unsigned m_lengthsRevision = 0;
};

// The site's file of the audio clip at `path`, relative to the page.
std::string audioFile(const std::string& path);

}  // namespace tobrel::web
