/*
 * Carries out one line of a script against a simulated app and returns the text to print for it.
 * runLine parses the line as JSON, run picks the command by the object's single key, and helpers
 * check the argument and convert it for the app. A value that fails a check is thrown as a
 * CommandError, which runLine turns into an error line. On success only get and state return text;
 * the other commands return an empty string. What a line changes stays in the app for the lines
 * after it.
 */
#include "commands.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/app_control.hpp"
#include "heart/heart_controller.hpp"
#include "journal/local_date.hpp"
#include "state_paths.hpp"

namespace tobrel::runner {

using nlohmann::json;

namespace {

// A command that cannot be carried out, with the reason printed for the user.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bounds of the other numbers a script may give: pixels and seconds beyond these are no
// screen and no session, and no float or int could hold some of them.
constexpr double MAX_SECONDS = 1e7;

// A printed line. Bytes that are not UTF-8 (a parser's message may quote them, a damaged
// settings file may hold them) print as U+FFFD instead of throwing.
std::string printed(const json& value) {
    // An indent of -1 puts the value on one line, and newlines inside strings are escaped, so one
    // call gives one printed line. The false keeps valid non-ASCII letters as they are.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string range(double low, double high) {
    std::ostringstream text;
    text << "from " << low << " to " << high;
    return text.str();
}

// A number from low to high (finite, so it converts to a float safely).
double numberIn(const json& value, const char* what, double low, double high) {
    // Written as the negation of being inside, so that NaN, which fails both comparisons, is
    // refused too. The type is tested first because get throws on a value that is no number.
    if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high)) {
        throw CommandError(std::string(what) + " must be a number " + range(low, high));
    }
    return value.get<double>();
}

// The frames that `seconds` of clock take at the current frame time, refused beyond the cap.
void checkFrames(const sim::SimApp& app, double seconds, const char* what) {
    // A started frame counts as a whole one: 2.51 s at 60 frames per second is 150.6 frames, so
    // 151. The count stays a double for the comparison, since 1e7 s at dt 0.001 would be 1e10
    // frames, more than an int holds.
    const double frames = std::ceil(seconds / static_cast<double>(app.frameTime()));
    if (frames > static_cast<double>(MAX_FRAMES_PER_LINE)) {
        std::ostringstream text;
        text << what << " of " << seconds << " s at dt " << app.frameTime() << " would run " << frames
             << " frames; one line runs at most " << MAX_FRAMES_PER_LINE
             << " (split it into several lines, or raise dt)";
        throw CommandError(text.str());
    }
}

double positiveNumber(const json& value, const char* what, double high) {
    const double v = numberIn(value, what, 0.0, high);
    if (v <= 0.0)
        throw CommandError(std::string(what) + " must be a positive number up to " + range(0, high));
    return v;
}

// A whole number from low to high, checked as a double before it is converted.
int wholeNumber(const json& value, const char* what, int low, int high) {
    // A value such as 2.0 counts as whole, 2.5 does not. The range is tested on the double,
    // because casting one beyond int, say 3e9, is undefined.
    if (!value.is_number() || value.get<double>() != std::floor(value.get<double>()) ||
        !(value.get<double>() >= low && value.get<double>() <= high)) {
        throw CommandError(std::string(what) + " must be a whole number " + range(low, high));
    }
    return static_cast<int>(value.get<double>());
}

Vec2 point(const json& value, const char* what) {
    if (!value.is_array() || value.size() != 2) throw CommandError(std::string(what) + " must be [x, y]");
    return {static_cast<float>(numberIn(value[0], what, -MAX_PIXELS, MAX_PIXELS)),
            static_cast<float>(numberIn(value[1], what, -MAX_PIXELS, MAX_PIXELS))};
}

TouchPhase touchPhase(const std::string& name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "cancelled") return TouchPhase::Cancelled;
    throw CommandError("unknown touch phase '" + name + "'");
}

void touch(sim::SimApp& app, const json& list) {
    if (!list.is_array()) throw CommandError("touch must be a list of touches");
    std::vector<Touch> touches;
    for (const json& t : list) {
        if (!t.is_object()) throw CommandError("each touch must be an object");
        Touch touch;
        // Without an id a touch takes its place in the list: the first gets 0, the second 1.
        touch.fingerId = t.contains("id") ? wholeNumber(t["id"], "id", 0, std::numeric_limits<int>::max())
                                          : static_cast<int>(touches.size());
        touch.position = point(t.value("pos", json::array({0, 0})), "pos");
        touch.deltaPosition = point(t.value("delta", json::array({0, 0})), "delta");
        touch.deltaTime = static_cast<float>(numberIn(t.value("dt", json(0)), "dt", 0.0, MAX_SECONDS));
        // A missing phase means moved. One that is no string makes value throw a json exception,
        // which runLine reports as a malformed line.
        touch.phase = touchPhase(t.value("phase", std::string("moved")));
        touches.push_back(touch);
    }
    // Handed over only when the whole list has passed, so a bad entry leaves no part of it behind.
    // The touches then wait for the next frame the script runs.
    app.touchNextFrame(std::move(touches));
}

