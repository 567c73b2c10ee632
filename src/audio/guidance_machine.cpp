#include "audio/guidance_machine.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "audio/audio_set.hpp"
#include "engine/user_settings.hpp"

namespace tobrel {

bool GuidanceMachine::Voice::playingAt(double t) const {
    // Without a clip a source "plays" nothing and stops at once.
    return started && clip != nullptr && t - startedAt < static_cast<double>(clip->length);
}

GuidanceMachine::Sources GuidanceMachine::other(Sources which) {
    return which == Sources::FIRST_SOURCE ? Sources::SECOND_SOURCE : Sources::FIRST_SOURCE;
}

bool GuidanceMachine::sameStateAs(const GuidanceMachine& other) const {
    const auto state = [](const GuidanceMachine& m) {
        return std::tie(m.m_voices, m.m_nowPlaying, m.m_fadingOut, m.m_willChangeAudioClip,
                        m.m_willRestartAfterClipChange, m.m_timerIsRunning, m.m_playSessionEndSound,
                        m.m_fadeOutDuration, m.m_nextAudioClip, m.m_audioSet, m.m_userSettings,
                        m.m_resources);
    };
    return state(*this) == state(other);
}

std::optional<double> GuidanceMachine::fadeEnd(int v) const {
    const Voice& x = voice(v);
    if (!(x.rate > 0.0f)) return std::nullopt;
    return x.anchor + static_cast<double>(std::max(x.volume, 0.0f) / x.rate);
}

std::optional<int> GuidanceMachine::endingClip(double t) const {
    for (const int v : {FIRST, SECOND}) {
        const Voice& x = voice(v);
        if (x.started && x.clip != nullptr && !(x.rate > 0.0f) &&
            x.startedAt + static_cast<double>(x.clip->length) <= t) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<double> GuidanceMachine::nextEventTime() const {
    // A clip that ends by itself on a source that does not fade (a phase longer than its clip):
    // its sound ends there.
    std::optional<double> ending;
    for (const int v : {FIRST, SECOND}) {
        const Voice& x = voice(v);
        if (!x.started || x.clip == nullptr || x.rate > 0.0f) continue;
        const double end = x.startedAt + static_cast<double>(x.clip->length);
        if (!ending || end < *ending) ending = end;
    }
    const std::optional<double> rule = nextRuleTime();
    if (!ending) return rule;
    return rule ? std::min(*rule, *ending) : ending;
}

std::optional<double> GuidanceMachine::nextRuleTime() const {
    switch (m_fadingOut) {
        case Sources::BOTH_SOURCES: {
            // With nothing playing the fade of both is over at once.
            if (!isPlaying(m_time)) return m_time;
            double next = std::numeric_limits<double>::infinity();
            for (const int v : {FIRST, SECOND}) {
                const Voice& x = voice(v);
                if (!x.playingAt(m_time)) continue;
                next = std::min(next, x.startedAt + static_cast<double>(x.clip->length));
                if (const auto end = fadeEnd(v)) next = std::min(next, *end);
            }
            return next;
        }
        case Sources::FIRST_SOURCE:
            return fadeEnd(FIRST);
        case Sources::SECOND_SOURCE:
            return fadeEnd(SECOND);
        case Sources::NO_SOURCE:
            break;
    }
    return std::nullopt;
}

void GuidanceMachine::advance(double t) {
    for (;;) {
        const auto next = nextEventTime();
        if (!next || *next > t) break;
        const double at = std::max(*next, m_time);
        m_time = at;
        if (const auto v = endingClip(at)) {
            stop(*v, at);
            continue;
        }
        if (m_fadingOut == Sources::BOTH_SOURCES) {
            for (const int v : {FIRST, SECOND}) {
                if (const auto end = fadeEnd(v); end && *end <= at) stop(v, at);
            }
            if (!isPlaying(at)) {
                onBothFadeOver(at);
            } else {
                refreshRates(at);
            }
        } else {
            // A single source's fade runs to its end, whether or not its clip is still sounding.
            stop(m_fadingOut == Sources::FIRST_SOURCE ? FIRST : SECOND, at);
            if (m_audioSet != nullptr) m_fadeOutDuration = m_audioSet->getCurrentFadeoutDuration();
            setFading(at, Sources::NO_SOURCE, m_fadeOutDuration);
        }
    }
    m_time = std::max(m_time, t);
}

void GuidanceMachine::playNextSound(double t, bool play) {
    advance(t);
    if (m_audioSet == nullptr) return;
    m_audioSet->nextClip();
    m_nextAudioClip = m_audioSet->getCurrentClip(*m_resources);
    switchSources(m_time, play);
}

void GuidanceMachine::startButtonPressed(double t) {
    advance(t);
    m_timerIsRunning = !m_timerIsRunning;
    play(m_time);
}

void GuidanceMachine::timerReset(double t) {
    advance(t);
    t = m_time;
    if (isPlaying(t)) fadeBothQuickly(t);
    m_timerIsRunning = false;
    m_nowPlaying = Sources::FIRST_SOURCE;
    if (m_audioSet == nullptr) return;
    m_audioSet->setClipIndex(0);
    m_nextAudioClip = m_audioSet->getCurrentClip(*m_resources);
    // A source still fading keeps its clip and its falling volume: the first clip goes onto it
    // when the fade ends.
    if (m_voices[FIRST].playingAt(t)) {
        m_willChangeAudioClip = true;
        m_willRestartAfterClipChange = false;
        return;
    }
    changeAudioClip(t);
}

void GuidanceMachine::timerOver(double t) {
    advance(t);
    t = m_time;
    m_timerIsRunning = false;
    if (!isPlaying(t)) {
        playSessionEndSound(t);
        return;
    }
    // The clip fades with its own duration; the end sound follows.
    m_playSessionEndSound = true;
    setFading(t, Sources::BOTH_SOURCES, m_fadeOutDuration);
}

void GuidanceMachine::soundToggled(double t, bool on) {
    advance(t);
    if (!m_timerIsRunning) return;
    if (on) {
        play(m_time);
    } else {
        fadeBothQuickly(m_time);
    }
}

void GuidanceMachine::audioSetChanged(double t, int phaseCounter) {
    advance(t);
    t = m_time;
    if (m_audioSet == nullptr) return;
    m_audioSet->setClipIndex(phaseCounter % m_audioSet->size());
    m_nextAudioClip = m_audioSet->getCurrentClip(*m_resources);
    if (!isPlaying(t)) {
        changeAudioClip(t);
        return;
    }
    m_willChangeAudioClip = true;
    // A fade of both sources already runs: the change waits for its end, without a restart.
    if (m_fadingOut == Sources::BOTH_SOURCES) return;
    m_willRestartAfterClipChange = true;
    fadeBothQuickly(t);
}

void GuidanceMachine::stopForBackground(double t) {
    advance(t);
    t = m_time;
    stop(FIRST, t);
    stop(SECOND, t);
    setFading(t, Sources::NO_SOURCE, m_fadeOutDuration);
    m_timerIsRunning = false;
    // Nothing sounds from an app in the background, and nothing left pending by the fade
    // just cut short sounds later: the end sound is dropped, a waiting clip change is made.
    stop(END_SESSION, t);
    m_playSessionEndSound = false;
    m_willRestartAfterClipChange = false;
    if (m_willChangeAudioClip) changeAudioClip(t);
}

void GuidanceMachine::takeCurrentFadeoutDuration() {
    if (m_audioSet != nullptr) setFadeOutDuration(m_audioSet->getCurrentFadeoutDuration());
}

void GuidanceMachine::setFadeOutDuration(float duration) {
    if (!(duration > 0.0f)) return;
    m_fadeOutDuration = duration;
    refreshRates(m_time);
}

void GuidanceMachine::switchSources(double t, bool playing) {
    if (m_fadingOut == Sources::BOTH_SOURCES) {
        // The sources stay as they are; the new clip goes onto the current one when the fade ends.
        m_willChangeAudioClip = true;
        return;
    }
    const bool firstWasCurrent = m_nowPlaying == Sources::FIRST_SOURCE;
    m_nowPlaying = other(m_nowPlaying);
    changeAudioClip(t);
    if (isPlaying(t)) {
        setFading(t, firstWasCurrent ? Sources::FIRST_SOURCE : Sources::SECOND_SOURCE, m_fadeOutDuration);
    }
    if (playing) {
        start(m_nowPlaying == Sources::FIRST_SOURCE ? FIRST : SECOND, t);
        refreshRates(t);
    }
}

void GuidanceMachine::play(double t) {
    // Without a catalogue there is nothing to play.
    if (m_audioSet == nullptr || m_userSettings == nullptr || !m_userSettings->PlaySounds()) return;
    if (!m_timerIsRunning) {
        fadeBothQuickly(t);
        return;
    }
    if (isPlaying(t) && m_willChangeAudioClip) {
        stop(FIRST, t);
        stop(SECOND, t);
        changeAudioClip(t);
    }
    const int current = m_nowPlaying == Sources::FIRST_SOURCE ? FIRST : SECOND;
    const int previous = current == FIRST ? SECOND : FIRST;
    setVolume(current, MAX_AUDIO_LEVEL, t);
    takeCurrentFadeoutDuration();
    Sources fading = Sources::NO_SOURCE;
    float duration = m_fadeOutDuration;
    // A resume within a cross-fade: the clip of the phase before dies away from where it is
    // (at the pause's quick pace) rather than coming back at full volume beside the new one.
    if (m_voices[static_cast<std::size_t>(previous)].playingAt(t)) {
        fading = other(m_nowPlaying);
        duration = QUICK_FADEOUT_DURATION;
    } else {
        setVolume(previous, MAX_AUDIO_LEVEL, t);
    }
    start(current, t);
    setFading(t, fading, duration);
}

void GuidanceMachine::changeAudioClip(double t) {
    const int v = m_nowPlaying == Sources::FIRST_SOURCE ? FIRST : SECOND;
    m_voices[static_cast<std::size_t>(v)].clip = m_nextAudioClip;
    setVolume(v, MAX_AUDIO_LEVEL, t);
    m_willChangeAudioClip = false;
    m_nextAudioClip.reset();
}

void GuidanceMachine::playSessionEndSound(double t) {
    if (m_userSettings == nullptr || !m_userSettings->PlayEndSessionSound()) return;
    const Voice& end = m_voices[END_SESSION];
    if (end.clip != nullptr && !end.playingAt(t)) start(END_SESSION, t);
}

void GuidanceMachine::onBothFadeOver(double t) {
    float duration = m_fadeOutDuration;
    if (m_audioSet != nullptr && m_audioSet->getCurrentFadeoutDuration() > 0.0f) {
        duration = m_audioSet->getCurrentFadeoutDuration();
    }
    setFading(t, Sources::NO_SOURCE, duration);
    if (m_playSessionEndSound) {
        m_playSessionEndSound = false;
        playSessionEndSound(t);
    }
    if (m_willChangeAudioClip) {
        changeAudioClip(t);
        if (m_willRestartAfterClipChange) {
            play(t);
            m_willRestartAfterClipChange = false;
        }
    }
}

void GuidanceMachine::fadeBothQuickly(double t) {
    setFading(t, Sources::BOTH_SOURCES, QUICK_FADEOUT_DURATION);
}

void GuidanceMachine::setFading(double t, Sources fading, float duration) {
    m_fadingOut = fading;
    if (duration > 0.0f) m_fadeOutDuration = duration;
    refreshRates(t);
}

// In a fade of both, each source fades while its clip sounds; a single fade runs on its source
// to the end.
void GuidanceMachine::refreshRates(double t) {
    for (const int v : {FIRST, SECOND}) {
        Voice& x = m_voices[static_cast<std::size_t>(v)];
        const bool fades = (m_fadingOut == Sources::BOTH_SOURCES && x.playingAt(t)) ||
                           (m_fadingOut == Sources::FIRST_SOURCE && v == FIRST) ||
                           (m_fadingOut == Sources::SECOND_SOURCE && v == SECOND);
        const float rate = fades ? 1.0f / m_fadeOutDuration : 0.0f;
        if (rate == x.rate) continue;
        x.volume = x.volumeAt(t);
        x.anchor = t;
        x.rate = rate;
        // The point from which the source's volume line changes.
        if (x.started) write(v, AudioCommandKind::Fade, t);
    }
}

void GuidanceMachine::start(int v, double t) {
    Voice& x = m_voices[static_cast<std::size_t>(v)];
    if (x.rate > 0.0f && x.started) {
        x.volume = x.volumeAt(t);
        x.anchor = t;
        write(v, AudioCommandKind::Fade, t);
    }
    x.started = true;
    x.startedAt = t;
    x.anchor = t;
    write(v, AudioCommandKind::Play, t);
}

void GuidanceMachine::stop(int v, double t) {
    Voice& x = m_voices[static_cast<std::size_t>(v)];
    if (x.started && x.rate > 0.0f) {
        x.volume = std::max(x.volumeAt(t), 0.0f);
        write(v, AudioCommandKind::Fade, t);
    }
    const bool wasStarted = x.started;
    x.started = false;
    x.rate = 0.0f;
    x.anchor = t;
    x.volume = MAX_AUDIO_LEVEL;
    if (wasStarted) write(v, AudioCommandKind::Stop, t);
}

void GuidanceMachine::setVolume(int v, float volume, double t) {
    Voice& x = m_voices[static_cast<std::size_t>(v)];
    const float now = x.volumeAt(t);
    if (x.started && x.playingAt(t) && now != volume) {
        // A step: the line reaches the old volume at `t` and leaves it from the new one.
        x.volume = now;
        write(v, AudioCommandKind::Fade, t);
        x.volume = volume;
        write(v, AudioCommandKind::Fade, t);
    }
    x.volume = volume;
    x.anchor = t;
}

void GuidanceMachine::write(int v, AudioCommandKind kind, double t) {
    if (m_out == nullptr) return;
    const Voice& x = voice(v);
    m_out->push_back({v, AudioCommand{t, kind, kind == AudioCommandKind::Play ? x.clip : nullptr, x.volume}});
}

}  // namespace tobrel
