#pragma once

// The whole app with a simulated heart on its strap, for the tests and benchmarks.

#include "main/sim_app.hpp"
#include "platform/sim/synthetic_heart.hpp"

namespace tobrel::sim {

// Runs frames for `seconds` while `heart` beats on a connected strap: at the rate of the
// session under way (freely outside one), each frame's intervals reaching the app as the
// strap's, ending at that frame's clock.
void runWithHeart(SimApp& app, SyntheticHeart& heart, double seconds);

}  // namespace tobrel::sim
