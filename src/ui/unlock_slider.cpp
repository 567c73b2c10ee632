/*
 * Unlocks the lock screen when the slider's value reaches its maximum, and tweens the handle back
 * to the minimum when the pointer is released.
 */
#include "ui/unlock_slider.hpp"

#include "platform/context.hpp"
#include "platform/toolkit/controls.hpp"
#include "platform/tweens.hpp"
#include "ui/lock_screen.hpp"

namespace tobrel {

void UnlockSlider::onPointerDown() {
    if (lockScreen != nullptr) lockScreen->onPointerDownOnSlider();
}

void UnlockSlider::onPointerUp() {
    if (slider != nullptr) context().tweens.sliderValue(*slider, slider->minValue(), RETURN_SECONDS);
    if (lockScreen != nullptr) lockScreen->onPointerUpOnSlider();
}

void UnlockSlider::onValueChanged(float val) {
    // Compared exactly: on a range of 0 to 1, 0.99 does not unlock.
    if (slider == nullptr || val != slider->maxValue()) return;
    if (lockScreen != nullptr) lockScreen->onUnlock();
    slider->setValue(slider->minValue());
}

}  // namespace tobrel
