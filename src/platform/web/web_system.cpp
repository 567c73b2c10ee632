/*
 * Connects the app's system requests to the browser's JavaScript. Shares and exports finish later:
 * a request stores its callback under a fresh id and hands that id to the page, and the matching
 * done method then finds, removes and runs the callback. Platform and language come from texts
 * that JavaScript copies into a C++ buffer, which free functions then classify. Log lines cross
 * the same bridge with a level from 0 to 2.
 */
#include "platform/web/web_system.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string_view>

#include "platform/web/js_bridge.hpp"

namespace tobrel::web {

namespace {

// A text that JS writes into a buffer: read it with a second call when the first was short.
template <class Fill>
std::string jsText(Fill fill) {
    // A returned length of 63 counts as complete in these 64 bytes, while a length of 100 grows
    // the buffer to 101 and asks again.
    std::string text(64, '\0');
    int length = fill(text.data(), static_cast<int>(text.size()));
    if (length >= static_cast<int>(text.size())) {
        text.resize(static_cast<std::size_t>(length) + 1);
        length = fill(text.data(), static_cast<int>(text.size()));
    }
    // Cuts off the unused tail; a negative length gives an empty text.
    text.resize(static_cast<std::size_t>(std::max(0, length)));
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

void WebLog::info(const std::string& line) {
    tobrel_js_log(0, line.c_str());
}

void WebLog::warning(const std::string& line) {
    tobrel_js_log(1, line.c_str());
}

void WebLog::error(const std::string& line) {
    tobrel_js_log(2, line.c_str());
}

PlatformKind platformOf(const std::string& userAgent, int maxTouchPoints) {
    const auto has = [&userAgent](std::string_view word) {
        return userAgent.find(word) != std::string::npos;
    };
    if (has("Android")) return PlatformKind::Android;
    if (has("iPhone") || has("iPad") || has("iPod")) return PlatformKind::IPhone;
    // A Mac user agent with 0 or 1 touch points falls through to Other.
    if (has("Macintosh") && maxTouchPoints > 1) return PlatformKind::IPhone;
    return PlatformKind::Other;
}

std::string languageOf(const std::string& languageTag) {
    // Without a separator, find_first_of gives npos and the whole tag is kept. "fr-CA" becomes
    // "fr" and so "French"; an empty tag ends as "English".
    std::string primary = languageTag.substr(0, languageTag.find_first_of("-_"));
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return primary == "fr" ? "French" : "English";
}

PlatformKind WebSystem::platform() const {
    if (!m_platform) {
        m_platform = platformOf(jsText(tobrel_js_system_user_agent), tobrel_js_system_max_touch_points());
    }
    return *m_platform;
}

std::string WebSystem::systemLanguage() const {
    const std::string languages = jsText(tobrel_js_system_languages);
    return languageOf(languages.substr(0, languages.find(',')));
}

void WebSystem::openUrl(const std::string& url) {
    if (startsWith(url, "https:")) {
        tobrel_js_system_open_url(url.c_str(), 1);
    } else if (startsWith(url, "mailto:")) {
        tobrel_js_system_open_url(url.c_str(), 0);
    } else {
        m_log.warning("openUrl refused (only https: and mailto: addresses open): " + url);
    }
}

void WebSystem::shareText(const std::string& text, const std::string& url,
                          std::function<void(ShareOutcome)> done) {
    const int id = m_nextShare++;
    // The request goes out even without a callback; shareDone then finds no entry for its id and
    // returns.
    if (done) m_pendingShares[id] = std::move(done);
    tobrel_js_system_share(text.c_str(), url.c_str(), id);
}

void WebSystem::shareDone(int id, ShareOutcome outcome) {
    const auto it = m_pendingShares.find(id);
    if (it == m_pendingShares.end()) return;
    // The callback is moved out and its entry erased before it runs, so it can start another share
    // itself, and a second answer with the same id does nothing.
    const auto done = std::move(it->second);
    m_pendingShares.erase(it);
    done(outcome);
}

void WebSystem::exportFile(const std::string& name, const std::string& mimeType, const std::string& content,
                           std::function<void(ExportOutcome)> done) {
    const int id = m_nextExport++;
    if (done) m_pendingExports[id] = std::move(done);
    tobrel_js_system_export(name.c_str(), mimeType.c_str(), content.c_str(), id);
}

void WebSystem::exportDone(int id, ExportOutcome outcome) {
    const auto it = m_pendingExports.find(id);
    if (it == m_pendingExports.end()) return;
    const auto done = std::move(it->second);
    m_pendingExports.erase(it);
    done(outcome);
}

LocalTime WebSystem::localTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, and the division turns it into minutes: 19800 becomes
    // 330.
    return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff / 60)};
}

void WebSystem::quit() {
    m_log.info("quit: a web page stays open; close its tab to leave");
    tobrel_js_system_quit();
}

}  // namespace tobrel::web
