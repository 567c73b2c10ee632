#include "audio/audio_manager.hpp"

#include <typeindex>

#include "audio/audio_sets_manager.hpp"
#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "platform/singleton.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {
const std::type_index KEY(typeid(AudioManager));
}

AudioManager::AudioManager(Context& context)
    : Component(context),
      m_audioSource1(context.host.audio.createSource("audioSource1")),
      m_audioSource2(context.host.audio.createSource("audioSource2")),
      m_endSessionSource(context.host.audio.createSource("endSessionSource")) {
    m_audioSource1->setVolume(MAX_AUDIO_LEVEL);
    m_audioSource2->setVolume(MAX_AUDIO_LEVEL);
    m_endSessionSource->setVolume(MAX_AUDIO_LEVEL);
}

AudioManager::~AudioManager() = default;

AudioManager* AudioManager::getInstance(const Context& context) {
    auto& cache = context.components.singletonCache();
    const auto it = cache.find(KEY);
    return it == cache.end() ? nullptr : static_cast<AudioManager*>(it->second);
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
    m_audioIsOn = m_userSettings->PlaySounds();
    if (auto clip = context().host.resources.loadAudio(endSessionClip)) m_endSessionSource->setClip(clip);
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
    m_audioSet = &m_audioSetsMgr->getCurrentAudioSet();
    m_nextAudioClip = m_audioSet->getCurrentClip(context().host.resources);
    takeCurrentFadeoutDuration();
    audioSetChanged();
}

void AudioManager::update() {
    switch (m_fadingOut) {
        case Sources::BOTH_SOURCES:
            if (m_audioSource1->isPlaying()) fadeOut(*m_audioSource1);
            if (m_audioSource2->isPlaying()) fadeOut(*m_audioSource2);
            if (!isPlaying()) onBothFadeOver();
            break;
        case Sources::FIRST_SOURCE:
            fadeOut(*m_audioSource1);
            break;
        case Sources::SECOND_SOURCE:
            fadeOut(*m_audioSource2);
            break;
        case Sources::NO_SOURCE:
            break;
    }
}

void AudioManager::onBackground() {
    m_audioSource1->stop();
    m_audioSource2->stop();
    m_audioSource1->setVolume(MAX_AUDIO_LEVEL);
    m_audioSource2->setVolume(MAX_AUDIO_LEVEL);
    m_fadingOut = Sources::NO_SOURCE;
    m_timerIsRunning = false;
    // Nothing sounds from an app in the background, and nothing left pending by the fade
    // just cut short sounds later: the end sound is dropped, a waiting clip change is made.
    m_endSessionSource->stop();
    m_playSessionEndSound = false;
    m_willRestartAfterClipChange = false;
    if (m_willChangeAudioClip) changeAudioClip();
}

void AudioManager::onForeground() {
    takeCurrentFadeoutDuration();
}

void AudioManager::playNextSound(bool play) {
    if (m_audioSet == nullptr) return;
    m_audioSet->nextClip();
    m_nextAudioClip = m_audioSet->getCurrentClip(context().host.resources);
    switchSources(play);
}

void AudioManager::startButtonPressed() {
    m_timerIsRunning = !m_timerIsRunning;
    play();
}

void AudioManager::timerReset() {
    if (isPlaying()) fadeBothQuickly();
    m_timerIsRunning = false;
    m_nowPlaying = Sources::FIRST_SOURCE;
    if (m_audioSet == nullptr) return;
    m_audioSet->setClipIndex(0);
    m_nextAudioClip = m_audioSet->getCurrentClip(context().host.resources);
    // A source still fading keeps its clip and its falling volume: the first clip goes onto it
    // when the fade ends.
    if (m_audioSource1->isPlaying()) {
        m_willChangeAudioClip = true;
        m_willRestartAfterClipChange = false;
        return;
    }
    changeAudioClip();
}

void AudioManager::timerOver() {
    m_timerIsRunning = false;
    if (!isPlaying()) {
        playSessionEndSound();
        return;
    }
    // The clip fades with its own duration; the end sound follows.
    m_playSessionEndSound = true;
    m_fadingOut = Sources::BOTH_SOURCES;
}

void AudioManager::toggleSound() {
    if (m_userSettings == nullptr) return;
    m_audioIsOn = !m_audioIsOn;
    m_userSettings->setPlaySounds(m_audioIsOn);
    if (!m_timerIsRunning) return;
    if (m_audioIsOn) {
        play();
    } else {
        fadeBothQuickly();
    }
}

void AudioManager::playSessionEndSound() {
    if (m_userSettings == nullptr || !m_userSettings->PlayEndSessionSound()) return;
    if (m_endSessionSource->clip() != nullptr && !m_endSessionSource->isPlaying()) m_endSessionSource->play();
}

