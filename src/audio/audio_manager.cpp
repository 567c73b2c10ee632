#include "audio/audio_manager.hpp"

#include <algorithm>
#include <cmath>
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
// differently from frame to frame (by up to about 0.2 ms an hour into a session): changes that
// moved by less than this are those the plan was made from. A command moves with its phase
// change, by at most a few times as much (a fade's end moves with where the fade began).
constexpr double SAME_COURSE = SAME_TIME / 16.0;
constexpr double COMMAND_DRIFT = 4.0 * SAME_COURSE;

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
    if (m_registered) context().components.singletonCache().erase(KEY);
}

void AudioManager::start() {
    if (!m_registered) return;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return;
    m_userSettings = &app->userSettings();
    m_machine.setUserSettings(m_userSettings);
    m_audioIsOn = m_userSettings->PlaySounds();
    if (auto clip = context().host.resources.loadAudio(endSessionClip)) {
        m_sources[GuidanceMachine::END_SESSION]->setClip(clip);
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
    m_planBasis.reset();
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

AudioManager::PlanBasis AudioManager::planBasis() const {
    PlanBasis basis;
    const AppControl* app = Singleton<AppControl>::instance(context());
    basis.running = app != nullptr && m_userSettings != nullptr && app->timerState() == TimerState::Running;
    basis.until = m_planUntil;
    if (basis.running) {
        basis.end = app->plannedSessionEnd();
        if (breather != nullptr) basis.boundaries = breather->futureBoundaries(m_planUntil);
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
    return basis;
}

bool AudioManager::planHolds(const PlanBasis& basis, double t) const {
    if (!m_planBasis) return false;
    const PlanBasis& made = *m_planBasis;
    // Not when a phase change is due by now: the rules make it at the time reached, not at its
    // own.
    if (!basis.boundaries.empty() && basis.boundaries.front().at < t) return false;
    // Nor when the plan was on an edge: commands nearly a millisecond from what the sources
    // have (a little more and they are handed again), or two steps nearly tied.
    if (made.nearEdge) return false;
    // Nor when the time is about to pass a command the sources have: the rules would write it
    // now within a millisecond of it, on either side of the time they are compared from.
    const double passing = t + SAME_TIME;
    const auto next = std::lower_bound(made.handedTimes.begin(), made.handedTimes.end(), passing - SAME_TIME);
    if (next != made.handedTimes.end() && *next < passing + SAME_TIME) return false;
    const bool sameCourse =
        std::equal(basis.boundaries.begin(), basis.boundaries.end(), made.boundaries.begin(),
                   made.boundaries.end(), [](const PhaseBoundary& a, const PhaseBoundary& b) {
                       return a.inhale == b.inhale && std::abs(a.at - b.at) < SAME_COURSE;
                   });
    return sameCourse && basis.running == made.running && basis.end == made.end &&
           basis.until == made.until && basis.playSounds == made.playSounds &&
           basis.playEndSessionSound == made.playEndSessionSound &&
           basis.clipIndex == made.clipIndex && basis.lengthsRevision == made.lengthsRevision &&
           m_machine.sameStateAs(made.machine);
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

// Two steps of the rules a hair apart may come in either order as the course moves by a
// rounding: a clip or a fade that ends as a phase does stops its source at, or just before or
// after, the time the other source starts.
bool AudioManager::nearlyTied(const std::vector<GuidanceMachine::Command>& ahead, double t) {
    std::vector<double> plays;
    std::vector<double> stops;
    for (const auto& c : ahead) {
        if (c.command.at <= t || c.voice == GuidanceMachine::END_SESSION) continue;
        if (c.command.kind == AudioCommandKind::Play) plays.push_back(c.command.at);
        if (c.command.kind == AudioCommandKind::Stop) stops.push_back(c.command.at);
    }
    std::sort(plays.begin(), plays.end());
    return std::any_of(stops.begin(), stops.end(), [&](double stop) {
        const auto near = std::lower_bound(plays.begin(), plays.end(), stop - 2.0 * COMMAND_DRIFT);
        return near != plays.end() && *near < stop + 2.0 * COMMAND_DRIFT;
    });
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
    PlanBasis basis = planBasis();
    if (immediate.empty() && planHolds(basis, t)) {
        showClips();
        return;
    }
    const std::vector<GuidanceMachine::Command> ahead = foresee(basis);
    bool nearEdge = nearlyTied(ahead, t);
    basis.machine = m_machine;
    m_planBasis = std::move(basis);

    // Each source is handed what is new: at once what was just done, else its plan from the
    // first command after now that differs from what it has. (What the copy does about now is
    // done already, or as good as: the clock is in floats.)
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        const auto byVoice = [v](const std::vector<GuidanceMachine::Command>& from, double after) {
            std::vector<AudioCommand> out;
            for (const auto& c : from) {
                if (c.voice == v && c.command.at > after) out.push_back(c.command);
            }
            std::stable_sort(out.begin(), out.end(),
                             [](const AudioCommand& a, const AudioCommand& b) { return a.at < b.at; });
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
                nearEdge = nearEdge || std::abs(next[i].at - coming[i].at) >= SAME_TIME - COMMAND_DRIFT ||
                           std::abs(next[i].volume - coming[i].volume) >= SAME_VOLUME / 2.0f;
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
    m_planBasis->nearEdge = nearEdge;
    for (const auto& had : m_planned) {
        for (const AudioCommand& c : had) m_planBasis->handedTimes.push_back(c.at);
    }
    std::sort(m_planBasis->handedTimes.begin(), m_planBasis->handedTimes.end());
    showClips();
}

// The sources show the clips the rules gave them.
void AudioManager::showClips() {
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        const auto& clip = m_machine.voice(v).clip;
        if (m_sources[static_cast<std::size_t>(v)]->clip() != clip) {
            m_sources[static_cast<std::size_t>(v)]->setClip(clip);
        }
    }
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
    for (const auto& c : foresee(planBasis())) {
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
