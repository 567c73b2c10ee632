#include "audio/audio_manager.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <typeindex>

#include "audio/audio_sets_manager.hpp"
#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "platform/singleton.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {
const std::type_index KEY(typeid(AudioManager));
const char* const SOURCE_NAMES[GuidanceMachine::VOICES] = {"audioSource1", "audioSource2",
                                                           "endSessionSource"};

// Two plans that differ by less than this are the same to the ear: handing it again would only
// make the host redo what it does already.
constexpr double SAME_TIME = 0.001;
constexpr float SAME_VOLUME = 0.0001f;

// The coming phase changes are foreseen from the clock's sums in floats, which round a little
// differently from frame to frame (by up to a few tenths of a millisecond an hour into a
// session). A command the rules write moves with the phase change it follows, by at most this
// many times as much (a fade's end moves with where the fade began, and its volume with it).
constexpr double COMMAND_DRIFT = 4.0;

bool sameCommand(const AudioCommand& a, const AudioCommand& b) {
    return a.kind == b.kind && a.clip == b.clip && std::abs(a.at - b.at) < SAME_TIME &&
           std::abs(a.volume - b.volume) < SAME_VOLUME;
}
}  // namespace

AudioManager::AudioManager(Context& context) : Component(context) {
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        m_sources[static_cast<std::size_t>(v)] = context.host.audio.createSource(SOURCE_NAMES[v]);
    }
    m_machine.setResources(&context.host.resources);
    m_machine.writeTo(&m_written);
}

// Defined here because the header has AudioSetsManager as a forward declaration, and destroying
// the unique_ptr needs the whole type.
AudioManager::~AudioManager() = default;

AudioManager* AudioManager::getInstance(const Context& context) {
    auto& cache = context.components.singletonCache();
    const auto it = cache.find(KEY);
    return it == cache.end() ? nullptr : static_cast<AudioManager*>(it->second);
}

double AudioManager::now() const {
    return static_cast<double>(context().host.clock.time());
}

// Once, before the scene starts: the first player registers itself; another one stays inert.
void AudioManager::awake() {
    if (getInstance(context()) != nullptr) return;
    context().components.singletonCache()[KEY] = this;
    m_registered = true;
    m_audioSetsMgr = AudioSetsManager::getAudioSetsManager(context().host.resources, context().host.log);
}

void AudioManager::onDestroy() {
    // A second player never registered; without this test its end would remove the entry of the
    // first.
    if (m_registered) context().components.singletonCache().erase(KEY);
}

void AudioManager::start() {
    if (!m_registered) return;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return;
    m_app = app;
    m_userSettings = &app->userSettings();
    m_machine.setUserSettings(m_userSettings);
    m_audioIsOn = m_userSettings->PlaySounds();
    if (auto clip = context().host.resources.loadAudio(endSessionClip)) {
        showClip(GuidanceMachine::END_SESSION, clip);
        m_machine.takeEndSessionClip(clip);
    }
    if (m_audioSetsMgr == nullptr) return;

    m_audioSetsMgr->saveUserSettings = [app] { app->saveUserSettings(); };
    const int stored = m_userSettings->CurrentAudioSet();
    if (stored >= static_cast<int>(m_audioSetsMgr->AudioSetsList().size())) {
        // A catalogue with fewer sets than the one the choice was made in: the first set.
        context().host.log.warning("AudioManager: the stored sound set " + std::to_string(stored) +
                                   " is not in the catalogue; the first set plays");
        m_userSettings->setCurrentAudioSet(0);
    }
    m_audioSetsMgr->setCurrentAudioSetIndex(m_userSettings->CurrentAudioSet());
    AudioSet& set = m_audioSetsMgr->getCurrentAudioSet();
    m_machine.setAudioSet(&set);
    m_machine.setNextClip(set.getCurrentClip(context().host.resources));
    m_machine.takeCurrentFadeoutDuration();
    audioSetChanged();
}

void AudioManager::update() {
    m_machine.advance(now());
    replan();
}

std::optional<float> AudioManager::wakeTime() const {
    const AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || app->timerState() != TimerState::Running) return std::nullopt;
    return static_cast<float>(m_planUntil - PLAN_AT_LEAST);
}

