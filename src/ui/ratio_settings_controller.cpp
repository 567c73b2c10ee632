/*
 * Switches the ratio slider's group between usable and greyed out, showing the explanatory text
 * exactly when the group is disabled, and places the slider at a whole-number position.
 */
#include "ui/ratio_settings_controller.hpp"

#include "platform/toolkit/controls.hpp"

namespace tobrel {

void RatioSettingsController::enable(bool enabled) {
    if (deactivableObjects != nullptr) {
        deactivableObjects->setInteractable(enabled);
        deactivableObjects->setAlpha(enabled ? 1.0f : DISABLED_ALPHA);
    }
    if (noRatioText != nullptr) noRatioText->setShown(!enabled);
}

void RatioSettingsController::setSliderPosition(int val) {
    if (slider != nullptr) slider->setValue(static_cast<float>(val));
}

}  // namespace tobrel
