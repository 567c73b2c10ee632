/*
 * Reads and writes the user settings as an XML document and reconciles them with saves made by
 * other tabs or processes. load() must come first: it fixes the version number used in later reads
 * and sets the baseline, a pair of the last known record and its exact text. refresh() and save()
 * compare the file with that text and merge foreign changes through takeStored(), property by
 * property. Every value passes through the settings property table, so reading, writing and
 * merging all follow the same list. Parse failures travel back as a reason string, and load()
 * answers them with defaults after moving the bad file aside.
 */
#include "app/settings_file.hpp"

#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <pugixml.hpp>

#include "engine/settings_properties.hpp"
#include "platform/formats.hpp"

namespace tobrel {

namespace {

constexpr const char* ROOT_NAME = "UserSettings";
constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";

// Collects the serialiser's output. The serialiser writes a carriage return in a text as it
// is, and a reader turns it into a line feed; as a character reference it comes back whole.
// (The document's own line breaks are line feeds, so every one in the output is a text's.)
class StringWriter : public pugi::xml_writer {
public:
    // The serialiser may hand over its output in several pieces, so text is appended character by
    // character and no replacement depends on where a piece ends.
    void write(const void* data, std::size_t size) override {
        for (const char c : std::string_view(static_cast<const char*>(data), size)) {
            if (c == '\r') {
                m_text += "&#13;";
            } else {
                m_text += c;
            }
        }
    }
    // Moves the text out, so it is meant to be called once, after the document has been saved into
    // the writer.
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Just the four characters XML counts as white space. std::isspace would also accept vertical tab
// and form feed, and depends on the locale.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Returns a view into the caller's characters, so the result must not outlive them. Text of
// nothing but white space gives an empty view.
std::string_view trimXmlSpace(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A value quoted for a log line, cut short when long.
std::string quoted(const std::string& text) {
    // Counted in bytes: a text of 40 is shown whole, one of 41 becomes its first 40 followed by
    // three dots.
    constexpr std::size_t MAX_SHOWN = 40;
    if (text.size() <= MAX_SHOWN) return "\"" + text + "\"";
    return "\"" + text.substr(0, MAX_SHOWN) + "...\"";
}

std::string valueText(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, float>) {
                // The point is passed explicitly so that the stored form does not follow the
                // user's language.
                return formatGeneral(v, '.');
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else {
                return v;
            }
        },
        value);
}

// Reads `text` as a value of the same kind as `kind`; false when it is not one.
bool parseValue(const std::string& text, const SettingValue& kind, SettingValue& out, std::string& failure) {
    // Only the type held by `kind` matters, not its value. On failure `out` stays untouched and
    // `failure` says why. Strings are taken exactly as they stand, spaces included, while the
    // boolean branch trims first.
    return std::visit(
        [&](const auto& sample) -> bool {
            using T = std::decay_t<decltype(sample)>;
            if constexpr (std::is_same_v<T, int>) {
                int v = 0;
                if (!parseInt(text, v)) {
                    failure = quoted(text) + " is not a whole number";
                    return false;
                }
                out = v;
            } else if constexpr (std::is_same_v<T, float>) {
                float v = 0.0f;
                if (!parseFloat(text, v)) {
                    failure = quoted(text) + " is not a number";
                    return false;
                }
                // A float can parse and still be infinite or not a number; neither may enter the
                // record.
                if (!std::isfinite(v)) {
                    failure = quoted(text) + " is not a finite number";
                    return false;
                }
                out = v;
            } else if constexpr (std::is_same_v<T, bool>) {
                // The XML Schema boolean forms.
                const std::string_view t = trimXmlSpace(text);
                if (t == "true" || t == "1") {
                    out = true;
                } else if (t == "false" || t == "0") {
                    out = false;
                } else {
                    failure = quoted(text) + " is not true or false";
                    return false;
                }
            } else {
                out = text;
            }
            return true;
        },
        kind);
}

// The character data of a value element; false when it holds elements.
bool elementText(const pugi::xml_node& element, std::string& out) {
    // Joins the pieces, because one value may be split over several nodes: "a" followed by a CDATA
    // section holding "b" reads as "ab". An element without children gives an empty text, which is
    // a valid string but not a valid boolean.
    out.clear();
    for (const pugi::xml_node child : element.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += child.value();
                break;
            case pugi::node_element:
                return false;
            default:
                break;
        }
    }
    return true;
}

// The namespace an element declares as its default, or "" for none.
std::string_view defaultNamespace(const pugi::xml_node& element) {
    // pugixml does not resolve namespaces, so only an xmlns attribute on the element itself is
    // seen. A missing attribute reads as an empty string. The view points into the document and
    // lives only as long as it does.
    return element.attribute("xmlns").value();
}

// Strict about what it knows and lenient about what it does not: unknown elements are skipped, but
// one bad value in a known one rejects the whole record. Limits are not applied here; readStored()
// does that.
std::optional<UserSettings> readRecord(const std::string& text, const std::string& versionNumber,
                                       std::string& failure) {
    if (trimXmlSpace(text).empty()) {
        failure = "the file is empty";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // As a fragment, text beside the root element shows up as nodes instead of being dropped;
    // a value of white space alone is kept (a VersionNumber of " " reads back as " ").
    constexpr unsigned PARSE_OPTIONS =
        pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata_single;
    // load_buffer works on its own copy, so `text` stays intact for the caller, who keeps it as
    // the baseline.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), PARSE_OPTIONS, pugi::encoding_auto);
    if (!parsed) {
        failure = "malformed XML at offset " + std::to_string(parsed.offset) + ": " + parsed.description();
        return std::nullopt;
    }

    // Exactly one element at the top, and no text beside it.
    pugi::xml_node root;
    // Counted rather than stopping at the first, since a fragment parse accepts none or several;
    // `root` is used only once the count is known to be 1.
    int elements = 0;
    for (const pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) {
            root = node;
            ++elements;
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                   !trimXmlSpace(node.value()).empty()) {
            failure = "malformed XML: text outside the root element";
            return std::nullopt;
        }
    }
    if (elements != 1) {
        failure = elements == 0 ? "no root element" : "more than one root element";
        return std::nullopt;
    }
    if (std::strcmp(root.name(), ROOT_NAME) != 0) {
        failure = std::string("the root element is <") + root.name() + ">, not <" + ROOT_NAME + ">";
        return std::nullopt;
    }
    if (!defaultNamespace(root).empty()) {
        failure = "the root element is in the namespace " + std::string(defaultNamespace(root));
        return std::nullopt;
    }

    // Starts from the defaults, so a property absent from the file keeps its default value. If an
    // element occurs twice, the later one wins.
    UserSettings record(versionNumber);
    std::string value;
    for (const pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        const SettingProperty* property = findSettingProperty(element.name());
        // Elements of another version, or of another namespace, are not ours.
        if (property == nullptr || !defaultNamespace(element).empty()) continue;
        if (!elementText(element, value)) {
            failure = std::string(property->name) + " holds elements instead of a value";
            return std::nullopt;
        }
        SettingValue parsedValue;
        std::string reason;
        // The record's current value serves as the sample that tells parseValue() which type to
        // expect.
        if (!parseValue(value, property->get(record), parsedValue, reason)) {
            failure = std::string(property->name) + ": " + reason;
            return std::nullopt;
        }
        // A number can be well formed and still match no enumerator, which only the property's
        // setter can tell.
        if (!property->set(record, parsedValue)) {
            failure =
                std::string(property->name) + ": " + quoted(value) + " names no value of the enumeration";
            return std::nullopt;
        }
    }
    return record;
}

}  // namespace

