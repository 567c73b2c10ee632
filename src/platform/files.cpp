#include "platform/files.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace tobrel {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t MAX_RESOURCE_BYTES = 16u << 20;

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

bool replaceFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose flushes: its result says whether the file is complete.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readTextResource(const std::string& folder, const std::string& path) {
    for (const char* extension : {".xml", ".txt"}) {
        if (auto text = readFile(folder + "/" + path + extension, MAX_RESOURCE_BYTES)) return text;
    }
    return std::nullopt;
}

}  // namespace tobrel
