#pragma once

#include <string>

#include "main/sim_app.hpp"

namespace tobrel::runner {

// The frame times a script or the command line may ask for: a frame shorter than a tenth of a
// millisecond would vanish in the float clock.
constexpr double MIN_FRAME_TIME = 1e-4;
constexpr double MAX_FRAME_TIME = 60.0;

// Runs one line of a scenario (one JSON object) and returns what it prints: a JSON line,
// or an empty text when the command prints nothing. A malformed or unknown line gives
// {"error": "..."}; nothing here throws.
std::string runLine(sim::SimApp& app, const std::string& line);

}  // namespace tobrel::runner
