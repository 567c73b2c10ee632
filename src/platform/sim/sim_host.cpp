/*
 * Stands in for a device: the clock moves by the steps handed to beginFrame and skipFrame, and
 * sounds and vibrations become records stamped with its time. Audio is worked out late: schedule
 * queues commands with their times, and catchUp carries out the due ones when a source is queried,
 * rescheduled or destroyed, or when SimAudio::events gathers the shared event list. Clips are
 * reduced to a name and a length read from the file's headers. Storage works on real files through
 * the functions of files.hpp, unless m_failWrites makes its writes report a full disk. SimHost
 * bundles the parts into one Host.
 */
#include "platform/sim/sim_host.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.hpp"

namespace tobrel::sim {

namespace fs = std::filesystem;

void SimClock::beginFrame(float dt) {
    m_time += static_cast<double>(dt);
    m_frameTime = dt;
    ++m_frameCount;
}

// Moves the time and the frame count on but leaves m_frameTime as it was, unlike beginFrame.
void SimClock::skipFrame(float dt) {
    m_time += static_cast<double>(dt);
    ++m_frameCount;
}

// Catches up first, so that commands already due still reach the event list, which outlives the
// source.
SimAudioSource::~SimAudioSource() {
    catchUp();
    const auto it = m_audio.m_sources.find(m_name);
    // createSource may have given the name to a newer source since; that one's entry must stay.
    if (it != m_audio.m_sources.end() && it->second == this) m_audio.m_sources.erase(it);
}

double SimAudioSource::now() const {
    return static_cast<double>(m_clock.time());
}

std::shared_ptr<const AudioClip> SimAudioSource::clip() const {
    return m_clip;
}

// Replaces the plan from `from` on. The first catchUp carries out what the old plan had due by
// now, before any of it can be dropped; the last one does the same for new commands whose time has
// already come.
void SimAudioSource::schedule(double from, const std::vector<AudioCommand>& commands) {
    ++m_schedules;
    catchUp();
    // With commands pending at 4 and 6 and `from` at 5, the one at 4 stays and the one at 6 goes.
    std::erase_if(m_pending, [from](const AudioCommand& c) { return c.at >= from; });
    m_pending.insert(m_pending.end(), commands.begin(), commands.end());
    // Stable, so commands for the same moment run in the order given; catchUp and volume both rely
    // on m_pending being in time order.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const AudioCommand& a, const AudioCommand& b) { return a.at < b.at; });
    catchUp();
}

// Const because the queries call it. It stops at the first command not yet due, and erases only
// after the loop, since carryOut works on references into m_pending.
void SimAudioSource::catchUp() const {
    const double t = now();
    std::size_t done = 0;
    while (done < m_pending.size() && m_pending[done].at <= t) carryOut(m_pending[done++]);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(done));
}

// Uses the command's own time, not the current one, so the outcome is the same however late
// catchUp comes.
void SimAudioSource::carryOut(const AudioCommand& c) const {
    m_volume = c.volume;
    m_volumeAt = c.at;
    switch (c.kind) {
        case AudioCommandKind::Play:
            m_playing = c.clip;
            m_startedAt = c.at;
            ++m_playCount;
            break;
        case AudioCommandKind::Stop:
            m_playing.reset();
            break;
        case AudioCommandKind::Fade:
            // A fade only sets the volume and its time; it leaves no event.
            return;
    }
    m_events.push_back(
        {static_cast<float>(c.at), m_name, audioCommandKindName(c.kind), c.clip ? c.clip->name : ""});
    // A stop is recorded under the name of the source's own clip when it has one, whatever clip
    // the command carries.
    if (c.kind == AudioCommandKind::Stop && m_clip) m_events.back().clip = m_clip->name;
}

float SimAudioSource::volume() const {
    catchUp();
    // Along the line to the next fade's point.
    if (!m_pending.empty() && m_pending.front().kind == AudioCommandKind::Fade) {
        const AudioCommand& next = m_pending.front();
        const double span = next.at - m_volumeAt;
        if (span > 0.0) {
            // From volume 1 at time 10 towards a fade to 0 at time 12, time 10.5 gives f = 0.25
            // and a volume of 0.75.
            const double f = (now() - m_volumeAt) / span;
            return m_volume + static_cast<float>(f) * (next.volume - m_volume);
        }
    }
    return m_volume;
}

// A clip that has run its length leaves m_playing set; the comparison with its length is what ends
// it.
bool SimAudioSource::isPlaying() const {
    catchUp();
    // Without a clip a source "plays" nothing and stops at once.
    return m_playing != nullptr && now() - m_startedAt < static_cast<double>(m_playing->length);
}

int SimAudioSource::playCount() const {
    catchUp();
    return m_playCount;
}

