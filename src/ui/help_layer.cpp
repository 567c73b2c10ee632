/*
 * Shows at most one caption overlay, picked by the current mode while the layer is on.
 * onButtonClicked() flips the flag and calls update() at once, which hides all overlays and then
 * brings back the matching one. A mode changed while the layer is on is therefore picked up by the
 * next update().
 */
#include "ui/help_layer.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"

namespace tobrel {

void HelpLayer::onButtonClicked() {
    shown = !shown;
    if (fullScreenButton != nullptr) fullScreenButton->setInteractable(shown);
    if (background != nullptr) background->setDrawn(shown);
    update();
}

void HelpLayer::update() {
    hideAll();
    if (!shown) return;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr || !app->hasUserSettings()) return;
    OpacityGroup* overlay = normalOverlay;
    switch (app->userSettings().mode()) {
        case Mode::Advanced:
            overlay = advancedOverlay;
            break;
        case Mode::Target:
            overlay = targetOverlay;
            break;
        case Mode::Normal:
        // Both keep normalOverlay, chosen before the switch.
        case Mode::Yoga:
            break;
    }
    if (overlay == nullptr) return;
    // Reverses both steps of hideAll(); restoring only one would leave the captions unseen.
    overlay->setAlpha(1.0f);
    overlay->setShown(true);
}

// The overlays of the other modes are put away, not only transparent: a screen reader
// reads the current mode's captions alone.
void HelpLayer::hideAll() {
    for (OpacityGroup* overlay : {normalOverlay, targetOverlay, advancedOverlay}) {
        if (overlay == nullptr) continue;
        overlay->setAlpha(0.0f);
        overlay->setShown(false);
    }
}

}  // namespace tobrel
