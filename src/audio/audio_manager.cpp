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

    // The rules run ahead on a copy, through the coming phase changes and the session's end;
    // the set's position is the copy's to move and is put back after.
    std::vector<GuidanceMachine::Command> ahead;
    GuidanceMachine copy = m_machine;
    copy.writeTo(&ahead);
    AppControl* app = Singleton<AppControl>::instance(context());
    AudioSet* set = m_machine.audioSet();
    const int clipIndex = set != nullptr ? set->ClipIndex() : 0;
    if (m_planUntil < t + PLAN_AT_LEAST) m_planUntil = t + PLAN_AHEAD;
    const double until = m_planUntil;
    if (app != nullptr && m_userSettings != nullptr && app->timerState() == TimerState::Running) {
        const std::optional<double> end = app->plannedSessionEnd();
        if (breather != nullptr) {
            for (const PhaseBoundary& b : breather->futureBoundaries(until)) {
                if (end && b.at >= *end) break;
                copy.playNextSound(b.at, m_userSettings->PlaySounds());
            }
        }
        if (end && *end <= until && m_userSettings->PlaySounds()) copy.timerOver(*end);
    }
    copy.advance(until);
    if (set != nullptr) set->setClipIndex(clipIndex);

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
    // The sources show the clips the rules gave them.
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        const auto& clip = m_machine.voice(v).clip;
        if (m_sources[static_cast<std::size_t>(v)]->clip() != clip) {
            m_sources[static_cast<std::size_t>(v)]->setClip(clip);
        }
    }
}

std::vector<AudioManager::PlannedCommand> AudioManager::plan() const {
    const double t = now();
    std::vector<PlannedCommand> all;
    for (int v = 0; v < GuidanceMachine::VOICES; ++v) {
        for (const auto& c : m_planned[static_cast<std::size_t>(v)]) {
            if (c.at >= t) all.push_back({SOURCE_NAMES[v], c});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const PlannedCommand& a, const PlannedCommand& b) {
        return a.command.at < b.command.at;
    });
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
