#include "platform/web/web_storage.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxBytes) return std::nullopt;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string text(size, '\0');
    if (std::fread(text.data(), 1, size, file.get()) != size) return std::nullopt;
    return text;
}

std::string WebStorage::join(const std::string& folder, const std::string& name) const {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool WebStorage::exists(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::optional<std::string> WebStorage::readText(const std::string& path, std::size_t maxBytes) const {
    return readFile(path, maxBytes);
}

bool WebStorage::replaceText(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose flushes: its result says whether the file is complete.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    tobrel_js_storage_persist(path.c_str());
    return true;
}

}  // namespace tobrel::web
