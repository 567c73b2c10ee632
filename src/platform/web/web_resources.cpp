#include "platform/web/web_resources.hpp"

#include <sys/stat.h>

#include "platform/files.hpp"

namespace tobrel::web {

namespace {
std::string packaged(const std::string& path, const char* extension) {
    return std::string(WebResources::RESOURCES_FOLDER) + "/" + path + extension;
}
}  // namespace

std::optional<std::string> WebResources::loadText(const std::string& path) const {
    return readTextResource(RESOURCES_FOLDER, path);
}

std::shared_ptr<const AudioClip> WebResources::loadAudio(const std::string& path) const {
    if (audioFile(path).empty()) return nullptr;
    return std::make_shared<AudioClip>(AudioClip{path, 0.0f});
}

std::string audioFile(const std::string& path) {
    for (const char* extension : {".wav", ".ogg", ".mp3"}) {
        const std::string file = packaged(path, extension);
        struct stat info {};
        if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return file;
    }
    return {};
}

}  // namespace tobrel::web
