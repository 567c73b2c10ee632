#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/audio.hpp"

namespace tobrel {

// Packaged resources, by path without extension ("Texts/Strings").
class Resources {
public:
    virtual ~Resources() = default;
    // The text of a resource, or nothing when it is missing.
    virtual std::optional<std::string> loadText(const std::string& path) const = 0;
    // An audio clip, or null when it is missing or not a sound.
    virtual std::shared_ptr<const AudioClip> loadAudio(const std::string& path) const = 0;
    // A hint that the clip at `path` will be asked for soon: a host that fetches clips over
    // the network starts fetching and decoding it now. Nothing is loaded or reported.
    virtual void prepareAudio(const std::string& /*path*/) const {}
    // Moves on whenever a loaded clip's length changes (a host that learns the lengths as it
    // decodes the clips), so that what was worked out from the lengths is worked out again.
    virtual unsigned audioLengthsRevision() const { return 0; }
};

}  // namespace tobrel