std::unique_ptr<AudioSource> SimAudio::createSource(const std::string& name) {
    auto src = std::make_unique<SimAudioSource>(name, m_clock, m_events, *this);
    // The map holds a plain pointer while the caller owns the source. The source's destructor
    // removes the entry, so this SimAudio must outlive its sources.
    m_sources[name] = src.get();
    return src;
}

// Each source appends its events in a batch when it catches up, so the shared list is out of order
// across sources until it is sorted here.
const std::vector<AudioEvent>& SimAudio::events() const {
    for (const auto& [name, source] : m_sources) source->catchUp();
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const AudioEvent& a, const AudioEvent& b) { return a.time < b.time; });
    return m_events;
}

SimAudioSource* SimAudio::source(const std::string& name) const {
    const auto it = m_sources.find(name);
    return it == m_sources.end() ? nullptr : it->second;
}

namespace {

// Length in seconds of a PCM WAV file, from its header; negative when it is not one.
double wavLength(const std::string& bytes) {
    // Little-endian read without a bounds check: the caller makes sure that four bytes follow
    // `at`.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
    std::uint32_t byteRate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        // The byte rate lies 8 bytes into the chunk's content, which starts at + 8, hence at + 16
        // and the need for 20 bytes.
        if (id == "fmt " && at + 20 <= bytes.size()) byteRate = u32(at + 16);
        if (id == "data") {
            // The length comes from the size the header states: 352800 bytes at 176400 per second
            // are 2 seconds. The "fmt " chunk has to come first, or there is no rate to divide by.
            return byteRate == 0 ? -1 : static_cast<double>(size) / byteRate;
        }
        at += 8 + size + (size & 1u);
    }
    return -1;
}

// Length in seconds of an MPEG audio Layer III file, from its frame headers; negative when
// it holds no frame. An ID3v2 tag in front is skipped, and a leading Xing/Info frame (the
// encoder's table of contents, silent) is not counted.
double mp3Length(const std::string& bytes) {
    auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])); };
    std::size_t at = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        // The tag's size has seven bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the
        // frames start at 267 with the 10-byte header.
        at = 10 +
             ((byte(6) & 0x7Fu) << 21 | (byte(7) & 0x7Fu) << 14 | (byte(8) & 0x7Fu) << 7 | (byte(9) & 0x7Fu));
    }
    static constexpr int BITRATES_V1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                            112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int BITRATES_V2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static constexpr int RATES_V1[4] = {44100, 48000, 32000, 0};
    double seconds = 0.0;
    bool first = true;
    while (at + 4 <= bytes.size()) {
        const unsigned b1 = byte(at + 1), b2 = byte(at + 2);
        const unsigned version = (b1 >> 3) & 3u;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        // Anything that is not a Layer III frame header ends the count, such as a tag after the
        // last frame; the seconds added so far still stand.
        if (byte(at) != 0xFFu || (b1 & 0xE0u) != 0xE0u || version == 1u || ((b1 >> 1) & 3u) != 1u) break;
        const bool mpeg1 = version == 3u;
        const int kbps = (mpeg1 ? BITRATES_V1 : BITRATES_V2)[b2 >> 4];
        int rate = RATES_V1[(b2 >> 2) & 3u];
        if (kbps == 0 || rate == 0) break;
        if (!mpeg1) rate /= version == 2u ? 2 : 4;
        // The division drops the fraction and the padding bit adds one byte: MPEG-1 at 128 kbps
        // and 44100 Hz gives 417 bytes, or 418 when padded. The next header is looked for exactly
        // there.
        const std::size_t frame =
            static_cast<std::size_t>((mpeg1 ? 144 : 72) * kbps * 1000 / rate) + ((b2 >> 1) & 1u);
        const bool table =
            first && (bytes.find("Xing", at) < at + frame || bytes.find("Info", at) < at + frame);
        if (!table) seconds += static_cast<double>(mpeg1 ? 1152 : 576) / rate;
        first = false;
        at += frame;
    }
    return seconds > 0.0 ? seconds : -1;
}

constexpr std::size_t MAX_CLIP_BYTES = 16u << 20;

}  // namespace

std::optional<std::string> SimResources::loadText(const std::string& path) const {
    if (m_folder.empty()) return std::nullopt;
    return readTextResource(m_folder, path);
}

