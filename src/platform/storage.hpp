#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tobrel {

// The outcome of a write: success, or why it failed, in the system's words.
struct WriteResult {
    std::string failure;  // empty when the write succeeded
    explicit operator bool() const { return failure.empty(); }
};

// A file that another writer of the same folder (another tab of the app) has just stored:
// its new text, and the text it replaced as that writer knew it, when the host can tell.
struct StoredElsewhere {
    std::string path;
    std::string text;
    std::optional<std::string> replaced;
};

// Held while a read, a merge and a write must be one step for every writer of the folder.
class FolderLock {
public:
    virtual ~FolderLock() = default;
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
    // Gives a file (or whatever stands at `from`) the name `to`, replacing a file of that name.
    virtual WriteResult rename(const std::string& from, const std::string& to) = 0;
    // Keeps other writers of the folder waiting until the lock is dropped, where they can be
    // made to wait (other processes on one folder); nothing where writes are one at a time anyway.
    virtual std::unique_ptr<FolderLock> lockFolder() { return nullptr; }
    // Whether what is written outlives the application; false where the folder lives in memory
    // only (a browser that refuses every store).
    virtual bool keepsData() const { return true; }

    // Called, between frames, when another writer has stored a file of the folder; hosts
    // with no other writers never call it.
    std::function<void(const StoredElsewhere&)> onStoredElsewhere;
};

}  // namespace tobrel