void AudioManager::onBackground() {
    // A session that goes on guiding with the screen off keeps its sound as planned.
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app != nullptr && app->guidesInBackground()) return;
    m_machine.stopForBackground(now());
    replan();
}

void AudioManager::onForeground() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app != nullptr && app->timerState() == TimerState::Running) return;
    m_machine.takeCurrentFadeoutDuration();
}

// Phase changes and the session's end come within a frame, whose update replans once the
// breather has moved on.
void AudioManager::playNextSound(bool play, double at) {
    m_machine.playNextSound(std::min(at, now()), play);
}

void AudioManager::startButtonPressed() {
    m_machine.startButtonPressed(now());
    replan();
}

void AudioManager::timerReset() {
    m_machine.timerReset(now());
    replan();
}

void AudioManager::timerOver(double at) {
    m_machine.timerOver(std::min(at, now()));
}

void AudioManager::toggleSound() {
    if (m_userSettings == nullptr) return;
    m_audioIsOn = !m_audioIsOn;
    m_userSettings->setPlaySounds(m_audioIsOn);
    m_machine.soundToggled(now(), m_audioIsOn);
    replan();
}

void AudioManager::playSessionEndSound() {
    if (m_userSettings == nullptr || !m_userSettings->PlayEndSessionSound()) return;
    AudioSource& end = endSessionSource();
    if (end.clip() == nullptr || end.isPlaying()) return;
    const double t = now();
    m_planned[GuidanceMachine::END_SESSION] = {
        AudioCommand{t, AudioCommandKind::Play, end.clip(), MAX_AUDIO_LEVEL}};
    end.schedule(t, m_planned[GuidanceMachine::END_SESSION]);
    m_planMade = false;
}

bool AudioManager::isPlaying() const {
    return m_machine.isPlaying(now());
}

void AudioManager::setAudioSet(int index) {
    if (m_audioSetsMgr == nullptr || m_userSettings == nullptr || index == currentAudioSetIndex()) return;
    if (index >= 0 && index < static_cast<int>(m_audioSetsMgr->AudioSetsList().size())) {
        m_userSettings->setCurrentAudioSet(index);
    }
    m_audioSetsMgr->setCurrentAudioSetIndex(index);
    audioSetChanged();
}

void AudioManager::nextAudioSet() {
    if (m_audioSetsMgr == nullptr || m_userSettings == nullptr) return;
    m_audioSetsMgr->nextAudioSet();
    m_userSettings->setCurrentAudioSet(m_audioSetsMgr->getCurrentAudioSetIndex());
    audioSetChanged();
}

void AudioManager::previousAudioSet() {
    if (m_audioSetsMgr == nullptr || m_userSettings == nullptr) return;
    m_audioSetsMgr->previousAudioSet();
    m_userSettings->setCurrentAudioSet(m_audioSetsMgr->getCurrentAudioSetIndex());
    audioSetChanged();
}

int AudioManager::currentAudioSetIndex() const {
    return m_audioSetsMgr != nullptr ? m_audioSetsMgr->getCurrentAudioSetIndex() : -1;
}

std::optional<std::vector<std::string>> AudioManager::localizedPlaylist() const {
    if (m_audioSetsMgr == nullptr) return std::nullopt;
    return m_audioSetsMgr->localizedPlayslist(Singleton<Lang>::instance(context()));
}

void AudioManager::audioSetChanged() {
    m_machine.setAudioSet(&m_audioSetsMgr->getCurrentAudioSet());
    prepareCurrentSet();
    m_machine.audioSetChanged(now(), breather != nullptr ? breather->PhaseCounter() : 0);
    replan();
}

