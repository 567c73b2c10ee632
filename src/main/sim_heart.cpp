/*
 * Steps the app frame by frame and hands the beat intervals of a synthetic heart to the app's
 * heart controller.
 */
#include "main/sim_heart.hpp"

#include "engine/app_control.hpp"
#include "heart/heart_controller.hpp"

namespace tobrel::sim {

void runWithHeart(SimApp& app, SyntheticHeart& heart, double seconds) {
    HeartController* strap = app.scene().heart();
    const double end = app.host().clock.exactTime() + seconds;
    while (app.host().clock.exactTime() < end) {
        app.frame();
        AppControl& control = app.app();
        // Read after the frame, so a session that starts or ends in it changes the rate at once.
        const float rate =
            control.timerState() == TimerState::Running ? control.userSettings().Frequency() : 0.0f;
        const std::vector<float> rr = heart.advance(app.frameTime(), rate);
        if (strap != nullptr && !rr.empty()) strap->intervals(rr);
    }
}

}  // namespace tobrel::sim
