#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "main/sim_app.hpp"

namespace tobrel::runner {

// The value at a state path ("timerState", "settings.Duration", "widget.counterText.text"...),
// or nothing when the path names nothing. Reading "log" takes the lines since the last read.
std::optional<nlohmann::json> readPath(sim::SimApp& app, const std::string& path);

// Every path at once, as one object keyed by path.
nlohmann::json readAll(sim::SimApp& app);

// A 32-bit float as the shortest JSON number that reads back as the same float.
nlohmann::json floatJson(float value);

}  // namespace tobrel::runner
