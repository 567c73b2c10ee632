#pragma once

#include <functional>
#include <string>

namespace tobrel {

enum class PlatformKind { Android, IPhone, Other };

// How a share ended: handed to the system's share facility (or dismissed there by the
// user), put on the clipboard instead, or not possible at all.
enum class ShareOutcome { Shared, Copied, Unavailable };

class System {
public:
    virtual ~System() = default;
    virtual PlatformKind platform() const = 0;
    // The system language's English name: "French", "English", "German"...
    virtual std::string systemLanguage() const = 0;
    virtual void openUrl(const std::string& url) = 0;
    // Shares `text` with the address `url` (empty: none); `done` is told how the share
    // ended, possibly in a later frame.
    virtual void shareText(const std::string& text, const std::string& url,
                           std::function<void(ShareOutcome)> done) = 0;
    // Whether quit() can end the application (a browser tab cannot close itself).
    virtual bool canQuit() const { return true; }
    virtual void quit() = 0;
};

}  // namespace tobrel
