#include "ui/lock_screen.hpp"

#include "engine/app_control.hpp"
#include "platform/context.hpp"
#include "platform/singleton.hpp"
#include "platform/toolkit/widget.hpp"

namespace tobrel {

void LockScreen::onUnlock() {
    if (cover != nullptr) cover->setShown(false);
    AppControl* app = Singleton<AppControl>::instance(context());
    if (app == nullptr) return;
    app->onScreenUnlocked();
    // The unlocking finger never starts a swipe, even if its release no longer reaches
    // the hidden slider.
    app->allowSwipeWhenFingerUp();
}

void LockScreen::onPointerDownOnSlider() {
    if (AppControl* app = Singleton<AppControl>::instance(context())) app->allowSwipe(false);
}

void LockScreen::onPointerUpOnSlider() {
    if (AppControl* app = Singleton<AppControl>::instance(context())) app->allowSwipe(true);
}

}  // namespace tobrel
