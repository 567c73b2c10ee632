/*
 * Does the file work in the emulated folder and, once a write or rename has succeeded, asks the
 * page to persist it; after a failure nothing is passed on.
 */
#include "platform/web/web_storage.hpp"

#include <sys/stat.h>

#include "platform/files.hpp"
#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

std::string WebStorage::join(const std::string& folder, const std::string& name) const {
    // An empty folder leaves the name as it is, and a trailing slash is not doubled: "/data" and
    // "/data/" both give "/data/a.txt" for "a.txt".
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool WebStorage::exists(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::optional<std::string> WebStorage::readText(const std::string& path, std::size_t maxBytes) const {
    // Must come before the read, or the text returned could be older than a save from another tab.
    tobrel_js_storage_refresh(path.c_str());
    return readFile(path, maxBytes);
}

WriteResult WebStorage::replaceText(const std::string& path, const std::string& text) {
    WriteResult result = replaceFile(path, text);
    if (result) tobrel_js_storage_persist(path.c_str());
    return result;
}

WriteResult WebStorage::rename(const std::string& from, const std::string& to) {
    WriteResult result = renameFile(from, to);
    // A rename changes two paths, so null is passed in place of a single one.
    if (result) tobrel_js_storage_persist(nullptr);
    return result;
}

WriteResult WebStorage::appendText(const std::string& path, const std::string& text) {
    WriteResult result = appendFile(path, text);
    if (result) tobrel_js_storage_persist(path.c_str());
    return result;
}

}  // namespace tobrel::web
