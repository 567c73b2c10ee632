#pragma once

// Simulated host: a deterministic clock advanced by the caller, scripted touches,
// audio sources that play for their clip's length on the simulated clock, a real
// data folder, and recorders for vibrations, opened addresses, shares and log lines.
// It draws nothing and makes no sound; resources come from a folder on disk
// (texts as .xml/.txt files, audio clips as .wav or .mp3 files whose length is read from their
// headers).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.hpp"

namespace tobrel::sim {

class SimClock : public Clock {
public:
    float time() const override { return static_cast<float>(m_time); }
    float frameTime() const override { return m_frameTime; }
    long frameCount() const override { return m_frameCount; }
    // Starts a new frame that follows a frame of `dt` seconds.
    void beginFrame(float dt);
    // A frame of `dt` seconds that a host at rest skips: its time passes and it counts, but
    // nothing runs in it.
    void skipFrame(float dt);
    double exactTime() const { return m_time; }

private:
    double m_time = 0.0;
    float m_frameTime = 0.0f;
    long m_frameCount = 0;
};

class SimInput : public Input {
public:
    int touchCount() const override { return static_cast<int>(m_touches.size()); }
    Touch touch(int i) const override { return m_touches.at(static_cast<std::size_t>(i)); }
    bool primaryButtonDown() const override { return m_primaryDown; }
    void setTouches(std::vector<Touch> touches) { m_touches = std::move(touches); }
    void setPrimaryButtonDown(bool down) { m_primaryDown = down; }

private:
    std::vector<Touch> m_touches;
    bool m_primaryDown = false;
};

class SimScreen : public Screen {
public:
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    Rect safeArea() const override {
        return m_safeArea.value_or(Rect{0, 0, float(m_width), float(m_height)});
    }
    void setSleepTimeout(SleepTimeout timeout) override { m_sleepTimeout = timeout; }
    SleepTimeout sleepTimeout() const { return m_sleepTimeout; }
    // A new size brings its own safe area: the whole screen until one is given.
    void setSize(int width, int height) {
        m_width = width;
        m_height = height;
        m_safeArea.reset();
    }
    void setSafeArea(Rect area) { m_safeArea = area; }
    bool reducedMotion() const override { return m_reducedMotion; }
    void setReducedMotion(bool reduced) { m_reducedMotion = reduced; }

private:
    int m_width = 1080;
    int m_height = 1920;
    std::optional<Rect> m_safeArea;
    SleepTimeout m_sleepTimeout = SleepTimeout::SystemSetting;
    bool m_reducedMotion = false;
};

// What a source was told to do, and when.
struct AudioEvent {
    float time = 0.0f;
    std::string source;
    std::string kind;  // "play", "stop"
    std::string clip;  // the clip's name, empty for none
};

// A source that carries out its plan as the clock passes each command, exactly at the
// command's time: what it plays, and its volume along the plan's lines, at any moment.
class SimAudio;

class SimAudioSource : public AudioSource {
public:
    SimAudioSource(std::string name, const SimClock& clock, std::vector<AudioEvent>& events, SimAudio& audio)
        : m_name(std::move(name)), m_clock(clock), m_events(events), m_audio(audio) {}
    ~SimAudioSource() override;
    SimAudioSource(const SimAudioSource&) = delete;
    SimAudioSource& operator=(const SimAudioSource&) = delete;
    void setClip(std::shared_ptr<const AudioClip> clip) override { m_clip = std::move(clip); }
    std::shared_ptr<const AudioClip> clip() const override;
    void schedule(double from, const std::vector<AudioCommand>& commands) override;
    float volume() const override;
    bool isPlaying() const override;
    const std::string& name() const { return m_name; }
    int playCount() const;
    // Carries out the commands due by now.
    void catchUp() const;
    // The commands not yet carried out.
    const std::vector<AudioCommand>& pending() const { return m_pending; }
    // How many times the source was handed a plan.
    int schedules() const { return m_schedules; }

private:
    double now() const;
    void carryOut(const AudioCommand& c) const;

