#include "ui/main_background.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"

namespace tobrel {

void MainBackground::start() {
    if (AppControl* app = Singleton<AppControl>::instance(context()))
        setColor(app->userSettings().BackgroundColor());
}

}  // namespace tobrel
