#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tobrel {

enum class PlatformKind { Android, IPhone, Other };

// How a share ended: handed to the system's share facility (or dismissed there by the
// user), put on the clipboard instead, or not possible at all.
enum class ShareOutcome { Shared, Copied, Unavailable };

// How a file handed to the user went: to the system's share sheet (or dismissed there), saved
// as a download, or nowhere.
enum class ExportOutcome { Shared, Saved, Unavailable };

// The wall clock where the device is: a moment and the local time zone's offset from UTC
// at that moment (it changes with daylight saving and with travel).
struct LocalTime {
    std::int64_t unixSeconds = 0;
    int utcOffsetMinutes = 0;
    bool operator==(const LocalTime&) const = default;
};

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
    // Hands a file to the user: the share sheet with the file where the system can share one,
    // else a download. `done` is told how it ended, possibly in a later frame.
    virtual void exportFile(const std::string& name, const std::string& mimeType, const std::string& content,
                            std::function<void(ExportOutcome)> done) = 0;
    // Now, on the device's wall clock (never the frame clock: it jumps when the user sets it).
    virtual LocalTime localTime() const = 0;
    // Whether quit() can end the application (a browser tab cannot close itself).
    virtual bool canQuit() const { return true; }
    virtual void quit() = 0;
};

}  // namespace tobrel