void AudioManager::readPlanBasis(PlanBasis& basis) const {
    const AppControl* app = m_app;
    basis.running = app != nullptr && m_userSettings != nullptr && app->timerState() == TimerState::Running;
    basis.until = m_planUntil;
    basis.boundaries.clear();
    basis.end.reset();
    basis.playSounds = false;
    basis.playEndSessionSound = false;
    if (basis.running) {
        basis.end = app->plannedSessionEnd();
        if (breather != nullptr) breather->futureBoundaries(m_planUntil, basis.boundaries);
        // Those from the session's end on never come.
        if (basis.end) {
            std::erase_if(basis.boundaries, [&](const PhaseBoundary& b) { return b.at >= *basis.end; });
        }
        basis.playSounds = m_userSettings->PlaySounds();
        basis.playEndSessionSound = m_userSettings->PlayEndSessionSound();
    }
    const AudioSet* set = m_machine.audioSet();
    basis.clipIndex = set != nullptr ? set->ClipIndex() : 0;
    basis.lengthsRevision = context().host.resources.audioLengthsRevision();
}

bool AudioManager::planHolds(const PlanBasis& basis, double t) const {
    if (!m_planMade) return false;
    const PlanBasis& made = m_planBasis;
    // Not when a phase change is due by now: the rules make it at the time reached, not at its
    // own.
    if (!basis.boundaries.empty() && basis.boundaries.front().at < t) return false;
    // Nor when the time is about to pass a command the sources have: the rules would write it
    // now within a millisecond of it, on either side of the time they are compared from.
    const double passing = t + SAME_TIME;
    const auto next = std::lower_bound(made.handedTimes.begin(), made.handedTimes.end(), passing - SAME_TIME);
    if (next != made.handedTimes.end() && *next < passing + SAME_TIME) return false;
    // Nor when a foreseen phase change moved by the plan's slack or more, or anything else the
    // plan is made from changed.
    const bool sameCourse =
        std::equal(basis.boundaries.begin(), basis.boundaries.end(), made.boundaries.begin(),
                   made.boundaries.end(), [&made](const PhaseBoundary& a, const PhaseBoundary& b) {
                       return a.inhale == b.inhale && std::abs(a.at - b.at) < made.slack;
                   });
    return sameCourse && basis.running == made.running && basis.end == made.end &&
           basis.until == made.until && basis.playSounds == made.playSounds &&
           basis.playEndSessionSound == made.playEndSessionSound && basis.clipIndex == made.clipIndex &&
           basis.lengthsRevision == made.lengthsRevision && m_machine.sameStateAs(made.machine);
}

std::vector<GuidanceMachine::Command> AudioManager::foresee(const PlanBasis& basis) const {
    // The set's position is the copy's to move and is put back after.
    std::vector<GuidanceMachine::Command> ahead;
    GuidanceMachine copy = m_machine;
    copy.writeTo(&ahead);
    AudioSet* set = m_machine.audioSet();
    for (const PhaseBoundary& b : basis.boundaries) copy.playNextSound(b.at, basis.playSounds);
    if (basis.running && basis.end && *basis.end <= basis.until && basis.playSounds)
        copy.timerOver(*basis.end);
    copy.advance(basis.until);
    if (set != nullptr) set->setClipIndex(basis.clipIndex);
    return ahead;
}

// A volume along a fade moves with its command's time, by the fade's pace: how far the course
// may move before the volume of command `i` of `commands` is more than SAME_VOLUME from what
// the sources have, `volumeGap` from it now.
double AudioManager::volumeSlack(const std::vector<AudioCommand>& commands, std::size_t i, float volumeGap) {
    double pace = 0.0;
    // Its neighbours on the volume line (one before the first is past the end too).
    for (const std::size_t j : {i - 1, i + 1}) {
        if (j >= commands.size() || commands[j].at == commands[i].at) continue;
        pace = std::max(pace, std::abs(static_cast<double>(commands[j].volume - commands[i].volume)) /
                                  std::abs(commands[j].at - commands[i].at));
    }
    const double room = static_cast<double>(SAME_VOLUME - volumeGap);
    if (!(room > 0.0)) return 0.0;
    return pace > 0.0 ? room / (pace * COMMAND_DRIFT) : std::numeric_limits<double>::infinity();
}

