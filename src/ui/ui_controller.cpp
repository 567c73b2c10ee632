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

// Whatever is dimmed comes back, whichever session display dimmed it: the choice may have
// changed in between (the settings open by keyboard over a dimmed interface).
void UIController::unDim() {
    for (OpacityGroup* group : {topHUD, hud, freqHUD}) {
        if (group == nullptr || (group->interactable() && group->alpha() == 1.0f)) continue;
        context().tweens.fade(*group, 1.0f, DIM_FADE_DURATION);
        group->setInteractable(true);
    }
}

bool UIController::dimsSomething() const {
    for (const OpacityGroup* group : {topHUD, hud, freqHUD}) {
        if (group != nullptr && !group->interactable()) return true;
    }
    return false;
}

void UIController::dim() {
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
            freq = s.mode() != Mode::Target;
            break;
        case SessionUIBehavior::All:
            break;
    }
    for (auto [group, changes] : {std::pair{topHUD, top}, std::pair{hud, bottom}, std::pair{freqHUD, freq}}) {
        if (!changes || group == nullptr) continue;
        context().tweens.fade(*group, 0.0f, DIM_FADE_DURATION);
        group->setInteractable(false);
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
        mainBackground->showStoredColor(app->userSettings().BackgroundColor());
    }
}

}  // namespace tobrel
