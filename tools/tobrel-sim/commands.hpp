#pragma once

#include <string>

#include "main/sim_app.hpp"

namespace tobrel::runner {

// The frame times a script or the command line may ask for: a frame shorter than a tenth of a
// millisecond would vanish in the float clock.
constexpr double MIN_FRAME_TIME = 1e-4;
constexpr double MAX_FRAME_TIME = 60.0;
// The most frames one line may run (a "frames", a "run", a "drag"): about four and a half
// hours at 60 frames a second, a few seconds of work. Longer scenarios take several lines.
constexpr long long MAX_FRAMES_PER_LINE = 1000000;
// Pixels beyond these are no screen (for the command line and the lines alike).
constexpr double MAX_PIXELS = 1e7;

// Runs one line of a scenario (one JSON object) and returns what it prints: a JSON line,
// or an empty text when the command prints nothing. A malformed or unknown line gives
// {"error": "..."}; nothing here throws.
std::string runLine(sim::SimApp& app, const std::string& line);

}  // namespace tobrel::runner