// Counts each request, even one that finds nothing, and reads the file anew each time. A ".wav" is
// preferred; ".mp3" is tried only when the first cannot be read or exceeds MAX_CLIP_BYTES.
std::shared_ptr<const AudioClip> SimResources::loadAudio(const std::string& path) const {
    ++m_audioLoads[path];
    if (m_folder.empty()) return nullptr;
    using LengthOf = double (*)(const std::string&);
    for (const auto& [extension, lengthOf] : {std::pair<const char*, LengthOf>{".wav", wavLength},
                                              std::pair<const char*, LengthOf>{".mp3", mp3Length}}) {
        const auto bytes = readFile(m_folder + "/" + path + extension, MAX_CLIP_BYTES);
        if (!bytes) continue;
        const double length = lengthOf(*bytes);
        // A file that was read but has no length ends the search: a bad ".wav" is not replaced by
        // an ".mp3" beside it.
        if (length < 0) return nullptr;
        return std::make_shared<AudioClip>(AudioClip{path, static_cast<float>(length)});
    }
    return nullptr;
}

int SimResources::audioLoads(const std::string& path) const {
    const auto it = m_audioLoads.find(path);
    return it == m_audioLoads.end() ? 0 : it->second;
}

SimStorage::SimStorage(std::string folder) : m_folder(std::move(folder)) {
    std::error_code ec;
    // The error code keeps a failure from throwing; construction then goes on without the folder.
    fs::create_directories(m_folder, ec);
}

std::string SimStorage::join(const std::string& folder, const std::string& name) const {
    return (fs::path(folder) / name).string();
}

bool SimStorage::exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::string> SimStorage::readText(const std::string& path, std::size_t maxBytes) const {
    return readFile(path, maxBytes);
}

WriteResult SimStorage::replaceText(const std::string& path, const std::string& text) {
    // Fails before touching the disk, so the old file keeps its content.
    if (m_failWrites)
        return {"cannot write " + path + ": " + std::error_code(ENOSPC, std::generic_category()).message()};
    WriteResult result = replaceFile(path, text);
    // Only successful replacements count; appends have a counter of their own and renames have
    // none.
    if (result) ++m_writes;
    return result;
}

WriteResult SimStorage::rename(const std::string& from, const std::string& to) {
    if (m_failWrites)
        return {"cannot rename " + from + ": " + std::error_code(ENOSPC, std::generic_category()).message()};
    return renameFile(from, to);
}

// Waits while another holder has the lock, and returns null when the folder cannot be opened or
// locked. Each call opens the folder anew, so a thread that still holds one lock would wait for
// itself.
std::unique_ptr<FolderLock> SimStorage::lockFolder() {
    return lockFolderOf(m_folder);
}

WriteResult SimStorage::appendText(const std::string& path, const std::string& text) {
    if (m_failWrites)
        return {"cannot append to " + path + ": " +
                std::error_code(ENOSPC, std::generic_category()).message()};
    WriteResult result = appendFile(path, text);
    if (result) ++m_appends;
    return result;
}

// The time last set plus the whole seconds the clock has moved since: set to 1000 at clock time
// 10, it reads 1002 at 12.7.
LocalTime SimSystem::localTime() const {
    const auto since = static_cast<std::int64_t>(std::floor(m_clock.exactTime() - m_localTimeSetAt));
    return {m_localTimeSet.unixSeconds + since, m_localTimeSet.utcOffsetMinutes};
}

void SimSystem::setLocalTime(LocalTime now) {
    m_localTimeSet = now;
    m_localTimeSetAt = m_clock.exactTime();
}

void SimVibration::vibrate(long milliseconds) {
    m_records.push_back({"vibrate", milliseconds, {}, HapticType::None, m_clock.time()});
}

void SimVibration::vibratePattern(const std::vector<long>& pattern, int /*repeat*/) {
    m_records.push_back({"pattern", 0, pattern, HapticType::None, m_clock.time()});
}

void SimVibration::standardVibration() {
    m_records.push_back({"standard", 0, {}, HapticType::None, m_clock.time()});
}

void SimVibration::haptic(HapticType kind) {
    m_records.push_back({"haptic", 0, {}, kind, m_clock.time()});
}

bool SimLog::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice counts once.
int SimLog::count(const std::string& text) const {
    int n = 0;
    for (const auto& l : m_lines) {
        if (l.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

// Hands out the lines added since the last call. They stay in m_lines, so contains and count still
// see them; m_read must not pass the end of m_lines.
std::vector<LogLine> SimLog::takeNew() {
    std::vector<LogLine> out(m_lines.begin() + static_cast<std::ptrdiff_t>(m_read), m_lines.end());
    m_read = m_lines.size();
    return out;
}

// m_host refers to this object's own members, in the order of Host's fields, so it is good only
// while the SimHost lives and stays in place.
SimHost::SimHost(std::string dataFolder, std::string resourcesFolder)
    : resources(std::move(resourcesFolder)), storage(std::move(dataFolder)), m_host{clock,     input,
                                                                                    screen,    audio,
                                                                                    resources, storage,
                                                                                    vibration, system,
                                                                                    log,       heart} {}

}  // namespace tobrel::sim
