// tobrel-sim: the whole application on the simulated host, driven by one JSON object per
// line on standard input, printing JSON lines. See the README for the commands.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "commands.hpp"
#include "journal/local_date.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

void usage() {
    std::cerr << "usage: tobrel-sim [--data DIR] [--resources DIR] [--lang LANGUAGE] "
                 "[--platform Android|iPhone|Other] [--vibrator|--no-vibrator] [--screen WxH] [--safe-area "
                 "x,y,w,h] [--fps N] [--local-time YYYY-MM-DDTHH:MM:SS+HH:MM]\n";
}

// "x,y,w,h" in pixels, y up from the bottom left.
tobrel::Rect parseSafeArea(const std::string& text) {
    float v[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = text.find(',', at);
        if ((i < 3) == (end == std::string::npos)) throw std::invalid_argument("--safe-area takes x,y,w,h");
        std::size_t used = 0;
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        v[i] = std::stof(piece, &used);
        if (used != piece.size() || !std::isfinite(v[i]))
            throw std::invalid_argument("--safe-area takes x,y,w,h");
        at = end + 1;
    }
    if (v[2] < 0.0f || v[3] < 0.0f)
        throw std::invalid_argument("--safe-area takes a width and height of 0 or more");
    return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

// Throws std::invalid_argument (or the number parsers' errors) on a bad command line.
void parseOptions(int argc, char** argv, tobrel::sim::SimOptions& options) {
    options.resourcesFolder = TOBREL_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--data") {
            options.dataFolder = value();
        } else if (arg == "--resources") {
            options.resourcesFolder = value();
        } else if (arg == "--lang") {
            options.language = value();
        } else if (arg == "--platform") {
            const std::string p = value();
            if (p == "Android") {
                options.platform = tobrel::PlatformKind::Android;
            } else if (p == "iPhone") {
                options.platform = tobrel::PlatformKind::IPhone;
            } else if (p == "Other") {
                options.platform = tobrel::PlatformKind::Other;
            } else {
                throw std::invalid_argument("unknown platform " + p);
            }
        } else if (arg == "--local-time") {
            const std::string text = value();
            options.localTime = tobrel::parseLocalTime(text);
            if (!options.localTime)
                throw std::invalid_argument("--local-time takes YYYY-MM-DDTHH:MM:SS+HH:MM");
        } else if (arg == "--vibrator") {
            options.vibrator = true;
        } else if (arg == "--no-vibrator") {
            options.vibrator = false;
        } else if (arg == "--screen") {
            const std::string s = value();
            const auto x = s.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--screen takes WxH");
            options.width = std::stoi(s.substr(0, x));
            options.height = std::stoi(s.substr(x + 1));
            if (options.width <= 0 || options.height <= 0) throw std::invalid_argument("--screen takes WxH");
        } else if (arg == "--safe-area") {
            options.safeArea = parseSafeArea(value());
        } else if (arg == "--fps") {
            const double fps = std::stod(value());
            if (!(1.0 / fps >= tobrel::runner::MIN_FRAME_TIME &&
                  1.0 / fps <= tobrel::runner::MAX_FRAME_TIME)) {
                throw std::invalid_argument("--fps must be from 1/60 to 10000");
            }
            options.frameTime = static_cast<float>(1.0 / fps);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    tobrel::sim::SimOptions options;
    try {
        parseOptions(argc, argv, options);
    } catch (const std::exception& e) {
        std::cerr << "tobrel-sim: " << e.what() << "\n";
        usage();
        return 2;
    }
    // Without --data, a fresh private data folder: a first launch, cleared away at the end.
    std::optional<tobrel::sim::TempFolder> scratch;
    std::error_code error;
    if (options.dataFolder.empty()) {
        try {
            scratch.emplace();
        } catch (const std::exception& e) {
            std::cerr << "tobrel-sim: " << e.what() << "\n";
            return 1;
        }
        options.dataFolder = scratch->path();
    } else if (!std::filesystem::create_directories(options.dataFolder, error) && error) {
        std::cerr << "tobrel-sim: cannot create " << options.dataFolder << ": " << error.message() << "\n";
        return 1;
    }

    tobrel::sim::SimApp app(options);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string out = tobrel::runner::runLine(app, line);
        if (!out.empty()) std::cout << out << std::endl;
    }
    app.quit();
    return 0;
}
