// The scenario runner's line handling on any bytes: every line gives a JSON line or
// nothing, never an exception, on one app that lives through all the inputs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "commands.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

using nlohmann::json;

// Commands that would run for long stretches of simulated time, or print the whole state,
// are left out: the fuzzer looks for faults, not for the patience of the clock.
constexpr double MAX_RUN_SECONDS = 0.5;
constexpr double MAX_FRAMES = 30.0;
constexpr double MIN_FRAME_TIME = 0.01;
// A script of a few lines tries as much as a long one, many times faster.
constexpr int MAX_LINES = 16;

bool number(const json& object, const char* name, double& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return false;
    out = it->get<double>();
    return true;
}

bool quick(const std::string& line) {
    const json command = json::parse(line, nullptr, false);
    if (!command.is_object()) return true;
    // Every path at once takes a thousand times as long as one; `get` reads the same paths.
    if (command.contains("state")) return false;
    double v = 0.0;
    if (number(command, "run", v) && v > MAX_RUN_SECONDS) return false;
    if (number(command, "frames", v) && v > MAX_FRAMES) return false;
    if (number(command, "dt", v) && v < MIN_FRAME_TIME) return false;
    const auto drag = command.find("drag");
    return !(drag != command.end() && drag->is_object() && number(*drag, "seconds", v) &&
             v > MAX_RUN_SECONDS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tobrel::sim::TempFolder folder;
    static tobrel::sim::SimApp app([] {
        tobrel::sim::SimOptions options;
        options.dataFolder = folder.path();
        options.resourcesFolder = TOBREL_RESOURCES_DIR;
        return options;
    }());
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    int count = 0;
    for (std::string line; count < MAX_LINES && std::getline(lines, line); ++count) {
        if (!quick(line)) continue;
        const std::string out = tobrel::runner::runLine(app, line);
        if (!out.empty() && json::parse(out, nullptr, false).is_discarded()) {
            std::fprintf(stderr, "runner: not a JSON line: %s\n", out.c_str());
            std::abort();
        }
    }
    app.host().log.clear();
    return 0;
}