    std::string m_name;
    const SimClock& m_clock;
    std::vector<AudioEvent>& m_events;
    SimAudio& m_audio;
    std::shared_ptr<const AudioClip> m_clip;
    // The plan ahead, and what the source does since its last command.
    mutable std::vector<AudioCommand> m_pending;
    mutable std::shared_ptr<const AudioClip> m_playing;
    mutable double m_startedAt = 0.0;
    mutable float m_volume = 1.0f;
    mutable double m_volumeAt = 0.0;
    mutable int m_playCount = 0;
    int m_schedules = 0;
};

class SimAudio : public Audio {
public:
    explicit SimAudio(const SimClock& clock) : m_clock(clock) {}
    std::unique_ptr<AudioSource> createSource(const std::string& name) override;
    bool playsInBackground() const override { return m_playsInBackground; }
    // A host whose sound stops with its frames.
    void setPlaysInBackground(bool plays) { m_playsInBackground = plays; }
    void showNowPlaying(const NowPlaying& nowPlaying) override { m_nowPlaying = nowPlaying; }
    const NowPlaying& nowPlaying() const { return m_nowPlaying; }
    // Sources created so far, by name (owned by their components).
    SimAudioSource* source(const std::string& name) const;
    // Every play and stop of every source carried out by now, in time order.
    const std::vector<AudioEvent>& events() const;
    // Forgets the events, for long runs that read none.
    void clearEvents() { m_events.clear(); }

private:
    friend class SimAudioSource;
    const SimClock& m_clock;
    std::map<std::string, SimAudioSource*> m_sources;
    mutable std::vector<AudioEvent> m_events;
    bool m_playsInBackground = true;
    NowPlaying m_nowPlaying;
};

class SimResources : public Resources {
public:
    // An empty folder means no resources at all.
    explicit SimResources(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> loadText(const std::string& path) const override;
    std::shared_ptr<const AudioClip> loadAudio(const std::string& path) const override;
    // Counts audio loads per path, for tests of clip caching.
    int audioLoads(const std::string& path) const;

private:
    std::string m_folder;
    mutable std::map<std::string, int> m_audioLoads;
};

class SimStorage : public Storage {
public:
    explicit SimStorage(std::string folder);
    std::string dataFolder() const override { return m_folder; }
    std::string join(const std::string& folder, const std::string& name) const override;
    bool exists(const std::string& path) const override;
    std::optional<std::string> readText(const std::string& path, std::size_t maxBytes) const override;
    WriteResult replaceText(const std::string& path, const std::string& text) override;
    WriteResult rename(const std::string& from, const std::string& to) override;
    // Other runners on the same folder wait for it.
    std::unique_ptr<FolderLock> lockFolder() override;
    bool keepsData() const override { return !m_memoryOnly; }
    // Says the folder is kept in memory only, as a browser that refuses every store does.
    void setMemoryOnly(bool memoryOnly) { m_memoryOnly = memoryOnly; }
    WriteResult appendText(const std::string& path, const std::string& text) override;
    // Makes every later write fail, as a full disk would.
    void setFailWrites(bool fail) { m_failWrites = fail; }
    int writeCount() const { return m_writes; }
    int appendCount() const { return m_appends; }

private:
    std::string m_folder;
    bool m_failWrites = false;
    bool m_memoryOnly = false;
    int m_writes = 0;
    int m_appends = 0;
};

struct VibrationRecord {
    std::string kind;  // "vibrate", "pattern", "standard", "haptic"
    long milliseconds = 0;
    std::vector<long> pattern;
    HapticType haptic = HapticType::None;
    float time = 0.0f;
};

class SimVibration : public Vibration {
public:
    explicit SimVibration(const SimClock& clock) : m_clock(clock) {}
    bool hasVibrator() const override { return m_hasVibrator; }
    void vibrate(long milliseconds) override;
    void vibratePattern(const std::vector<long>& pattern, int repeat) override;
    void standardVibration() override;
    bool hapticSupported() const override { return m_hapticSupported; }
    void haptic(HapticType kind) override;
    void setHasVibrator(bool has) { m_hasVibrator = has; }
    void setHapticSupported(bool supported) { m_hapticSupported = supported; }
    const std::vector<VibrationRecord>& records() const { return m_records; }
    // Forgets the records, for long runs that read none.
    void clearRecords() { m_records.clear(); }

private:
    const SimClock& m_clock;
    bool m_hasVibrator = true;
    bool m_hapticSupported = false;
    std::vector<VibrationRecord> m_records;
};

// A file handed to the user.
struct ExportedFile {
    std::string name;
    std::string mimeType;
    std::string content;
};

class SimSystem : public System {
public:
    explicit SimSystem(const SimClock& clock) : m_clock(clock) {}
    PlatformKind platform() const override { return m_platform; }
    std::string systemLanguage() const override { return m_language; }
    void openUrl(const std::string& url) override { m_opened.push_back(url); }
    // Shares at once with the outcome set by setShareOutcome (Shared by default).
    void shareText(const std::string& text, const std::string& url,
                   std::function<void(ShareOutcome)> done) override {
        m_shared.push_back(text);
        m_sharedUrls.push_back(url);
        if (done) done(m_shareOutcome);
    }
    // Exports at once with the outcome set by setExportOutcome (Saved by default).
    void exportFile(const std::string& name, const std::string& mimeType, const std::string& content,
                    std::function<void(ExportOutcome)> done) override {
        m_exported.push_back({name, mimeType, content});
        if (done) done(m_exportOutcome);
    }
    void setExportOutcome(ExportOutcome outcome) { m_exportOutcome = outcome; }
    const std::vector<ExportedFile>& exportedFiles() const { return m_exported; }
    // The wall clock stands where setLocalTime put it, plus the simulated time since.
    LocalTime localTime() const override;
    void setLocalTime(LocalTime now);
    bool canQuit() const override { return m_canQuit; }
    void quit() override { m_quitRequested = true; }
    void setPlatform(PlatformKind kind) { m_platform = kind; }
    void setLanguage(std::string language) { m_language = std::move(language); }
    void setShareOutcome(ShareOutcome outcome) { m_shareOutcome = outcome; }
    void setCanQuit(bool canQuit) { m_canQuit = canQuit; }
    const std::vector<std::string>& openedUrls() const { return m_opened; }
    const std::vector<std::string>& sharedTexts() const { return m_shared; }
    const std::vector<std::string>& sharedUrls() const { return m_sharedUrls; }
    bool quitRequested() const { return m_quitRequested; }

private:
    PlatformKind m_platform = PlatformKind::Android;
    std::string m_language = "English";
    std::vector<std::string> m_opened;
    std::vector<std::string> m_shared;
    std::vector<std::string> m_sharedUrls;
    ShareOutcome m_shareOutcome = ShareOutcome::Shared;
    std::vector<ExportedFile> m_exported;
    ExportOutcome m_exportOutcome = ExportOutcome::Saved;
    const SimClock& m_clock;
    // 2026-01-05T09:00:00+01:00 (a Monday) at clock 0, until a test says otherwise.
    LocalTime m_localTimeSet{1767600000, 60};
    double m_localTimeSetAt = 0.0;
    bool m_canQuit = true;
    bool m_quitRequested = false;
};

// A heart-rate sensor that connects nothing by itself: it records what it was asked, and a
// test (or the runner) reports the outcome to the scene.
class SimHeartSensor : public HeartSensor {
public:
    bool available() const override { return m_available; }
    void connect() override { m_requests.push_back("connect"); }
    void reconnect() override { m_requests.push_back("reconnect"); }
    void disconnect() override { m_requests.push_back("disconnect"); }
    void setAvailable(bool available) { m_available = available; }
    // Every request so far: "connect", "reconnect", "disconnect".
    const std::vector<std::string>& requests() const { return m_requests; }

private:
    bool m_available = true;
    std::vector<std::string> m_requests;
};

struct LogLine {
    enum class Level { Info, Warning, Error } level;
    std::string text;
};

class SimLog : public Log {
public:
    void info(const std::string& line) override { m_lines.push_back({LogLine::Level::Info, line}); }
    void warning(const std::string& line) override { m_lines.push_back({LogLine::Level::Warning, line}); }
    void error(const std::string& line) override { m_lines.push_back({LogLine::Level::Error, line}); }
    const std::vector<LogLine>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    int count(const std::string& text) const;
    // Lines since the previous call.
    std::vector<LogLine> takeNew();
    // Forgets every line, for long runs that read none.
    void clear() {
        m_lines.clear();
        m_read = 0;
    }

private:
    std::vector<LogLine> m_lines;
    std::size_t m_read = 0;
};

// All services of the simulated host, wired into one Host.
class SimHost {
public:
    SimHost(std::string dataFolder, std::string resourcesFolder);
    Host& host() { return m_host; }

    SimClock clock;
    SimInput input;
    SimScreen screen;
    SimAudio audio{clock};
    SimResources resources;
    SimStorage storage;
    SimVibration vibration{clock};
    SimSystem system{clock};
    SimLog log;
    SimHeartSensor heart;

private:
    Host m_host;
};

}  // namespace tobrel::sim