// Two steps of the rules a hair apart may come in either order as the course moves (a clip
// that ends as a fade begins or ends, or as a phase does): the least gap between two commands at
// different times, or none when a source stops at the very time the other source does
// something, or another clip starts.
double AudioManager::leastGap(const std::vector<GuidanceMachine::Command>& ahead, double t) {
    std::vector<const GuidanceMachine::Command*> coming;
    for (const auto& c : ahead) {
        if (c.command.at > t) coming.push_back(&c);
    }
    const auto earlier = [](const GuidanceMachine::Command* a, const GuidanceMachine::Command* b) {
        return a->command.at < b->command.at;
    };
    if (!std::is_sorted(coming.begin(), coming.end(), earlier))
        std::stable_sort(coming.begin(), coming.end(), earlier);
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < coming.size();) {
        std::size_t j = i;
        while (j < coming.size() && coming[j]->command.at == coming[i]->command.at) ++j;
        if (j < coming.size()) least = std::min(least, coming[j]->command.at - coming[i]->command.at);
        // The commands of one moment.
        const auto stops = [&](int voice) {
            return std::any_of(coming.begin() + static_cast<std::ptrdiff_t>(i),
                               coming.begin() + static_cast<std::ptrdiff_t>(j), [voice](const auto* c) {
                                   return c->voice == voice && c->command.kind == AudioCommandKind::Stop;
                               });
        };
        for (std::size_t a = i; a < j; ++a) {
            const GuidanceMachine::Command& c = *coming[a];
            if (c.voice == GuidanceMachine::END_SESSION) continue;
            // A fade a hair from silence as another step comes: its end is as good as now.
            if (c.command.kind == AudioCommandKind::Fade && c.command.volume > 0.0f &&
                c.command.volume < SAME_VOLUME && !stops(c.voice))
                least = 0.0;
            if (c.command.kind != AudioCommandKind::Stop) continue;
            for (std::size_t b = i; b < j; ++b) {
                const GuidanceMachine::Command& other = *coming[b];
                if (other.voice == GuidanceMachine::END_SESSION) continue;
                if (other.voice != c.voice || other.command.kind == AudioCommandKind::Play) least = 0.0;
            }
        }
        i = j;
    }
    return least;
}