int screenLength(const json& value, const char* what) {
    // Stricter than wholeNumber: 800.0 is refused, because it is parsed as a floating-point
    // number. Reading 64 bits first keeps 4294967297 from turning into 1 before the bound is
    // tested.
    if (!value.is_number_integer() || value.get<std::int64_t>() <= 0 || value.get<std::int64_t>() > 100000) {
        throw CommandError(std::string(what) + " must be a whole number of pixels from 1 to 100000");
    }
    return value.get<int>();
}

void resize(sim::SimApp& app, const json& size) {
    if (!size.is_array() || size.size() != 2) throw CommandError("resize takes [width, height]");
    app.resize(screenLength(size[0], "width"), screenLength(size[1], "height"));
}

void safeArea(sim::SimApp& app, const json& area) {
    if (!area.is_array() || area.size() != 4 ||
        !std::all_of(area.begin(), area.end(), [](const json& v) { return v.is_number(); })) {
        throw CommandError("safeArea takes [x, y, width, height]");
    }
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        v[i] = static_cast<float>(numberIn(area[i], "safeArea", -MAX_PIXELS, MAX_PIXELS));
    }
    // The script gives a corner and a size, the app takes two corners: [10, 20, 100, 200] becomes
    // 10, 20, 110, 220.
    app.setSafeArea({v[0], v[1], v[0] + v[2], v[1] + v[3]});
}

void drag(sim::SimApp& app, const json& d) {
    if (!d.is_object()) throw CommandError("drag must be an object");
    const int fingers = wholeNumber(d.value("fingers", json(1)), "fingers", 1, 2);
    const double seconds = positiveNumber(d.value("seconds", json(0.1)), "seconds", MAX_SECONDS);
    checkFrames(app, seconds, "a drag");
    // The two ends have no default: at throws when one is missing, and the line is reported as
    // malformed before anything moves.
    app.drag(point(d.at("from"), "from"), point(d.at("to"), "to"), seconds, fingers);
}

// An arrow key: up and down step the rate, right and left the length.
void key(sim::SimApp& app, const json& name) {
    const std::string k = name.is_string() ? name.get<std::string>() : "";
    if (k == "up" || k == "down") {
        app.keyStep(SwipeDirection::Vertical, k == "up");
    } else if (k == "left" || k == "right") {
        app.keyStep(SwipeDirection::Horizontal, k == "right");
    } else if (k == "escape") {
        // Like every key, it first wakes a dimmed interface, and then does nothing else.
        if (!app.scene().keyPressed()) app.scene().escapePressed();
    } else {
        throw CommandError("key takes \"up\", \"down\", \"left\", \"right\" or \"escape\"");
    }
}

void set(sim::SimApp& app, const json& values) {
    if (!values.is_object()) throw CommandError("set must be an object of control names and values");
    // The entries apply in the sorted order of their names, not as written, and each takes effect
    // at once: those before a refused one stay set.
    for (const auto& [name, value] : values.items()) {
        bool found = false;
        // true and false go to toggles only. A whole number may be meant for a drop-down or a
        // slider: the drop-down is tried first, and if that fails the number goes on to the slider
        // branch, as does a whole number too large for an int.
        if (value.is_boolean()) {
            found = app.setToggle(name, value.get<bool>());
        } else if (value.is_number_integer() && value.get<double>() >= std::numeric_limits<int>::min() &&
                   value.get<double>() <= std::numeric_limits<int>::max() &&
                   app.setDropdown(name, value.get<int>())) {
            found = true;
        } else if (value.is_number()) {
            // Within the float range the cast is defined; 1e39, for one, is a valid double but
            // would overflow a float.
            const auto limit = static_cast<double>(std::numeric_limits<float>::max());
            found = app.setSlider(name, static_cast<float>(numberIn(value, "a slider value", -limit, limit)));
        } else {
            throw CommandError("the value for '" + name + "' must be a number or true/false");
        }
        if (!found) throw CommandError("no slider, toggle or drop-down named '" + name + "'");
    }
}

// Beat-to-beat intervals in milliseconds, as a connected strap sends them: they end one after
// another, the last at the current clock.
void rr(sim::SimApp& app, const json& list) {
    if (!list.is_array()) throw CommandError("rr takes a list of intervals in milliseconds");
    std::vector<float> intervals;
    for (const json& v : list)
        intervals.push_back(static_cast<float>(numberIn(v, "an interval", 0.0, 60000.0)));
    // The list has been checked even when there is no heart controller; then it is dropped without
    // an error.
    if (HeartController* heart = app.scene().heart()) heart->intervals(intervals);
}

