#pragma once

// Whole-file reads and atomic replacement, for the hosts whose data folder and packaged
// resources are folders of a file system (a real one, or the web host's emulated one).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage.hpp"

namespace tobrel {

// The whole file, or nothing when it is missing, not a regular file, unreadable or larger
// than maxBytes (it is then not read at all). Opening never waits: a pipe or a device in the
// file's place is refused, not read.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes);

// Writes a new file of its own beside `path`, flushes it to the disk, renames it over `path`
// and flushes the folder, so a reader sees the old content or the new one, never a mix, even
// with other writers at once or after a power cut. On failure the old file is untouched and
// the result gives the system's reason. Temporary files that a killed writer left behind
// are cleared away once they are old enough to belong to no running write.
WriteResult replaceFile(const std::string& path, const std::string& text);

// Renames a file (or a folder, or whatever else stands there) and flushes the folder.
WriteResult renameFile(const std::string& from, const std::string& to);

// An exclusive lock on a folder, shared with every process that locks it the same way; it
// goes with the process, so a writer that is killed never keeps it.
std::unique_ptr<FolderLock> lockFolderOf(const std::string& folder);

// Writes `text` at the end of the file (creating it) and flushes it to the disk; a new
// file's folder is flushed too. The rest of the file is not touched: an interrupted write
// leaves it followed by a part of `text`.
WriteResult appendFile(const std::string& path, const std::string& text);

// A packaged text resource of `folder` by its path without extension: ".xml", then ".txt".
std::optional<std::string> readTextResource(const std::string& folder, const std::string& path);

}  // namespace tobrel
