#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tobrel {

// The outcome of a write: success, or why it failed, in the system's words.
struct WriteResult {
    std::string failure;  // empty when the write succeeded
    explicit operator bool() const { return failure.empty(); }
};

// The application's private data folder.
class Storage {
public:
    virtual ~Storage() = default;
    virtual std::string dataFolder() const = 0;
    virtual std::string join(const std::string& folder, const std::string& name) const = 0;
    virtual bool exists(const std::string& path) const = 0;
    // The whole file, or nothing when it cannot be read or is larger than maxBytes.
    virtual std::optional<std::string> readText(const std::string& path, std::size_t maxBytes) const = 0;
    // Replaces the file atomically and durably: a reader, even after a power cut, finds the
    // old content or the new one, never a mix; two writers at once leave one of theirs whole.
    // On failure the old file is left and the result says why.
    virtual WriteResult replaceText(const std::string& path, const std::string& text) = 0;
    // Adds `text` at the end of the file (creating it), durably, without rewriting what is
    // there: an interrupted append leaves the old content followed by a part of `text`.
    virtual WriteResult appendText(const std::string& path, const std::string& text) = 0;
};

}  // namespace tobrel
