/*
 * Writes journal entries as CSV lines and reads such text back. Both directions go through
 * positionsOf, which maps each known column to its place in a given column list, so a file may
 * order its columns differently or hold extra ones. parseJournal cuts the text at line breaks,
 * tries the first line as the header, passes the others through splitFields and readEntry, and
 * notes a reason for each line it skips. Whoever appends should give journalEntryLine the columns
 * parseJournal returned, since the next parse drops a line whose field count differs from the
 * header's.
 */
#include "journal/journal_csv.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "journal/local_date.hpp"
#include "platform/formats.hpp"

namespace tobrel {

namespace {

// These values index both journalColumns() and the result of positionsOf, so their order must
// match the names there. A new column needs a name, a value here, a case in fieldOf and a read in
// readEntry.
enum Column {
    START,
    PLANNED,
    ACTUAL,
    COMPLETED,
    MODE,
    START_FREQ,
    END_FREQ,
    INHALE,
    EXHALE,
    RATIO,
    SOUND_SET
};

// The modes readMode tries. A mode missing here would still be written, but its lines would be
// skipped on reading as "unknown mode".
constexpr Mode MODES[] = {Mode::Normal, Mode::Advanced, Mode::Target, Mode::Yoga};

// A field as written: quoted when it holds a comma, a quote or a control character. Line breaks
// never go into a line.
std::string quotedField(std::string_view value) {
    std::string plain(value);
    // parseJournal splits at every '\n' without looking at quotes, so even a quoted line break
    // would cut the entry in two.
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    // The cast keeps UTF-8 bytes from 0x80 up from being negative, and so below 0x20, where char
    // is signed.
    const bool plainEnough = std::none_of(plain.begin(), plain.end(), [](char c) {
        return c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
    });
    if (plainEnough) return plain;
    std::string out = "\"";
    for (const char c : plain) {
        // A quote inside is doubled, which splitFields undoes: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The fields of one line, into `fields` (reused from line to line); false when a quoted field is
// left open or text follows its closing quote.
bool splitFields(std::string_view line, std::vector<std::string>& fields) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (true) {
        // Strings from earlier lines are reused with their capacity; the vector grows only for a
        // line with more fields than those before.
        if (count == fields.size()) fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        // A quote opens a quoted field only as its first character; in a"b it is plain text.
        if (i < line.size() && line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) return false;
                if (line[i] != '"') {
                    field += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            // Without another comma find gives npos, which min brings down to the line's end.
            const std::size_t end = std::min(line.find(',', i), line.size());
            field.assign(line.data() + i, end - i);
            i = end;
        }
        // The loop ends only right after a field, so "a," goes round once more and yields two
        // fields, the second empty.
        if (i == line.size()) break;
        // Only reached with something other than a comma after a closing quote, as in "a"b.
        if (line[i] != ',') return false;
        ++i;
    }
    // Drops what a longer line before this one left behind, so that size() is this line's own
    // count.
    fields.resize(count);
    return true;
}

// After false, out may hold a refused negative number; readEntry then gives up the whole entry.
bool readCount(const std::string& text, int& out) {
    return parseInt(text, out) && out >= 0;
}

// NaN and infinity are refused whatever parseFloat accepts: a single one would spoil an average
// taken over all entries.
bool readRate(const std::string& text, float& out) {
    return parseFloat(text, out) && std::isfinite(out) && out >= 0.0f;
}

std::optional<Mode> readMode(const std::string& text) {
    for (const Mode mode : MODES) {
        if (text == modeName(mode)) return mode;
    }
    return std::nullopt;
}

// Where each known column stands among the file's, or -1.
std::vector<int> positionsOf(const std::vector<std::string>& columns) {
    // Indexed by Column: for {"mode", "start"}, at[MODE] is 0, at[START] is 1 and the rest stay
    // -1. A name that occurs twice counts where it first stands.
    std::vector<int> at(journalColumns().size(), -1);
    for (std::size_t k = 0; k < journalColumns().size(); ++k) {
        const auto it = std::find(columns.begin(), columns.end(), journalColumns()[k]);
        if (it != columns.end()) at[k] = static_cast<int>(it - columns.begin());
    }
    return at;
}

// An entry from a line's fields; `failure` says why not.
std::optional<JournalEntry> readEntry(const std::vector<std::string>& fields, const std::vector<int>& at,
                                      std::string& failure) {
    // Needs a position for every column and as many fields as there are columns, since a -1 would
    // become a huge index. parseJournal checks both before it calls readEntry.
    const auto field = [&](Column c) -> const std::string& { return fields[std::size_t(at[c])]; };
    JournalEntry e;
    const std::optional<LocalTime> start = parseLocalTime(field(START));
    if (!start) {
        failure = "the start is not a local time";
        return std::nullopt;
    }
    e.start = *start;
    const std::optional<Mode> mode = readMode(field(MODE));
    if (!mode) {
        failure = "unknown mode";
        return std::nullopt;
    }
    e.mode = *mode;
    // Any other spelling, such as "True" or "1", fails the line instead of passing as not
    // completed.
    if (field(COMPLETED) != "true" && field(COMPLETED) != "false") {
        failure = "completed is neither true nor false";
        return std::nullopt;
    }
    e.completed = field(COMPLETED) == "true";
    if (!readCount(field(PLANNED), e.plannedSeconds) || !readCount(field(ACTUAL), e.actualSeconds)) {
        failure = "a duration is not a whole number of seconds";
        return std::nullopt;
    }
    if (!readRate(field(START_FREQ), e.startFrequency) || !readRate(field(END_FREQ), e.endFrequency) ||
        !readRate(field(INHALE), e.inhale) || !readRate(field(EXHALE), e.exhale) ||
        !readRate(field(RATIO), e.ratio)) {
        failure = "a rhythm is not a number";
        return std::nullopt;
    }
    e.soundSet = field(SOUND_SET);
    return e;
}

std::string fieldOf(const JournalEntry& e, std::size_t column) {
    switch (static_cast<Column>(column)) {
        case START:
            return formatLocalTime(e.start);
        case PLANNED:
            return std::to_string(e.plannedSeconds);
        case ACTUAL:
            return std::to_string(e.actualSeconds);
        case COMPLETED:
            return e.completed ? "true" : "false";
        case MODE:
            return modeName(e.mode);
        case START_FREQ:
            // The separator is fixed to a point whatever the interface language: a decimal comma
            // would split the number into two fields.
            return formatGeneral(e.startFrequency, '.');
        case END_FREQ:
            return formatGeneral(e.endFrequency, '.');
        case INHALE:
            return formatGeneral(e.inhale, '.');
        case EXHALE:
            return formatGeneral(e.exhale, '.');
        case RATIO:
            return formatGeneral(e.ratio, '.');
        case SOUND_SET:
            return quotedField(e.soundSet);
    }
    return {};
}

}  // namespace

const std::string& tornLineClosing() {
    static const std::string closing = {TORN_LINE_MARK, '\n'};
    return closing;
}

const std::vector<std::string>& journalColumns() {
    // Headers are matched against these exact names, so renaming one means that files with the old
    // name no longer have a recognised header.
    static const std::vector<std::string> columns = {"start",  "plannedSeconds", "actualSeconds", "completed",
                                                     "mode",   "startFrequency", "endFrequency",  "inhale",
                                                     "exhale", "ratio",          "soundSet"};
    return columns;
}

JournalText parseJournal(std::string_view text) {
    JournalText out;
    out.columns = journalColumns();
    out.endsMidLine = !text.empty() && text.back() != '\n';
    // From a session's start to its index in out.entries, to find the entry a later line replaces.
    std::unordered_map<std::int64_t, std::size_t> byStart;
    byStart.reserve(text.size() / 64);
    std::vector<int> at = positionsOf(out.columns);
    std::vector<std::string> fields;
    std::size_t lineNumber = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        std::string_view line =
            text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        // Moved on before any of the checks below, so that each `continue` goes to the next line.
        from = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        const auto skip = [&](const std::string& why) {
            out.skipped.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        // A line the writer did not finish: its fields may look whole and still be cut short.
        if (end == std::string_view::npos || (!line.empty() && line.back() == TORN_LINE_MARK)) {
            skip("cut short");
            if (end == std::string_view::npos) break;
            continue;
        }
        // Accepts files saved with CRLF line breaks, whose carriage return would otherwise end up
        // in the last field.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines give no reason in `skipped`, but they count in lineNumber, so reported
        // numbers match the file.
        if (line.empty()) continue;
        const bool split = splitFields(line, fields);
        if (lineNumber == 1 && split) {
            const std::vector<int> header = positionsOf(fields);
            if (std::none_of(header.begin(), header.end(), [](int p) { return p < 0; })) {
                out.columns = fields;
                out.hasHeader = true;
                at = header;
                continue;
            }
        }
        if (!split) {
            skip("an open quote");
            continue;
        }
        if (fields.size() != out.columns.size()) {
            skip(std::to_string(fields.size()) + " fields for " + std::to_string(out.columns.size()) +
                 " columns");
            continue;
        }
        std::string failure;
        std::optional<JournalEntry> entry = readEntry(fields, at, failure);
        if (!entry) {
            skip(failure);
            continue;
        }
        // try_emplace leaves an existing index alone, so a replaced entry keeps its first place:
        // starts 100, 200, 100 give two entries, the first with the third line's contents.
        const auto [it, added] = byStart.try_emplace(entry->start.unixSeconds, out.entries.size());
        if (added) {
            out.entries.push_back(std::move(*entry));
        } else {
            out.entries[it->second] = std::move(*entry);
        }
    }
    return out;
}

std::string journalHeaderLine(const std::vector<std::string>& columns) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) line += ',';
        // Names taken from a file's own header may hold commas or quotes, so they are quoted like
        // values.
        line += quotedField(columns[i]);
    }
    return line + "\n";
}

std::string journalEntryLine(const JournalEntry& entry, const std::vector<std::string>& columns) {
    const std::vector<int> at = positionsOf(columns);
    std::vector<std::string> fields(columns.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        // With an unknown column after the known eleven, the line ends in a comma, which
        // splitFields reads back as an empty twelfth field.
        if (at[k] >= 0) fields[std::size_t(at[k])] = fieldOf(entry, k);
    }
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        // Already quoted by fieldOf where needed; quoting again would double the quotes.
        line += fields[i];
    }
    return line + "\n";
}

std::string journalCsv(const std::vector<JournalEntry>& entries) {
    std::string text = journalHeaderLine(journalColumns());
    for (const JournalEntry& entry : entries) text += journalEntryLine(entry, journalColumns());
    return text;
}

}  // namespace tobrel
