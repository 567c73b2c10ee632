/*
 * Passes every kind of message through show(), which sets the text, fades the box in and schedules
 * the fade-out under one name. That name lets a newer message or a tap cancel the pending call.
 * All fades go through fadeTo(), which keeps the latest one in m_fade.
 */
#include "ui/message_box.hpp"

#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/lang.hpp"

namespace tobrel {

namespace {
constexpr const char* FADE_OUT = "fadeOut";
}

void MessageBox::showShortMessage(const std::string& str) {
    show(str, shortMessageDuration);
}

void MessageBox::showShortMessageWithStringId(const std::string& messageStr) {
    show(getString(messageStr), shortMessageDuration);
}

void MessageBox::showMessage(const std::string& str) {
    show(str, longMessageDuration);
}

void MessageBox::showMessageWithStringId(const std::string& messageStr) {
    show(getString(messageStr), longMessageDuration);
}

std::string MessageBox::getString(const std::string& id) {
    const Lang* lang = Singleton<Lang>::instance(context());
    return lang != nullptr ? lang->getString(id) : id;
}

// The newest message replaces the text at once and stays for its whole duration.
void MessageBox::show(const std::string& text, float duration) {
    if (messageText != nullptr) messageText->setText(text);
    fadeIn();
    DelayedCalls& calls = context().delayedCalls;
    // Otherwise the older message's call would cut the new one short: a long message shown one
    // second after a short one would fade after one second instead of five.
    calls.cancel(this, FADE_OUT);
    calls.invoke(this, FADE_OUT, duration, [this] { fadeOut(); });
}

void MessageBox::OnClicked() {
    context().delayedCalls.cancel(this, FADE_OUT);
    fadeOut();
}

void MessageBox::fadeIn() {
    fadeTo(1.0f);
}

void MessageBox::fadeOut() {
    fadeTo(0.0f);
}

// A fade under way stops where it stands; the new one goes on from there.
void MessageBox::fadeTo(float alpha) {
    if (panel == nullptr) return;
    if (m_fade != nullptr && m_fade->isPlaying()) m_fade->stop();
    m_fade = context().tweens.fade(*panel, alpha, fadeTime);
    // Touch handling switches as the fade begins, so a box fading out no longer takes taps and
    // isShown() is already false.
    const bool shown = alpha > 0.0f;
    panel->setBlocksTouches(shown);
    panel->setInteractable(shown);
}

bool MessageBox::isShown() const {
    return panel != nullptr && panel->interactable();
}

}  // namespace tobrel
