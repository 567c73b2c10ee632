// tobrel-sim: the whole application on the simulated host, driven by one JSON object per
// line on standard input, printing JSON lines. See the README for the commands.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "commands.hpp"
#include "journal/local_date.hpp"
#include "platform/sim/temp_folder.hpp"

namespace {

// Goes to standard error, so that standard output carries nothing but the scenario's JSON lines.
void usage() {
    std::cerr << "usage: tobrel-sim [--data DIR] [--resources DIR] [--lang LANGUAGE] "
                 "[--platform Android|iPhone|Other] [--vibrator|--no-vibrator] [--screen WxH] [--safe-area "
                 "x,y,w,h] [--fps N] [--local-time YYYY-MM-DDTHH:MM:SS+HH:MM]\n";
}

// A number of the command line, all of `text`, finite, from low to high; otherwise the
// option's own message.
double number(const std::string& text, double low, double high, const std::string& message) {
    // strtod reports how far it read through `end`, which is how text after the number is noticed.
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double v = std::strtod(begin, &end);
    // "12px" fails because `end` stops at the p. Empty text needs its own test, since there `end`
    // equals the end of the text. "nan" and "inf" are numbers to strtod, and a NaN would pass both
    // range comparisons, hence isfinite.
    if (text.empty() || end != begin + text.size() || errno == ERANGE || !std::isfinite(v) || v < low ||
        v > high)
        throw std::invalid_argument(message + " (not \"" + text + "\")");
    return v;
}

// The limit is cast to a whole number because the stream would print the double as 1e+07.
std::string pixelRange() {
    std::ostringstream text;
    const auto most = static_cast<long long>(tobrel::runner::MAX_PIXELS);
    text << "from " << -most << " to " << most;
    return text.str();
}

// "WxH" in whole pixels.
void parseScreen(const std::string& text, tobrel::sim::SimOptions& options) {
    std::ostringstream message;
    message << "--screen takes WxH, each a whole number of pixels from 1 to "
            << static_cast<long long>(tobrel::runner::MAX_PIXELS);
    // The first x splits the text: "1080x1920" gives 1080 and 1920.
    const auto x = text.find('x');
    if (x == std::string::npos) throw std::invalid_argument(message.str() + " (not \"" + text + "\")");
    const double w = number(text.substr(0, x), 1, tobrel::runner::MAX_PIXELS, message.str());
    const double h = number(text.substr(x + 1), 1, tobrel::runner::MAX_PIXELS, message.str());
    // "1080.5x1920" is in range but not whole, so it ends here. Both sizes are checked before
    // either is stored, and MAX_PIXELS keeps them well inside an int.
    if (w != std::floor(w) || h != std::floor(h))
        throw std::invalid_argument(message.str() + " (not \"" + text + "\")");
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
}

// "x,y,w,h" in pixels, y up from the bottom left.
tobrel::Rect parseSafeArea(const std::string& text) {
    const std::string message = "--safe-area takes x,y,w,h in pixels, each " + pixelRange();
    double v[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = text.find(',', at);
        // True when one of the first three pieces has no comma after it, or the fourth has one:
        // "1,2,3" stops at i = 2, "1,2,3,4,5" at i = 3.
        if ((i < 3) == (end == std::string::npos))
            throw std::invalid_argument(message + " (not \"" + text + "\")");
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        v[i] = number(piece, -tobrel::runner::MAX_PIXELS, tobrel::runner::MAX_PIXELS, message);
        // After the last piece `end` is npos and this wraps to 0, but the loop is over and `at`
        // isn't read again.
        at = end + 1;
    }
    if (v[2] < 0.0 || v[3] < 0.0)
        throw std::invalid_argument("--safe-area takes a width and height of 0 or more");
    const auto f = [](double d) { return static_cast<float>(d); };
    // Rect holds edges, not sizes: "10,20,300,400" becomes 10, 20, 310, 420. The sums are made in
    // double and narrowed afterwards.
    return {f(v[0]), f(v[1]), f(v[0] + v[2]), f(v[1] + v[3])};
}

// Throws std::invalid_argument (or the number parsers' errors) on a bad command line.
void parseOptions(int argc, char** argv, tobrel::sim::SimOptions& options) {
    // Set before the loop, so that --resources can replace it.
    options.resourcesFolder = TOBREL_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves the loop's own `i` on to the value, so the loop then continues with the next
        // option. Call it once per option, or it takes the next argument too.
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
            parseScreen(value(), options);
        } else if (arg == "--safe-area") {
            options.safeArea = parseSafeArea(value());
        } else if (arg == "--fps") {
            // The limits are the frame time's limits turned over, as a rate is one over a time: 50
            // frames a second gives a frame of 0.02 seconds.
            const double fps =
                number(value(), 1.0 / tobrel::runner::MAX_FRAME_TIME, 1.0 / tobrel::runner::MIN_FRAME_TIME,
                       "--fps must be a number from 1/60 to 10000");
            options.frameTime = static_cast<float>(1.0 / fps);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the data folder can't be made and 0 once the input
// ends. A bad scenario line only prints its error and doesn't change the exit code.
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
        // create_directories also returns false for a folder that already exists, so only false
        // together with an error is a failure.
        std::cerr << "tobrel-sim: cannot create " << options.dataFolder << ": " << error.message() << "\n";
        return 1;
    }

    // Made after `scratch`, so it is destroyed first and the temporary folder outlives the app
    // that uses it.
    tobrel::sim::SimApp app(options);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Blank lines are skipped; \r is in the set because a line from a file with Windows line
        // ends keeps it.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string out = tobrel::runner::runLine(app, line);
        // endl flushes, so a program that waits for each answer before it sends the next line
        // isn't left hanging.
        if (!out.empty()) std::cout << out << std::endl;
    }
    app.quit();
    return 0;
}
