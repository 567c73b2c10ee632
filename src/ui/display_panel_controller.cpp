/*
 * Keeps what the screen shows, the highlight frames and the stored user settings in step. start()
 * goes from the record to the controls, while the setters and toggles carry a choice back to the
 * screen and the record. These methods fetch AppControl on each call and do nothing without it. In
 * night display the background colour and the limit outlines are recorded without being applied to
 * the screen.
 */
#include "ui/display_panel_controller.hpp"

#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/controls.hpp"
#include "ui/main_background.hpp"

namespace tobrel {

namespace {

// Swatch i shows palette colour i, for every i that has both; a malformed entry leaves its
// swatch in the scene's colour.
void paintSwatches(const ColoredUIElement* element, const std::vector<Image*>& swatches) {
    if (element == nullptr) return;
    const auto palette = element->GetColors();
    if (!palette) return;
    for (std::size_t i = 0; i < palette->size() && i < swatches.size(); ++i) {
        // Both the palette as a whole and a single entry may be absent, hence the separate checks
        // and the double dereference.
        if (swatches[i] != nullptr && (*palette)[i]) swatches[i]->setColor(*(*palette)[i]);
    }
}

void highlight(const std::vector<Image*>& frames, int colorNumber) {
    // A number without a frame leaves the earlier marking in place instead of clearing it: with
    // five frames, 0 to 4 are accepted and -1 or 5 changes nothing.
    if (colorNumber < 0 || frames.empty() || colorNumber >= static_cast<int>(frames.size())) return;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == nullptr) continue;
        const bool chosen = static_cast<int>(i) == colorNumber;
        // Unchosen frames are not hidden but painted with alpha 0, so every frame has to be
        // repainted to move the mark.
        frames[i]->setColor(chosen ? DisplayPanelController::highlightOnColor
                                   : DisplayPanelController::highlightOffColor);
    }
}

}  // namespace

void DisplayPanelController::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    const UserSettings& s = app->userSettings();
    // The toggles' handlers re-apply the stored values, which changes nothing.
    if (breatherToggle != nullptr) breatherToggle->setIsOn(s.DisplayBreather());
    if (breatherLimitsToggle != nullptr) {
        breatherLimitsToggle->setIsOn(s.DisplayBreatherLimits());
        // The limits switch can be operated only while the breather is displayed; its own on or
        // off value stays as stored. toggleBreather() keeps the same rule later.
        breatherLimitsToggle->setInteractable(s.DisplayBreather());
    }
    // The highlight marks the colour shown: a stored number the palette lacks shows the default.
    paintSwatches(breather, breatherColors);
    setBreatherHighlight(breather != nullptr ? breather->colorFor(s.BreatherColor()) : s.BreatherColor());
    paintSwatches(background, backgroundColors);
    setBackgroundHighlight(background != nullptr ? background->colorFor(s.BackgroundColor())
                                                 : s.BackgroundColor());
}

void DisplayPanelController::setBreatherColor(int colorNumber) {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    // The breather is recoloured before updateShowBreather() runs, since the glow depends on the
    // new colour.
    if (breather != nullptr) breather->setColor(colorNumber);
    // The night display's glow follows the colour's brightness.
    app->updateShowBreather();
    setBreatherHighlight(colorNumber);
    app->userSettings().setBreatherColor(colorNumber);
}

void DisplayPanelController::setBackgroundColor(int colorNumber) {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    // In night display the choice is kept for the day; the background stays black.
    if (!app->userSettings().NightDisplay && background != nullptr) background->setColor(colorNumber);
    // Frame and record take the choice in both displays; only the repaint above depends on night
    // display.
    setBackgroundHighlight(colorNumber);
    app->userSettings().setBackgroundColor(colorNumber);
}

void DisplayPanelController::toggleBreather(bool isOn) {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    // updateShowBreather() is not handed the new value, so the record holds it before the call.
    app->userSettings().setDisplayBreather(isOn);
    app->updateShowBreather();
    if (breatherLimitsToggle != nullptr) breatherLimitsToggle->setInteractable(isOn);
}

void DisplayPanelController::toggleBreatherLimit(bool isOn) {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    // In night display the outlines keep their present visibility and only the record changes.
    if (!app->userSettings().NightDisplay) {
        if (maxBreather != nullptr) maxBreather->setShown(isOn);
        if (minBreather != nullptr) minBreather->setShown(isOn);
    }
    app->userSettings().setDisplayBreatherLimits(isOn);
}

void DisplayPanelController::setBreatherHighlight(int colorNumber) {
    highlight(breatherColorsHighlight, colorNumber);
}

void DisplayPanelController::setBackgroundHighlight(int colorNumber) {
    highlight(backgroundColorsHighlight, colorNumber);
}

}  // namespace tobrel
