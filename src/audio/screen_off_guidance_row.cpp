/*
 * Fills a switch and its note from the stored settings at start, then refreshes them whenever the
 * sound setting changes or the switch is used.
 */
#include "audio/screen_off_guidance_row.hpp"

#include "engine/app_control.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

void ScreenOffGuidanceRow::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return;
    m_userSettings = &app->userSettings();
    if (toggle != nullptr) toggle->setIsOn(m_userSettings->GuideWithScreenOff());
    refresh();
}

void ScreenOffGuidanceRow::update() {
    if (m_userSettings != nullptr && m_userSettings->PlaySounds() != m_soundShown) refresh();
}

void ScreenOffGuidanceRow::setGuideWithScreenOff(bool on) {
    if (m_userSettings == nullptr) return;
    m_userSettings->setGuideWithScreenOff(on);
    refresh();
}

// Needs m_userSettings set, which each caller ensures. The sound state kept here is what update()
// compares, so frames without a change rewrite nothing.
void ScreenOffGuidanceRow::refresh() {
    m_soundShown = m_userSettings->PlaySounds();
    const bool supported = context().host.audio.playsInBackground();
    if (toggle != nullptr) toggle->setInteractable(supported);
    if (note == nullptr) return;
    // Host support is tested first: with no support and the sound off, the note says
    // screenoff_unsupported, since turning the sound on would not help.
    const char* id = !supported      ? "screenoff_unsupported"
                     : !m_soundShown ? "screenoff_needs_sound"
                                     : "screenoff_hint";
    Lang* lang = Singleton<Lang>::instance(context());
    note->setText(lang != nullptr ? lang->getString(id) : std::string(id));
}

}  // namespace tobrel
