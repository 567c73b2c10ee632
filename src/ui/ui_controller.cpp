/*
 * Fades groups of controls towards a given opacity, shows or hides the limit widgets and sets the
 * background colour, following the user settings that the AppControl singleton holds at each call.
 * dim() and unDim() both run through fadeGroups(), so one choice of groups serves both directions.
 * Pointers left null are skipped.
 */
#include "ui/ui_controller.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "ui/main_background.hpp"

namespace tobrel {

void UIController::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    const UserSettings& s = app->userSettings();
    // Night display hides the limits even when their own setting is on.
    DisplayBreatherLimits(s.DisplayBreatherLimits() && !s.NightDisplay);
    if (testControls != nullptr) testControls->setShown(false);
}

void UIController::dim() {
    fadeGroups(0.0f);
}

void UIController::unDim() {
    fadeGroups(1.0f);
}

void UIController::fadeGroups(float alpha) {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    const UserSettings& s = app->userSettings();
    // What stays visible is read at each call, so a choice made in the settings takes
    // effect at the next dim.
    bool top = false;
    bool bottom = false;
    bool freq = false;
    switch (s.SessionUIDisplay()) {
        case SessionUIBehavior::Sphere:
            top = bottom = freq = true;
            break;
        case SessionUIBehavior::SphereTimer:
            bottom = true;
            // In Target mode the frequency group is left alone, so only the bottom group fades.
            freq = s.mode() != Mode::Target;
            break;
        case SessionUIBehavior::All:
            break;
    }
    // Input follows the target opacity: a group stops taking input when its fade to 0 is
    // requested, not a second later when it ends.
    const bool interactable = alpha > 0.0f;
    for (auto [group, changes] : {std::pair{topHUD, top}, std::pair{hud, bottom}, std::pair{freqHUD, freq}}) {
        if (!changes || group == nullptr) continue;
        context().tweens.fade(*group, alpha, DIM_FADE_DURATION);
        group->setInteractable(interactable);
    }
}

void UIController::DisplayBreatherLimits(bool state) {
    if (breatherMin != nullptr) breatherMin->setShown(state);
    if (breatherMax != nullptr) breatherMax->setShown(state);
}

void UIController::setNightDisplay(bool enabled) {
    if (mainBackground == nullptr) return;
    AppControl* app = Singleton<AppControl>::instance(context());
    if (enabled) {
        mainBackground->setColor(MainBackground::NIGHT_COLOR);
    } else if (app != nullptr) {
        mainBackground->setColor(app->userSettings().BackgroundColor());
    }
}

}  // namespace tobrel
