/*
 * Picks the background's starting colour: the fixed night colour in night display, otherwise the
 * stored number, passed through showStoredColor().
 */
#include "ui/main_background.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"

namespace tobrel {

void MainBackground::start() {
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    if (app->userSettings().NightDisplay) {
        setColor(NIGHT_COLOR);
    } else {
        showStoredColor(app->userSettings().BackgroundColor());
    }
}

}  // namespace tobrel