// What the host reports of the strap's connection.
void strap(sim::SimApp& app, const json& event) {
    const std::string e = event.is_string() ? event.get<std::string>() : "";
    HeartController* heart = app.scene().heart();
    // With no heart controller the event is dropped before its word is looked at, so an unknown
    // word is not refused then.
    if (heart == nullptr) return;
    if (e == "connected") {
        heart->sensorEvent(HeartSensorEvent::Connected);
    } else if (e == "lost") {
        heart->sensorEvent(HeartSensorEvent::Lost);
    } else if (e == "failed") {
        heart->sensorEvent(HeartSensorEvent::Failed);
    } else {
        throw CommandError("strap takes \"connected\", \"lost\" or \"failed\"");
    }
}

std::string run(sim::SimApp& app, const json& command) {
    if (!command.is_object() || command.size() != 1) {
        throw CommandError("each line must be an object with one command");
    }
    // The object's own iterator: items() hands out a temporary that a reference must not outlive.
    const auto only = command.begin();
    const std::string& name = only.key();
    const json& arg = only.value();
    if (name == "dt") {
        app.setFrameTime(static_cast<float>(numberIn(arg, "dt", MIN_FRAME_TIME, MAX_FRAME_TIME)));
    } else if (name == "frames") {
        // Read wide first: a count beyond int must not wrap round to a small one.
        if (!arg.is_number_integer() || arg.get<std::int64_t>() < 0 ||
            arg.get<std::int64_t>() > MAX_FRAMES_PER_LINE)
            throw CommandError("frames must be a whole number from 0 to " +
                               std::to_string(MAX_FRAMES_PER_LINE) + " (a longer run takes several lines)");
        app.frames(arg.get<int>());
    } else if (name == "run") {
        const double seconds = positiveNumber(arg, "run", MAX_SECONDS);
        checkFrames(app, seconds, "a run");
        app.advance(seconds);
    } else if (name == "press") {
        if (!arg.is_string()) throw CommandError("press takes a control name");
        if (!app.tap(arg.get<std::string>()))
            throw CommandError("no control named '" + arg.get<std::string>() + "'");
    } else if (name == "set") {
        set(app, arg);
    } else if (name == "drag") {
        drag(app, arg);
    } else if (name == "key") {
        key(app, arg);
    } else if (name == "touch") {
        touch(app, arg);
    } else if (name == "background") {
        if (!arg.is_boolean()) throw CommandError("background takes true or false");
        app.setBackground(arg.get<bool>());
    } else if (name == "media") {
        if (!arg.is_string()) throw CommandError("media takes play, pause or stop");
        const std::string action = arg.get<std::string>();
        if (action == "play") {
            app.app().mediaAction(MediaAction::Play);
        } else if (action == "pause") {
            app.app().mediaAction(MediaAction::Pause);
        } else if (action == "stop") {
            app.app().mediaAction(MediaAction::Stop);
        } else {
            throw CommandError("media takes play, pause or stop");
        }
    } else if (name == "audioTaken") {
        // Compared as JSON, so 1 and "true" are refused along with false: the event just happens
        // and has nothing to switch off.
        if (arg != true) throw CommandError("audioTaken takes true");
        app.app().audioOutputTaken();
    } else if (name == "resize") {
        resize(app, arg);
    } else if (name == "safeArea") {
        safeArea(app, arg);
    } else if (name == "localTime") {
        const std::optional<LocalTime> now =
            arg.is_string() ? parseLocalTime(arg.get<std::string>()) : std::nullopt;
        if (!now)
            throw CommandError("localTime takes a local time with its offset, as 2026-03-29T01:30:00+01:00");
        app.host().system.setLocalTime(*now);
    } else if (name == "rr") {
        rr(app, arg);
    } else if (name == "strap") {
        strap(app, arg);
    } else if (name == "get") {
        if (!arg.is_string()) throw CommandError("get takes a path");
        auto value = readPath(app, arg.get<std::string>());
        if (!value) throw CommandError("unknown path '" + arg.get<std::string>() + "'");
        // A single pair that starts with a string is built as an object, so the path becomes the
        // key of its value.
        return printed(json{{arg.get<std::string>(), *value}});
    } else if (name == "state") {
        return printed(readAll(app));
    } else {
        throw CommandError("unknown command '" + name + "'");
    }
    return {};
}

}  // namespace

std::string errorLine(const std::string& message) {
    return printed(json{{"error", message}});
}

// The handlers go from special to general: CommandError and json::exception both derive from
// std::exception, so the last one placed first would catch them all and lose the distinction. A
// json exception can also come from run, when an argument lacks a field or has the wrong type.
std::string runLine(sim::SimApp& app, const std::string& line) {
    try {
        // The parsed value is a temporary that lives until run has returned, so the references run
        // takes into it stay valid, and the result is a string of its own.
        return run(app, json::parse(line));
    } catch (const CommandError& e) {
        return errorLine(e.what());
    } catch (const json::exception& e) {
        return errorLine(std::string("malformed line: ") + e.what());
    } catch (const std::exception& e) {
        return errorLine(std::string("the command failed: ") + e.what());
    }
}

}  // namespace tobrel::runner
