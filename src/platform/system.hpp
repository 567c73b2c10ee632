#pragma once

#include <string>

namespace tobrel {

enum class PlatformKind { Android, IPhone, Other };

class System {
public:
    virtual ~System() = default;
    virtual PlatformKind platform() const = 0;
    // The system language's English name: "French", "English", "German"...
    virtual std::string systemLanguage() const = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void shareText(const std::string& text) = 0;
    virtual void quit() = 0;
};

}  // namespace tobrel
