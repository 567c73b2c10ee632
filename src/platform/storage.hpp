#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tobrel {

// The application's private data folder.
class Storage {
public:
    virtual ~Storage() = default;
    virtual std::string dataFolder() const = 0;
    virtual std::string join(const std::string& folder, const std::string& name) const = 0;
    virtual bool exists(const std::string& path) const = 0;
    // The whole file, or nothing when it cannot be read or is larger than maxBytes.
    virtual std::optional<std::string> readText(const std::string& path, std::size_t maxBytes) const = 0;
    // Replaces the file atomically: a reader sees the old content or the new one,
    // never a mix. Returns false (and leaves the old file) when the write fails.
    virtual bool replaceText(const std::string& path, const std::string& text) = 0;
};

}  // namespace tobrel
