#include "engine/mode_button.hpp"

#include "engine/mode_selector.hpp"
#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void ModeButton::onButtonClicked() {
    if (modeSelector == nullptr) return;
    if (modeSelector->isOpen) {
        modeSelector->onModeClicked(mode);
    } else {
        modeSelector->open();
    }
}

void ModeButton::setSelected(bool selected) {
    if (image != nullptr) image->setColor(selected ? selectedColor : notSelectedColor);
}

void ModeButton::finishSequence() {
    if (m_sequence != nullptr && m_sequence->isPlaying()) m_sequence->complete();
    m_sequence.reset();
}

TweenHandle ModeButton::startSlide(int yOffset) {
    finishSequence();
    m_sequence = context().tweens.sequence();
    if (transform != nullptr) {
        joinMoveLocalY(*m_sequence, *transform, transform->localPosition().y + static_cast<float>(yOffset),
                       animDuration);
    }
    return m_sequence;
}

// Every button of the unfolded column folds the selector when tapped, so each reads as
// expanded; folded, only the current mode's button is reachable and it reads as collapsed.
void ModeButton::show(int yOffset) {
    TweenHandle sequence = startSlide(yOffset);
    if (button != nullptr) button->setExpanded(true);
    if (group == nullptr) return;
    joinFade(*sequence, *group, 1.0f, animDuration);
    group->setInteractable(true);
    group->setBlocksTouches(true);
}

// The current mode's button keeps its opacity and stays tappable, so that a tap unfolds
// the selector again.
void ModeButton::hide(int yOffset, bool interactable) {
    TweenHandle sequence = startSlide(yOffset);
    if (button != nullptr) button->setExpanded(false);
    if (interactable || group == nullptr) return;
    joinFade(*sequence, *group, 0.0f, animDuration);
    group->setInteractable(false);
    group->setBlocksTouches(false);
}

}  // namespace tobrel
