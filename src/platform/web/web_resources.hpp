#pragma once

// Web host: the packaged resources.
// Implements Resources over the resources folder packaged with the page (tobrel.data,
// mounted at /resources): texts are "<path>.xml" or "<path>.txt", audio clips
// "<path>.wav", ".ogg" or ".mp3". Limits: a clip's length is not measured (0): playback
// reports its own end; a clip that the browser cannot decode plays as silence.

#include <string>

#include "platform/resources.hpp"

namespace tobrel::web {

class WebResources : public Resources {
public:
    static constexpr const char* RESOURCES_FOLDER = "/resources";

    std::optional<std::string> loadText(const std::string& path) const override;
    std::shared_ptr<const AudioClip> loadAudio(const std::string& path) const override;
};

// The packaged file of the audio clip at `path`, or an empty text when there is none.
std::string audioFile(const std::string& path);

}  // namespace tobrel::web