bool AudioManager::isPlaying() const {
    return m_audioSource1->isPlaying() || m_audioSource2->isPlaying();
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

void AudioManager::setFadeOutDuration(float duration) {
    if (duration > 0.0f) m_fadeOutDuration = duration;
}

void AudioManager::onBothFadeOver() {
    m_fadingOut = Sources::NO_SOURCE;
    takeCurrentFadeoutDuration();
    if (m_playSessionEndSound) {
        m_playSessionEndSound = false;
        playSessionEndSound();
    }
    if (m_willChangeAudioClip) {
        changeAudioClip();
        if (m_willRestartAfterClipChange) {
            play();
            m_willRestartAfterClipChange = false;
        }
    }
}

void AudioManager::audioSetChanged() {
    m_audioSet = &m_audioSetsMgr->getCurrentAudioSet();
    prepareCurrentSet();
    m_audioSet->setClipIndex(breather != nullptr ? breather->PhaseCounter() % m_audioSet->size() : 0);
    m_nextAudioClip = m_audioSet->getCurrentClip(context().host.resources);
    if (!isPlaying()) {
        changeAudioClip();
        return;
    }
    m_willChangeAudioClip = true;
    // A fade of both sources already runs: the change waits for its end, without a restart.
    if (m_fadingOut == Sources::BOTH_SOURCES) return;
    m_willRestartAfterClipChange = true;
    fadeBothQuickly();
}

void AudioManager::switchSources(bool playing) {
    if (m_fadingOut == Sources::BOTH_SOURCES) {
        // The sources stay as they are; the new clip goes onto the current one when the fade ends.
        m_willChangeAudioClip = true;
        return;
    }
    const bool firstWasCurrent = m_nowPlaying == Sources::FIRST_SOURCE;
    m_nowPlaying = firstWasCurrent ? Sources::SECOND_SOURCE : Sources::FIRST_SOURCE;
    changeAudioClip();
    if (isPlaying()) m_fadingOut = firstWasCurrent ? Sources::FIRST_SOURCE : Sources::SECOND_SOURCE;
    if (playing) sourceOf(m_nowPlaying).play();
}

void AudioManager::play() {
    // Without a catalogue there is nothing to play.
    if (m_audioSet == nullptr || m_userSettings == nullptr || !m_userSettings->PlaySounds()) return;
    if (!m_timerIsRunning) {
        fadeBothQuickly();
        return;
    }
    if (isPlaying() && m_willChangeAudioClip) {
        m_audioSource1->stop();
        m_audioSource2->stop();
        changeAudioClip();
    }
    AudioSource& current = sourceOf(m_nowPlaying);
    AudioSource& previous = sourceOf(otherSource(m_nowPlaying));
    current.setVolume(MAX_AUDIO_LEVEL);
    takeCurrentFadeoutDuration();
    m_fadingOut = Sources::NO_SOURCE;
    // A resume within a cross-fade: the clip of the phase before dies away from where it is
    // (at the pause's quick pace) rather than coming back at full volume beside the new one.
    if (previous.isPlaying()) {
        m_fadingOut = otherSource(m_nowPlaying);
        m_fadeOutDuration = QUICK_FADEOUT_DURATION;
    } else {
        previous.setVolume(MAX_AUDIO_LEVEL);
    }
    current.play();
}

void AudioManager::changeAudioClip() {
    AudioSource& source = sourceOf(m_nowPlaying);
    source.setClip(m_nextAudioClip);
    source.setVolume(MAX_AUDIO_LEVEL);
    m_willChangeAudioClip = false;
    m_nextAudioClip.reset();
}

void AudioManager::fadeOut(AudioSource& audioSrc) {
    if (m_fadingOut == Sources::NO_SOURCE) return;
    audioSrc.setVolume(audioSrc.volume() - context().host.clock.frameTime() / m_fadeOutDuration);
    if (audioSrc.volume() > 0.0f) return;
    audioSrc.stop();
    audioSrc.setVolume(MAX_AUDIO_LEVEL);
    if (m_fadingOut == Sources::BOTH_SOURCES) {
        if (!isPlaying()) onBothFadeOver();
        return;
    }
    takeCurrentFadeoutDuration();
    m_fadingOut = Sources::NO_SOURCE;
}

void AudioManager::takeCurrentFadeoutDuration() {
    if (m_audioSet != nullptr) setFadeOutDuration(m_audioSet->getCurrentFadeoutDuration());
}

void AudioManager::fadeBothQuickly() {
    m_fadingOut = Sources::BOTH_SOURCES;
    m_fadeOutDuration = QUICK_FADEOUT_DURATION;
}

void AudioManager::prepareCurrentSet() const {
    for (const std::string& name : m_audioSet->ClipNames()) {
        context().host.resources.prepareAudio(AudioSet::CLIPS_FOLDER + name);
    }
}

AudioManager::Sources AudioManager::otherSource(Sources which) {
    return which == Sources::FIRST_SOURCE ? Sources::SECOND_SOURCE : Sources::FIRST_SOURCE;
}

AudioSource& AudioManager::sourceOf(Sources which) const {
    return which == Sources::FIRST_SOURCE ? *m_audioSource1 : *m_audioSource2;
}

}  // namespace tobrel
