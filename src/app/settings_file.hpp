#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/user_settings.hpp"
#include "platform/log.hpp"
#include "platform/storage.hpp"

namespace tobrel {

// The settings record as an XML file in the private data folder.
//
// Form: an XML declaration naming UTF-8, then a root element UserSettings (no namespace
// of its own; the xsi/xsd declarations it carries are ignored) with one child per persisted
// property, named like the property, in the order of settingProperties(). Ints are decimal,
// floats the shortest text that reads back as the same 32-bit value (always with a point),
// bools "true"/"false", enumerations by value name, texts XML-escaped.
//
// Reading starts from the defaults and stores every known element through its setter, in
// document order; unknown elements are skipped. Any problem abandons the whole read: the
// caller gets the defaults and the reason goes to the log as a warning. Nothing here throws.
class SettingsFile {
public:
    // Files larger than this are not settings files.
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u;

    SettingsFile(Storage& storage, Log& log, std::string path);

    const std::string& path() const { return m_path; }
    bool exists() const;

    // The record in the file, or a new record with the defaults when there is no file or it
    // cannot be read. `versionNumber` is the application's version text, the default of
    // VersionNumber.
    UserSettings load(const std::string& versionNumber);

    // Replaces the file with the whole record. False (and an error line in the log) when the
    // write fails; the previous file is then left as it was.
    bool save(const UserSettings& settings);

    // The file's text for a record.
    static std::string toXml(const UserSettings& settings);

    // The record held by a file's text, or nothing when the text is not a readable settings
    // file; `failure`, when given, then receives the reason.
    static std::optional<UserSettings> fromXml(const std::string& text, const std::string& versionNumber,
                                               std::string* failure = nullptr);

private:
    Storage& m_storage;
    Log& m_log;
    std::string m_path;
};

}  // namespace tobrel
