#pragma once

#include <string>

#include "main/sim_app.hpp"

namespace tobrel::runner {

// Runs one line of a scenario (one JSON object) and returns what it prints: a JSON line,
// or an empty text when the command prints nothing. A malformed or unknown line gives
// {"error": "..."}; nothing here throws.
std::string runLine(sim::SimApp& app, const std::string& line);

}  // namespace tobrel::runner