SettingsFile::SettingsFile(Storage& storage, Log& log, std::string path)
    : m_storage(storage), m_log(log), m_path(std::move(path)) {}

bool SettingsFile::exists() const {
    return m_storage.exists(m_path);
}

UserSettings SettingsFile::load(const std::string& versionNumber) {
    m_versionNumber = versionNumber;
    m_damaged = false;
    // The defaults become the baseline before anything can fail. After a first launch or a damaged
    // file, untouched defaults therefore do not count as unsaved changes.
    m_stored = UserSettings(versionNumber);
    m_storedText.clear();
    std::string failure;
    try {
        if (!m_storage.exists(m_path)) {
            // A first launch: nothing is wrong.
            m_log.info("AppControl : no settings file yet; using the defaults");
            return UserSettings(versionNumber);
        }
        if (const auto text = m_storage.readText(m_path, MAX_FILE_BYTES); !text) {
            failure =
                "not a regular file, unreadable, or larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        } else if (auto record = readStored(*text, failure)) {
            // The baseline holds the record after clamping but the text as it was read, so a value
            // brought into range does not by itself count as unsaved.
            m_stored = *record;
            m_storedText = *text;
            return std::move(*record);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    m_log.warning("AppControl : the settings file could not be read (" + failure + "); using the defaults");
    m_damaged = true;
    keepDamagedFile();
    return UserSettings(versionNumber);
}

// Puts the number before the extension: "settings.xml" with n = 1 becomes
// "settings.damaged-1.xml". A path without that extension, or consisting of nothing else, gets the
// number appended.
std::string SettingsFile::damagedPath(int n) const {
    constexpr std::string_view EXTENSION = ".xml";
    const std::string number = ".damaged-" + std::to_string(n);
    if (m_path.size() > EXTENSION.size() && m_path.ends_with(EXTENSION))
        return m_path.substr(0, m_path.size() - EXTENSION.size()) + number + std::string(EXTENSION);
    return m_path + number;
}

// The evidence of what went wrong outlives the defaults that replace it: the damaged file
// moves aside (whatever it is: a file, a folder, a pipe), the older ones move up, and the
// oldest goes.
void SettingsFile::keepDamagedFile() {
    // Runs from the highest number down so that each slot is vacated before the next file moves
    // into it. If three are kept, 2 goes to 3, then 1 to 2, which frees 1 for the new file.
    for (int n = KEPT_DAMAGED_FILES - 1; n >= 1; --n) {
        if (m_storage.exists(damagedPath(n))) m_storage.rename(damagedPath(n), damagedPath(n + 1));
    }
    if (const WriteResult kept = m_storage.rename(m_path, damagedPath(1)); kept) {
        m_log.info("AppControl : the damaged settings file is kept as " + damagedPath(1));
    } else {
        m_log.error("AppControl : the damaged settings file could not be kept aside (" + kept.failure + ")");
    }
}

std::optional<UserSettings> SettingsFile::readStored(const std::string& text, std::string& failure) {
    auto record = readRecord(text, m_versionNumber, failure);
    if (!record) return record;
    for (const std::string& change : record->clampToLimits())
        m_log.warning("AppControl : a stored value is beyond its limits and is brought into range: " +
                      change);
    return record;
}

// A three-way merge: a value is taken only if the other writer changed it from its base and this
// side has no unsaved change to it. With 5 stored and 7 in their text, a local 5 becomes 7, but a
// local 6 stays. Returns whether `settings` changed. Unreadable text leaves both settings and
// baseline as they were.
bool SettingsFile::takeStored(UserSettings& settings, const std::string& text,
                              const std::optional<std::string>& replaced) {
    if (text == m_storedText) return false;
    std::string failure;
    auto theirs = readStored(text, failure);
    if (!theirs) {
        m_log.warning("AppControl : another save of the settings could not be read (" + failure +
                      "); kept ours");
        return false;
    }
    if (!m_stored) m_stored = UserSettings(m_versionNumber);
    // What the other writer started from: the text it replaced, else what this one last knew.
    std::optional<UserSettings> theirBase;
    // Their real starting point matters when they worked from an older text. If that held 3, they
    // still write 3 and we have 5 stored, they changed nothing and 5 stays; measured against our
    // 5, their 3 would look like a change and undo ours.
    if (replaced && *replaced != m_storedText) theirBase = readRecord(*replaced, m_versionNumber, failure);
    const UserSettings& base = theirBase ? *theirBase : *m_stored;
    bool changed = false;
    for (const SettingProperty& property : settingProperties()) {
        const SettingValue value = property.get(*theirs);
        if (value == property.get(base) || property.get(settings) != property.get(*m_stored)) continue;
        if (value == property.get(settings)) continue;
        property.set(settings, value);
        changed = true;
    }
    // Their record becomes the baseline even where our value was kept, so such a value now differs
    // from it and hasUnsavedChanges() reports it until it is saved.
    m_stored = std::move(theirs);
    m_storedText = text;
    if (changed) m_log.info("AppControl : took in the settings another tab or process saved");
    return changed;
}

bool SettingsFile::refresh(UserSettings& settings) {
    try {
        // Unlike load(), a file that cannot be read here is neither moved aside nor replaced by
        // defaults; the settings in memory simply stand.
        const auto text = m_storage.readText(m_path, MAX_FILE_BYTES);
        if (!text) return false;
        return takeStored(settings, *text, std::nullopt);
    } catch (const std::exception& e) {
        m_log.warning(std::string("AppControl : the settings file could not be read again (") + e.what() +
                      ")");
        return false;
    }
}

// Asked every frame: the records' fields are compared as they are, nothing is built.
bool SettingsFile::hasUnsavedChanges(const UserSettings& settings) const {
    // Before any load there is no baseline, and everything counts as unsaved.
    return !m_stored || !(settings == *m_stored);
}

bool SettingsFile::save(UserSettings& settings, bool* tookIn) {
    // No other writer of the folder comes between the reading and the writing.
    const auto lock = m_storage.lockFolder();
    // Merging comes before serialising, so the text written below already contains the other
    // writer's changes instead of overwriting them. `tookIn` is set even if the write then fails.
    const bool changed = refresh(settings);
    if (tookIn != nullptr) *tookIn = changed;
    const std::string text = toXml(settings);
    WriteResult written;
    try {
        written = m_storage.replaceText(m_path, text);
    } catch (const std::exception& e) {
        written = {e.what()};
    }
    if (!written) {
        m_log.error("AppControl : could not save the settings file " + m_path + " (" + written.failure + ")");
        return false;
    }
    // The baseline moves only after a successful write; after a failure the changes still count as
    // unsaved and a later save can try again.
    m_stored = settings;
    m_storedText = text;
    return true;
}

std::string SettingsFile::toXml(const UserSettings& settings) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(ROOT_NAME);
    root.append_attribute("xmlns:xsi") = XSI_NAMESPACE;
    root.append_attribute("xmlns:xsd") = XSD_NAMESPACE;
    for (const SettingProperty& property : settingProperties()) {
        // pugixml escapes markup characters in the value, and its indentation leaves elements
        // holding text alone, so no padding gets into a string.
        root.append_child(property.name).text().set(valueText(property.get(settings)).c_str());
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.take();
}

// Parses without touching the baseline and without clamping to limits. `failure` may be null and
// is written only when the result is empty.
std::optional<UserSettings> SettingsFile::fromXml(const std::string& text, const std::string& versionNumber,
                                                  std::string* failure) {
    std::string reason;
    auto record = readRecord(text, versionNumber, reason);
    if (!record && failure != nullptr) *failure = reason;
    return record;
}

}  // namespace tobrel