void AudioManager::replan() {
    const double t = now();
    // What the rules did by now was played from the plan that foresaw it; what they did just
    // now that no plan foresaw (a press) is handed on at once.
    std::vector<GuidanceMachine::Command> immediate;
    for (const auto& c : m_written) {
        if (c.command.at < t - SAME_TIME) continue;
        const auto& had = m_planned[static_cast<std::size_t>(c.voice)];
        if (std::none_of(had.begin(), had.end(),
                         [&](const AudioCommand& h) { return sameCommand(h, c.command); })) {
            immediate.push_back(c);
        }
    }
    m_written.clear();

    if (m_planUntil < t + PLAN_AT_LEAST) m_planUntil = t + PLAN_AHEAD;
    readPlanBasis(m_basisNow);
    if (immediate.empty() && planHolds(m_basisNow, t)) {
        showClips();
        return;
    }
    const std::vector<GuidanceMachine::Command> ahead = foresee(m_basisNow);
    // How far the foreseen phase changes may move before the plan could change: commands move by
    // up to COMMAND_DRIFT times as much, so two of them by twice that towards each other, and
    // each must stay within a millisecond of what the sources have (its volume within
    // SAME_VOLUME).
    double slack = leastGap(ahead, t) / (2.0 * COMMAND_DRIFT);
    std::swap(m_planBasis, m_basisNow);
    m_planMade = true;
    m_planBasis.machine = m_machine;
    m_planBasis.handedTimes.clear();

    // Each source is handed what is new: at once what was just done, else its plan from the
    // first command after now that differs from what it has. (What the copy does about now is
    // done already, or as good as: the clock is in floats.)
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        const auto byVoice = [v](const std::vector<GuidanceMachine::Command>& from, double after) {
            std::vector<AudioCommand> out;
            for (const auto& c : from) {
                if (c.voice == v && c.command.at > after) out.push_back(c.command);
            }
            // The rules write in time order, so this is seldom more than a look.
            const auto earlier = [](const AudioCommand& a, const AudioCommand& b) { return a.at < b.at; };
            if (!std::is_sorted(out.begin(), out.end(), earlier))
                std::stable_sort(out.begin(), out.end(), earlier);
            return out;
        };
        const std::vector<AudioCommand> now = byVoice(immediate, -1.0);
        const std::vector<AudioCommand> next = byVoice(ahead, t + SAME_TIME);
        std::vector<AudioCommand>& had = m_planned[static_cast<std::size_t>(v)];
        std::erase_if(had, [t](const AudioCommand& c) { return c.at < t - SAME_TIME; });
        std::vector<AudioCommand> coming;
        for (const auto& c : had) {
            if (c.at > t + SAME_TIME) coming.push_back(c);
        }
        std::vector<AudioCommand> handed = now;
        double from = t;
        if (now.empty()) {
            std::size_t k = 0;
            while (k < next.size() && k < coming.size() && sameCommand(next[k], coming[k])) ++k;
            for (std::size_t i = 0; i < k; ++i) {
                slack = std::min(slack, (SAME_TIME - std::abs(next[i].at - coming[i].at)) / COMMAND_DRIFT);
                const float volumeGap = std::abs(next[i].volume - coming[i].volume);
                if (volumeGap > 0.0f) slack = std::min(slack, volumeSlack(next, i, volumeGap));
            }
            if (k == next.size() && k == coming.size()) continue;
            from = k < next.size() ? next[k].at : coming[k].at;
            if (k < next.size() && k < coming.size()) from = std::min(next[k].at, coming[k].at);
        }
        for (const auto& c : next) {
            if (c.at >= from) handed.push_back(c);
        }
        m_sources[static_cast<std::size_t>(v)]->schedule(from, handed);
        // What the source has now: what it had before `from`, then what it was handed.
        std::erase_if(had, [from](const AudioCommand& c) { return c.at >= from; });
        had.insert(had.end(), handed.begin(), handed.end());
    }
    m_planBasis.slack = std::min(slack, SAME_TIME / COMMAND_DRIFT);
    for (const auto& had : m_planned) {
        for (const AudioCommand& c : had) m_planBasis.handedTimes.push_back(c.at);
    }
    std::vector<double>& times = m_planBasis.handedTimes;
    if (!std::is_sorted(times.begin(), times.end())) std::sort(times.begin(), times.end());
    showClips();
}

// The sources show the clips the rules gave them.
void AudioManager::showClips() {
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        const auto& clip = m_machine.voice(v).clip;
        if (m_shownClips[static_cast<std::size_t>(v)] != clip.get()) showClip(v, clip);
    }
}

void AudioManager::showClip(int v, const std::shared_ptr<const AudioClip>& clip) {
    m_shownClips[static_cast<std::size_t>(v)] = clip.get();
    m_sources[static_cast<std::size_t>(v)]->setClip(clip);
}

namespace {
void sortByTime(std::vector<AudioManager::PlannedCommand>& commands) {
    std::stable_sort(commands.begin(), commands.end(),
                     [](const AudioManager::PlannedCommand& a, const AudioManager::PlannedCommand& b) {
                         return a.command.at < b.command.at;
                     });
}
}  // namespace

std::vector<AudioManager::PlannedCommand> AudioManager::plan() const {
    const double t = now();
    std::vector<PlannedCommand> all;
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        for (const auto& c : m_planned[static_cast<std::size_t>(v)]) {
            if (c.at >= t) all.push_back({SOURCE_NAMES[v], c});
        }
    }
    sortByTime(all);
    return all;
}

std::vector<AudioManager::PlannedCommand> AudioManager::foreseen() const {
    const double t = now();
    std::vector<PlannedCommand> all;
    PlanBasis basis;
    readPlanBasis(basis);
    for (const auto& c : foresee(basis)) {
        if (c.command.at >= t) all.push_back({SOURCE_NAMES[c.voice], c.command});
    }
    sortByTime(all);
    return all;
}

void AudioManager::prepareCurrentSet() const {
    const AudioSet* set = m_machine.audioSet();
    if (set == nullptr) return;
    for (const std::string& name : set->ClipNames()) {
        context().host.resources.prepareAudio(AudioSet::CLIPS_FOLDER + name);
    }
}

}  // namespace tobrel
