#pragma once

// Web host: the system's services and the log.
// Implements System over the browser: the platform from the user agent (an iPad that
// calls itself a Mac but has a touch screen is an iPhone-kind device), the language from
// the page's preferred language ("French" for any French, else "English"), addresses
// opened in a new tab (https: only; mailto: hands over to the mail program), sharing
// through the Web Share API or, without it, the clipboard (the page reports back how it
// went). A file is exported through the Web Share API where it can share files, else as a
// download. Log lines go to the console.
// Not implemented: quitting: a page cannot close its own tab, so canQuit() is false (the
// app offers no quit control) and quit() only logs (an installed app's window may close).

#include <functional>
#include <map>
#include <optional>

#include "platform/log.hpp"
#include "platform/system.hpp"

namespace tobrel::web {

class WebLog : public Log {
public:
    void info(const std::string& line) override;
    void warning(const std::string& line) override;
    void error(const std::string& line) override;
};

class WebSystem : public System {
public:
    explicit WebSystem(Log& log) : m_log(log) {}
    PlatformKind platform() const override;
    std::string systemLanguage() const override;
    void openUrl(const std::string& url) override;
    void shareText(const std::string& text, const std::string& url,
                   std::function<void(ShareOutcome)> done) override;
    void exportFile(const std::string& name, const std::string& mimeType, const std::string& content,
                    std::function<void(ExportOutcome)> done) override;
    // The page's answer to export request `id`.
    void exportDone(int id, ExportOutcome outcome);
    // The browser's clock and time zone, through the C library (which asks the page's Date).
    LocalTime localTime() const override;
    bool canQuit() const override { return false; }
    void quit() override;
    // The page's answer to share request `id`.
    void shareDone(int id, ShareOutcome outcome);

private:
    Log& m_log;
    // The browser does not change while the page lives: asked once (each vibration cue asks).
    mutable std::optional<PlatformKind> m_platform;
    std::map<int, std::function<void(ShareOutcome)>> m_pendingShares;
    int m_nextShare = 1;
    std::map<int, std::function<void(ExportOutcome)>> m_pendingExports;
    int m_nextExport = 1;
};

// The platform kind of a browser, from its user agent and its number of touch points.
PlatformKind platformOf(const std::string& userAgent, int maxTouchPoints);
// The system language's English name for the preferred language tag ("fr-CA", "en").
std::string languageOf(const std::string& languageTag);

}  // namespace tobrel::web
