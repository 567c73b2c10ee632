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
// caller gets the defaults and the reason goes to the log as a warning, and the file is kept
// aside as evidence before anything replaces it. Values beyond what the app's controls can
// give are brought into range, each logged. Nothing here throws.
//
// Other writers of the folder (another tab, another process) may store the file too. The
// object remembers the record as the file held it when this one last read or wrote it; what
// another writer changed since joins the live record before each save, and whenever the host
// tells of such a save, except where the live record holds a change of its own not yet saved.
// So no writer's change is undone by another's save of a different property.
class SettingsFile {
public:
    // Files larger than this are not settings files.
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u;
    // Damaged files kept aside, the newest first ("UserSettings.damaged-1.xml").
    static constexpr int KEPT_DAMAGED_FILES = 3;

    SettingsFile(Storage& storage, Log& log, std::string path);

    const std::string& path() const { return m_path; }
    bool exists() const;

    // The record in the file, or a new record with the defaults when there is no file or it
    // cannot be read. `versionNumber` is the application's version text, the default of
    // VersionNumber. A file that is there but cannot be read is renamed to damagedPath(1)
    // (older ones move up to KEPT_DAMAGED_FILES, the oldest goes), and damaged() says so.
    UserSettings load(const std::string& versionNumber);
    // The last load found a file that it could not read.
    bool damaged() const { return m_damaged; }
    // Where the n-th newest damaged file is kept (n from 1).
    std::string damagedPath(int n) const;

    // Takes in what other writers stored since (refresh), then replaces the file with the whole
    // record. False (and an error line in the log) when the write fails; the previous file is
    // then left as it was. `tookIn`, when given, says whether `settings` changed first.
    bool save(UserSettings& settings, bool* tookIn = nullptr);

    // Another writer stored `text`, replacing `replaced` (its own idea of the file, when known):
    // the properties it changed take its values in `settings`, except those `settings` changed
    // itself since the file was last read or written here. Returns whether `settings` changed.
    bool takeStored(UserSettings& settings, const std::string& text,
                    const std::optional<std::string>& replaced);
    // Reads the file again and takes in what another writer changed, as takeStored.
    bool refresh(UserSettings& settings);
    // Whether `settings` holds a change that the file (as last read or written here) lacks.
    bool hasUnsavedChanges(const UserSettings& settings) const;

    // The file's text for a record.
    static std::string toXml(const UserSettings& settings);

    // The record held by a file's text, or nothing when the text is not a readable settings
    // file; `failure`, when given, then receives the reason.
    static std::optional<UserSettings> fromXml(const std::string& text, const std::string& versionNumber,
                                               std::string* failure = nullptr);

private:
    // The record in a text, values brought into range (each logged); nothing when unreadable.
    std::optional<UserSettings> readStored(const std::string& text, std::string& failure);
    void keepDamagedFile();

    Storage& m_storage;
    Log& m_log;
    std::string m_path;
    std::string m_versionNumber;
    // The record and text as the file held them when last read or written here.
    std::optional<UserSettings> m_stored;
    std::string m_storedText;
    bool m_damaged = false;
};

}  // namespace tobrel
