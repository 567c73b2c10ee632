// The scenario runner as its users run it: the built binary, a script on standard input,
// JSON lines on standard output.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sim/temp_folder.hpp"

namespace tobrel {
namespace {

using nlohmann::json;
using Script = std::vector<std::string>;

// One step up on the default screen: 200 px in 0.05 s is far above two heights a second.
constexpr const char* SWIPE_UP = R"({"drag": {"from": [540, 700], "to": [540, 1100], "seconds": 0.1}})";
// A first launch greets with the welcome page; its OK button closes it, and swipes work again.
constexpr const char* CLOSE_WELCOME = R"({"press": "infoPanelCenterBttn"})";

// exitCode keeps -1 when the command cannot be started or does not end by a normal exit. The lines
// keep the order of the output, and one that does not parse is left out, so the indexes after it
// move down by one.
struct SimRun {
    int exitCode = -1;
    std::vector<json> lines;
};

// Gives the whole file as text, or an empty string when it cannot be opened: a check that looks
// for words in a missing file then fails on the search, not on the reading.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The nested braces make a JSON object with one key, not an array. Callers use dump() to turn it
// into a script line, which leaves the quoting of the path to the library.
json getLine(const std::string& path) {
    return {{"get", path}};
}

// Runs the real binary in a process of its own for each run() call. Calls in one test share the
// data folder unless they name another, so a second call sees what the first one saved. GoogleTest
// builds a new fixture for each test, so nothing passes from test to test.
class TobrelSimTest : public ::testing::Test {
protected:
    // Runs the binary with `script` on standard input, on `data` (the test's data folder by
    // default), and reads every line it prints.
    SimRun run(const Script& script, const std::string& arguments = "", const std::string& data = "") {
        // A newline ends each entry, the last one too. An empty script makes an empty file, so the
        // binary meets the end of its input at once.
        std::string text;
        for (const std::string& line : script) text += line + "\n";
        m_work.write("script", text);
        // The shell splits this command. The paths stand in single quotes, so they may hold spaces
        // but no single quote, while the arguments stay bare so that "--fps 30" becomes two words.
        // Errors go to a file because popen only hands over standard output; the next run
        // overwrites that file, so read it before then.
        const std::string command = std::string("'") + TOBREL_SIM_BINARY + "' --data '" +
                                    (data.empty() ? m_data.path() : data) + "' " + arguments + " < '" +
                                    m_work.file("script") + "' 2>'" + m_work.file("stderr") + "'";
        SimRun result;
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) {
            ADD_FAILURE() << "cannot run " << command;
            return result;
        }
        std::string output;
        char buffer[4096];
        // Reads until the pipe is empty before pclose waits for the process: a child with more
        // output than the pipe holds would otherwise block on its write. Appending by count keeps
        // zero bytes in the output.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
        // pclose gives a wait status, not an exit code, so a refusal with code 2 only reads as 2
        // after WEXITSTATUS. Any other kind of end becomes -1, a code that differs from the 0 and
        // 2 the tests expect.
        const int status = pclose(out);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            try {
                // A line that does not parse fails the test but does not stop the reading, so the
                // report still covers the lines after it.
                result.lines.push_back(json::parse(line));
            } catch (const json::exception&) {
                ADD_FAILURE() << "not a JSON line: " << line;
            }
        }
        return result;
    }

    // The value that `path` reads after `script`.
    json valueAfter(Script script, const std::string& path, const std::string& arguments = "",
                    const std::string& data = "") {
        // The script is a copy taken by value, so the added get line does not reach the caller's
        // own script, which may be run again.
        script.push_back(getLine(path).dump());
        const SimRun r = run(script, arguments, data);
        EXPECT_EQ(r.exitCode, 0) << readFile(m_work.file("stderr"));
        // Only the last line is looked at: what earlier lines of the script print, errors
        // included, goes unnoticed here. The null returned on failure keeps the caller from
        // reading the back of an empty vector.
        if (r.lines.empty() || !r.lines.back().contains(path)) {
            ADD_FAILURE() << "no value for " << path;
            return nullptr;
        }
        // The run is const, and reading a key that a const JSON object lacks is undefined, so the
        // contains check above has to come first.
        return r.lines.back()[path];
    }

    // The data folder is what the app saves into. The script and the captured errors live in the
    // other folder, so the runner does not find them among its own files.
    sim::TempFolder m_data;
    sim::TempFolder m_work;
};

// Pins the values of a first launch before any input or frame. Other tests build on them: the
// frequency of 5.5, the duration of 300 s and the lock button that cannot be pressed yet.
TEST_F(TobrelSimTest, GetPrintsThePathAndItsValue) {
    const struct {
        const char* path;
        json value;
    } cases[] = {
        {"timerState", "Stopped"},
        {"elapsed", 0},
        {"clock", 0},
        {"settings.Frequency", 5.5},
        {"settings.Duration", 300},
        {"settings.mode", "Normal"},
        {"settings.VibrateGeneral", true},
        {"breather.phaseCounter", 0},
        {"breather.inhale", true},
        {"completedEvents", 0},
        {"widget.centerText.text", "5.5"},
        {"widget.durationText.text", "05:00"},
        {"widget.startBttnIcon.picture", "play"},
        {"widget.startBttn.interactable", true},
        {"widget.lockButton.interactable", false},
        {"widget.lockScreen.shown", false},
        {"widget.progressBar.max", 300},
        {"widget.unlockSlider.value", 0},
    };
    Script script;
    for (const auto& c : cases) script.push_back(getLine(c.path).dump());
    const SimRun r = run(script);
    EXPECT_EQ(r.exitCode, 0);
    // Has to be an ASSERT: the loop below uses the index of an output line to read the table, so
    // extra lines would run past its end.
    ASSERT_EQ(r.lines.size(), std::size(cases));
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        // Compares the whole object, so a second key on the line would fail too. JSON numbers
        // compare by value: 300 in the table equals a printed 300.0.
        EXPECT_EQ(r.lines[i], (json{{cases[i].path, cases[i].value}})) << cases[i].path;
    }
}

// The second press of the start button pauses the session. The clock goes on through the 30 frames
// that follow, while the elapsed time stands still.
TEST_F(TobrelSimTest, ASessionRunsOnTheScriptsClock) {
    const SimRun r = run({
        R"({"press": "startBttn"})",
        R"({"run": 2.5})",
        getLine("timerState").dump(),
        getLine("clock").dump(),
        getLine("widget.counterText.text").dump(),
        getLine("widget.startBttnIcon.picture").dump(),
        R"({"press": "startBttn"})",
        R"({"frames": 30})",
        getLine("timerState").dump(),
        getLine("clock").dump(),
        getLine("elapsed").dump(),
    });
    // Eleven lines go in and seven come out: press, run and frames print nothing when they
    // succeed, so the indexes below count the get lines alone.
    ASSERT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[0]["timerState"], "Running");
    // A frame lasts 1/60 s, which binary numbers cannot hold exactly, so the clock is compared
    // with a tolerance far smaller than one frame.
    EXPECT_NEAR(r.lines[1]["clock"].get<double>(), 2.5, 1e-4);
    EXPECT_EQ(r.lines[2]["widget.counterText.text"], "00:02");
    EXPECT_EQ(r.lines[3]["widget.startBttnIcon.picture"], "pause");
    EXPECT_EQ(r.lines[4]["timerState"], "Paused");
    // 2.5 s of running and 30 frames of 1/60 s give 3.0 s.
    EXPECT_NEAR(r.lines[5]["clock"].get<double>(), 3.0, 1e-4);
    // Paused: the half second after the pause does not count.
    EXPECT_NEAR(r.lines[6]["elapsed"].get<double>(), 2.5, 1e-4);
}

// At the default frequency of 5.5 a breath lasts 60 / 5.5 = 10.91 s and its inhale half of that,
// 5.45 s. Six seconds therefore hold one turn from inhale to exhale, and each count below rests on
// that.
TEST_F(TobrelSimTest, TheSoundsAndVibrationsOfASessionCanBeRead) {
    const SimRun r = run({
        getLine("audio.set").dump(),
        R"({"press": "startBttn"})",
        R"({"run": 6})",
        getLine("audio.sources").dump(),
        getLine("vibrations").dump(),
        getLine("audio.events").dump(),
    });
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0]["audio.set"], json({{"index", 0}, {"name", "soundset_tone"}}));
    const json& sources = r.lines[1]["audio.sources"];
    EXPECT_EQ(sources["audioSource2"], json({{"clip", "tone_out"}, {"volume", 0.8}, {"playing", true}}));
    EXPECT_EQ(sources["endSessionSource"]["clip"], "end_session");
    // One cue only, at the turn: the start of the session does not vibrate.
    const json& cues = r.lines[2]["vibrations"];
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0]["kind"], "vibrate");
    EXPECT_EQ(cues[0]["milliseconds"], 100);
    // The turn falls at 5.4545 s, between two frames: frame 327 is at 5.450 s and frame 328 at
    // 5.467 s. The tolerance of 0.02 takes either one.
    EXPECT_NEAR(cues[0]["clock"].get<double>(), 5.45, 0.02);
    const json& events = r.lines[3]["audio.events"];
    // The inhale tone at the start and the exhale tone at the turn. The end sound has its clip
    // loaded, as checked above, but has not played.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              json({{"clock", 0.0}, {"source", "audioSource1"}, {"kind", "play"}, {"clip", "tone_in"}}));
    EXPECT_EQ(events[1]["source"], "audioSource2");
}

TEST_F(TobrelSimTest, AMalformedOrUnknownLinePrintsAnErrorAndTheRunGoesOn) {
    // Each entry must print exactly one error line and change nothing. The second one lacks its
    // closing brace but names the start button: if it were carried out, it would pause the session
    // that the test has started. The counts below come from the size of this list, so entries can
    // be added freely.
    const Script bad = {
        "not json",
        R"({"press": "startBttn")",
        "[1, 2]",
        "{}",
        "42",
        R"({"frames": 1, "run": 1})",
        R"({"jump": 1})",
        R"({"frames": -1})",
        R"({"frames": 1.5})",
        // 2^32 + 1: must not run as a single frame.
        R"({"frames": 4294967297})",
        R"({"dt": 0})",
        R"({"run": "long"})",
        R"({"press": "nowhere"})",
        R"({"press": 3})",
        R"({"set": {"nowhere": 1}})",
        R"({"set": {"unlockSlider": "x"}})",
        R"({"set": [1]})",
        R"({"drag": {"from": [1], "to": [2, 3]}})",
        R"({"drag": {"to": [2, 3]}})",
        R"({"drag": {"from": [1, 1], "to": [2, 3], "fingers": 3}})",
        R"({"touch": [{"phase": "flying"}]})",
        R"({"touch": {"pos": [1, 1]}})",
        R"({"background": "yes"})",
        R"({"get": "nowhere"})",
        R"({"get": "settings.Nothing"})",
        R"({"get": "widget.centerText.nothing"})",
        R"({"get": "widget.nobody.text"})",
        R"({"get": "widget.centerText"})",
        R"({"get": 1})",
        R"({"resize": [1080]})",
        R"({"resize": [0, 1920]})",
        R"({"resize": [1080.5, 1920]})",
        R"({"safeArea": [0, 0, 10]})",
        R"({"safeArea": [0, 0, "w", 10]})",
    };
    // The session starts before the bad lines, so the Running read at the end shows that none of
    // them paused or stopped it.
    Script script = {R"({"press": "startBttn"})"};
    for (const std::string& line : bad) script.push_back(line);
    // Blank lines are skipped.
    script.push_back("");
    script.push_back(R"({"frames": 1})");
    script.push_back(getLine("timerState").dump());
    const SimRun r = run(script);
    EXPECT_EQ(r.exitCode, 0);
    // One error for each bad line and one value for the last get. The blank line and the single
    // frame add nothing, and so bad[i] and line i belong together.
    ASSERT_EQ(r.lines.size(), bad.size() + 1);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const json& line = r.lines[i];
        // The error must be the only key and must say something: an empty message fails.
        EXPECT_TRUE(line.is_object() && line.size() == 1 && line.contains("error") &&
                    line["error"].is_string() && !line["error"].get<std::string>().empty())
            << bad[i] << " printed " << line.dump();
    }
    EXPECT_EQ(r.lines.back(), (json{{"timerState", "Running"}}));
}

// Bytes of any kind, and numbers that no conversion could hold, are refused with an error
// line: the run goes on and its changes are saved at the end.
TEST_F(TobrelSimTest, AnyBytesAndNumbersOutOfRangeGiveAnErrorAndTheRunGoesOn) {
    // The text with a zero byte needs its length given, 4 + 1 + 7 = 12 characters, as a string
    // built from the bare literal would end at the zero. The numbers are valid JSON where they are
    // not beyond a double, so refusing them falls to the range checks of each command.
    const Script bad = {
        "\xc3\xa9",
        "\xff\xfe garbage",
        "{\"press\": \"\xc3\"}",
        "{\"jump\xe2\x82\": 1}",
        std::string("nul \0 inside", 12),
        R"({"dt": 1e-300})",
        R"({"dt": 1e-9})",
        R"({"dt": 1e300})",
        R"({"touch": [{"id": 1e300}]})",
        R"({"touch": [{"id": 4294967297}]})",
        R"({"touch": [{"pos": [1e300, 0]}]})",
        R"({"touch": [{"delta": [0, -1e300]}]})",
        R"({"touch": [{"dt": 1e300}]})",
        R"({"touch": [{"dt": -1}]})",
        R"({"drag": {"from": [1, 1], "to": [2, 3], "fingers": 1e300}})",
        R"({"drag": {"from": [1, 1], "to": [2, 3], "fingers": 4294967297}})",
        R"({"drag": {"from": [1e300, 1], "to": [2, 3]}})",
        R"({"drag": {"from": [1, 1], "to": [2, 3], "seconds": 1e300}})",
        R"({"set": {"unlockSlider": 1e300}})",
        R"({"run": 1e300})",
        R"({"safeArea": [0, 0, 1e300, 10]})",
    };
    // The swipe makes the one change that has to outlive the bad lines: it takes the frequency
    // from 5.5 to 5.75, which the last check of the test reads back from a new launch.
    Script script = {CLOSE_WELCOME, SWIPE_UP};
    for (const std::string& line : bad) script.push_back(line);
    script.push_back(R"({"run": 0.5})");
    script.push_back(getLine("clock").dump());
    const SimRun r = run(script);
    EXPECT_EQ(r.exitCode, 0) << readFile(m_work.file("stderr"));
    ASSERT_EQ(r.lines.size(), bad.size() + 1);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const json& line = r.lines[i];
        EXPECT_TRUE(line.is_object() && line.size() == 1 && line.contains("error") &&
                    line["error"].is_string())
            << "line " << i << " printed " << line.dump();
    }
    // The frame time stayed 1/60 s: the swipe's frames and half a second.
    EXPECT_GT(r.lines.back()["clock"].get<double>(), 0.5);
    // The 0.1 s drag and the half second come to about 0.6 s. A bad line that ran its frames, or a
    // frame time that was taken over, would push the clock out of these bounds.
    EXPECT_LT(r.lines.back()["clock"].get<double>(), 1.0);
    // This is a second process on the same data folder, so 5.75 can only come from what the first
    // one saved when its input ended.
    EXPECT_EQ(valueAfter({}, "settings.Frequency"), 5.75);
}

// The gets come right after the state line with no frame between them, so even values that move,
// such as the elapsed time and the breather's scale, must match exactly.
TEST_F(TobrelSimTest, StatePrintsEveryPathAsOneObject) {
    const SimRun r = run({
        R"({"press": "startBttn"})",
        R"({"frames": 10})",
        R"({"state": true})",
        getLine("elapsed").dump(),
        getLine("widget.counterText.text").dump(),
        getLine("settings.Frequency").dump(),
        getLine("breather.scale").dump(),
    });
    ASSERT_EQ(r.lines.size(), 5u);
    // A copy that is not const: a missing key then reads as null and fails its comparison, where a
    // const object would make the reading undefined.
    json state = r.lines[0];
    for (const char* path :
         {"timerState", "elapsed", "clock", "breather.scale", "breather.position", "breather.inhale",
          "breather.phaseCounter", "completedEvents", "log", "file", "settings.Frequency", "settings.mode",
          "settings.RunCounter", "widget.centerText.text", "widget.startBttn.accessibleName",
          "widget.lockScreen.shown", "widget.messageBox.alpha"}) {
        EXPECT_TRUE(state.contains(path)) << path;
    }
    EXPECT_EQ(state["timerState"], "Running");
    for (std::size_t i = 1; i < r.lines.size(); ++i) {
        const auto only = r.lines[i].begin();
        EXPECT_EQ(state[only.key()], only.value()) << only.key();
    }
    EXPECT_TRUE(state["log"].is_array());
    EXPECT_TRUE(state["file"].is_string());
}

TEST_F(TobrelSimTest, LogGivesTheLinesSinceTheLastRead) {
    const SimRun r = run({getLine("log").dump(), getLine("log").dump()});
    ASSERT_EQ(r.lines.size(), 2u);
    const json& first = r.lines[0]["log"];
    ASSERT_TRUE(first.is_array());
    bool found = false;
    // Looks through the whole log instead of at a fixed place, so other lines may come before or
    // after the one that matters.
    for (const json& line : first) {
        found |= line["level"] == "info" &&
                 line["text"] == "AppControl USER_SETTINGS_FILE = " + m_data.path() + "/UserSettings.xml";
    }
    EXPECT_TRUE(found) << first.dump();
    // The first read took the lines away, and reading the log does not write to it, so the second
    // read is an empty list and not null.
    EXPECT_EQ(r.lines[1]["log"], json::array());
}

TEST_F(TobrelSimTest, TheEndOfTheInputQuitsWithTheSaveAndTheNextRunIsTheNextLaunch) {
    const json firstRuns = valueAfter({CLOSE_WELCOME, SWIPE_UP}, "settings.RunCounter");
    // Checked before get<int> below, which would throw on a value that is not a number.
    ASSERT_TRUE(firstRuns.is_number_integer());
    // The process has ended by now, as run() waits for it, so the file is complete. One swipe up
    // adds 0.25 to the default of 5.5.
    const std::string saved = readFile(m_data.file("UserSettings.xml"));
    EXPECT_NE(saved.find("<Frequency>5.75</Frequency>"), std::string::npos) << saved;

    // The same data folder makes this the second launch: the counter is one higher, and the saved
    // frequency shows on the screen without a new swipe.
    const SimRun second = run({getLine("settings.RunCounter").dump(), getLine("settings.Frequency").dump(),
                               getLine("widget.centerText.text").dump(), getLine("file").dump()});
    ASSERT_EQ(second.lines.size(), 4u);
    EXPECT_EQ(second.lines[0]["settings.RunCounter"], firstRuns.get<int>() + 1);
    EXPECT_EQ(second.lines[1]["settings.Frequency"], 5.75);
    EXPECT_EQ(second.lines[2]["widget.centerText.text"], "5.75");
    EXPECT_NE(second.lines[3]["file"].get<std::string>().find("<UserSettings"), std::string::npos);
}

TEST_F(TobrelSimTest, AMissingDataFolderIsCreated) {
    // Two levels are missing, "new" and "private", so creating just the last folder would not do.
    const std::string data = m_work.file("new/private");
    const SimRun r = run({getLine("timerState").dump()}, "", data);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/UserSettings.xml"));
}

// The stored number is the same 5.75 as in English; the language changes only how the label writes
// it.
TEST_F(TobrelSimTest, FrenchShowsTheCommaAfterASwipeUp) {
    EXPECT_EQ(valueAfter({CLOSE_WELCOME, SWIPE_UP}, "widget.centerText.text", "--lang French"), "5,75");
}

TEST_F(TobrelSimTest, OptionsSetUpTheDevice) {
    // The options that take effect on time and size are shown through what they change. At 30
    // frames a second, 30 frames make 1 s, while a dt line replaces that rate: 3 × 0.5 = 1.5 s,
    // not 0.1. The drag of 200 px covers 0.21 of a 960 px height but 0.10 of the default 1920 px,
    // so the same movement steps once and then not at all.
    const struct {
        const char* arguments;
        Script script;
        const char* path;
        json value;
    } cases[] = {
        {"--platform iPhone", {}, "widget.quitButton.shown", false},
        {"--platform Android", {}, "widget.quitButton.shown", true},
        {"--no-vibrator", {}, "widget.vibrationButton.shown", false},
        {"--vibrator", {}, "widget.vibrationButton.shown", true},
        {"--fps 30", {R"({"frames": 30})"}, "clock", 1},
        {"--fps 30", {R"({"dt": 0.5})", R"({"frames": 3})"}, "clock", 1.5},
        // 200 px on a 960 px screen is a step; on the default 1920 px it would be too short.
        {"--screen 540x960",
         {CLOSE_WELCOME, R"({"drag": {"from": [270, 300], "to": [270, 500], "seconds": 0.1}})"},
         "settings.Frequency",
         5.75},
        {"",
         {CLOSE_WELCOME, R"({"drag": {"from": [270, 700], "to": [270, 900], "seconds": 0.1}})"},
         "settings.Frequency",
         5.5},
    };
    // With one folder for all cases, the frequency of 5.75 saved by the small screen would still
    // be there for the last case, which expects 5.5.
    for (const auto& c : cases) {
        const sim::TempFolder data;  // each its own first launch
        EXPECT_EQ(valueAfter(c.script, c.path, c.arguments, data.path()), c.value)
            << c.arguments << " " << c.path;
    }
}

// Each line's work is bounded: a line that would run more frames than the cap says so, with
// its numbers, runs nothing, and the run goes on.
TEST_F(TobrelSimTest, ALineThatWouldRunTooManyFramesIsRefusedWithItsReason) {
    // With a frame of 0.0001 s, the run asks for 1e7 / 0.0001 = 1e11 frames and the drag for 1000
    // / 0.0001 = 1e7, both above the cap of 1000000. The first line is over the cap by its own
    // count. The dt line prints nothing, so four lines come out.
    const Script script = {
        R"({"frames": 2147483647})", R"({"dt": 0.0001})",
        R"({"run": 1e7})",           R"({"drag": {"from": [1, 1], "to": [2, 2], "seconds": 1000}})",
        R"({"frames": 3})",          getLine("clock").dump()};
    const SimRun r = run(script);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_NE(r.lines[0]["error"].get<std::string>().find("from 0 to 1000000"), std::string::npos)
        << r.lines[0];
    EXPECT_NE(r.lines[1]["error"].get<std::string>().find("1e+11 frames"), std::string::npos) << r.lines[1];
    EXPECT_NE(r.lines[2]["error"].get<std::string>().find("at most 1000000"), std::string::npos)
        << r.lines[2];
    // Three frames of 0.0001 s. The tolerance is a tenth of a frame, so a single frame run by a
    // refused line would show.
    EXPECT_NEAR(r.lines[3]["clock"].get<double>(), 0.0003, 1e-5);
}

// An option's number that no conversion could take gets the option's own message, not the
// converter's bare name.
TEST_F(TobrelSimTest, AnOptionsNumberOutOfRangeIsToldInTheOptionsWords) {
    // 1e39 is too large for a float but not for a double, and 1e400 is too large for both. Only
    // the start of the message is given for the second size, as the first pins the rest.
    const std::pair<const char*, const char*> cases[] = {
        {"--screen 99999999999x1", "--screen takes WxH, each a whole number of pixels from 1 to 10000000"},
        {"--screen 1080x1920.5", "--screen takes WxH"},
        {"--safe-area 1e39,0,10,10", "--safe-area takes x,y,w,h in pixels, each from -10000000 to 10000000"},
        {"--fps 1e400", "--fps must be a number from 1/60 to 10000"},
    };
    for (const auto& [arguments, said] : cases) {
        const SimRun r = run({getLine("timerState").dump()}, arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        const std::string stderrText = readFile(m_work.file("stderr"));
        EXPECT_NE(stderrText.find(said), std::string::npos) << arguments << ": " << stderrText;
        // The standard converters, stoi and its relatives, commonly put their own name in the
        // exception's text. The search is for bare letters, so an option's message with a word
        // such as "stop" or "store" in it would fail here too.
        EXPECT_EQ(stderrText.find("sto"), std::string::npos) << arguments << ": " << stderrText;
    }
}

TEST_F(TobrelSimTest, ABadOptionStopsBeforeAnyOutput) {
    // "--lang" stands without its value: the redirections that run() adds after it are taken by
    // the shell and do not reach the program. The safe areas cover too few and too many numbers, a
    // negative width and letters after the last number.
    for (const char* arguments :
         {"--platform Windows", "--screen 0x5", "--screen wide", "--fps 0", "--fps 1e300", "--fps nan",
          "--bogus", "--lang", "--safe-area 1,2,3", "--safe-area 0,0,-1,5", "--safe-area 1,2,3,4,5",
          "--safe-area 0,0,10,10x"}) {
        const SimRun r = run({getLine("timerState").dump()}, arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        // The script holds a valid get, so an empty output shows that the options are checked
        // before the first line is carried out.
        EXPECT_TRUE(r.lines.empty()) << arguments;
        EXPECT_NE(readFile(m_work.file("stderr")).find("usage"), std::string::npos) << arguments;
    }
}

TEST_F(TobrelSimTest, TheSafeAreaFollowsTheOptionAndARotation) {
    // The first three frames last 0.05 s, less than the wait of 0.1 s, so the second safe area
    // read still has the portrait layout. Four more make 7/60 = 0.117 s and the landscape layout
    // is in place. Changing the number of frames or their length moves these reads to the wrong
    // side of the wait.
    const Script script = {
        getLine("safeArea").dump(),
        CLOSE_WELCOME,
        R"({"press": "settingsButton"})",
        getLine("settingsPanel").dump(),
        R"({"resize": [1920, 1080]})",
        R"({"safeArea": [80, 0, 1840, 1080]})",
        R"({"frames": 3})",
        getLine("safeArea").dump(),
        R"({"frames": 4})",
        getLine("safeArea").dump(),
    };
    const SimRun r = run(script, "--safe-area 0,0,1080,1840");
    // Two safe areas and the panel are read before the last one: the presses, the resize, the new
    // area and the frames print nothing.
    ASSERT_EQ(r.lines.size(), 4u);
    const json& portrait = r.lines[0]["safeArea"];
    EXPECT_EQ(portrait["screen"], json::array({1080, 1920}));
    EXPECT_EQ(portrait["safeArea"], json::array({0, 0, 1080, 1840}));
    // The area leaves 1920 - 1840 = 80 px free at the top, the -80 that the upper offset shows
    // further down.
    EXPECT_EQ(portrait["elements"]["topHUDArea"]["rect"], json::array({0, 0, 1080, 1840}));
    EXPECT_EQ(portrait["elements"]["hudArea"]["offsetMin"], json::array({0, 0}));
    EXPECT_EQ(r.lines[1]["settingsPanel"], (json{{"open", true}, {"page", "Main"}, {"moving", false}}));
    // The frames wait 0.1 s after the notification, then take the new screen.
    EXPECT_EQ(r.lines[2]["safeArea"]["elements"]["topHUDArea"]["offsetMax"], json::array({0, -80}));
    const json& landscape = r.lines[3]["safeArea"];
    // After the rotation the 80 px lie at the left: 80 + 1840 reaches the full width of 1920, so
    // it is now the lower offset that moves, in x.
    EXPECT_EQ(landscape["elements"]["topHUDArea"]["rect"], json::array({80, 0, 1840, 1080}));
    EXPECT_EQ(landscape["elements"]["settingsArea"]["offsetMin"], json::array({80, 0}));
    EXPECT_EQ(landscape["elements"]["hudArea"]["rect"], json::array({80, 0, 1840, 1080}));
}

// The runner's slider moves as the page's does: in whole steps, the nearest to the value given.
TEST_F(TobrelSimTest, TheRatioSliderMovesInWholeStepsLikeThePages) {
    // One value rounds up, 10.6 to 11, and the other down, 3.2 to 3, so neither cutting off nor
    // rounding up would pass both. The setting is read beside the widget to show that the rounded
    // value is the one kept.
    const Script script = {
        CLOSE_WELCOME,
        R"({"press": "settingsButton"})",
        R"({"set": {"ratioSlider": 10.6}})",
        getLine("widget.ratioSlider.value").dump(),
        getLine("settings.RatioSliderPosition").dump(),
        R"({"set": {"ratioSlider": 3.2}})",
        getLine("widget.ratioSlider.value").dump(),
        getLine("settings.RatioSliderPosition").dump(),
    };
    const SimRun r = run(script);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0]["widget.ratioSlider.value"], 11);
    EXPECT_EQ(r.lines[1]["settings.RatioSliderPosition"], 11);
    EXPECT_EQ(r.lines[2]["widget.ratioSlider.value"], 3);
    EXPECT_EQ(r.lines[3]["settings.RatioSliderPosition"], 3);
}

// Both reads follow their input line directly, with no frame line between, so opening and folding
// must show without one.
TEST_F(TobrelSimTest, TheEscapeKeyFoldsTheModeSelector) {
    const Script script = {
        CLOSE_WELCOME,          R"({"press": "normalModeButton"})",    getLine("modeSelector.isOpen").dump(),
        R"({"key": "escape"})", getLine("modeSelector.isOpen").dump(),
    };
    const SimRun r = run(script);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0]["modeSelector.isOpen"], true);
    EXPECT_EQ(r.lines[1]["modeSelector.isOpen"], false);
}

TEST_F(TobrelSimTest, DimAndNightDisplayPaths) {
    // The 6.5 s of running are there to let the interface dim. The frame after the first press
    // lets the waking finish; without a second press the night display stays off.
    const Script script = {
        CLOSE_WELCOME,
        R"({"press": "startBttn"})",
        R"({"run": 6.5})",
        getLine("dim").dump(),
        // The dimmed control ignores the first press, whose finger only wakes the interface.
        R"({"press": "nightDisplayButton"})",
        R"({"frames": 1})",
        getLine("nightDisplay").dump(),
        getLine("dim").dump(),
        R"({"press": "nightDisplayButton"})",
        getLine("nightDisplay").dump(),
    };
    const SimRun r = run(script);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0]["dim"]["dimmed"], true);
    // Invisible and not interactable together: this is why the next press does not reach its
    // button.
    EXPECT_EQ(r.lines[0]["dim"]["hud"], (json{{"alpha", 0}, {"interactable", false}}));
    // The press that woke the interface did not switch the night display on as well.
    EXPECT_EQ(r.lines[1]["nightDisplay"]["on"], false);
    EXPECT_EQ(r.lines[2]["dim"]["dimmed"], false);
    EXPECT_EQ(r.lines[2]["dim"]["hud"]["interactable"], true);
    EXPECT_EQ(r.lines[3]["nightDisplay"],
              (json{{"on", true}, {"background", {0, 0, 0, 1}}, {"limitsShown", false}}));
}

// rr lines feed the intervals of a connected strap, ending at the script's clock.
TEST_F(TobrelSimTest, RrLinesFeedTheHeartPath) {
    // The heart is read before any rr line, so the first result shows the empty state.
    Script script = {CLOSE_WELCOME, getLine("heart").dump()};
    // Each round runs 2 s and then gives two intervals of 1000 ms, which fill that time. Round 20
    // gives a 400 ms interval in place of the second one, the single artefact counted below.
    for (int i = 0; i < 30; ++i) {
        script.push_back(R"({"run": 2})");
        script.push_back(i == 20 ? R"({"rr": [1000, 400]})" : R"({"rr": [1000, 1000]})");
    }
    script.push_back(getLine("heart").dump());
    script.push_back(R"({"strap": "lost"})");
    script.push_back(getLine("heart").dump());
    script.push_back(R"({"rr": "fast"})");
    const SimRun r = run(script);
    // The two reads around the rounds, the one after the strap is lost, and the error of the last
    // line. The rr and strap lines that are accepted print nothing.
    ASSERT_EQ(r.lines.size(), 4u);
    // Measures without data are null and not 0, which would look like a measured value. Only the
    // count of artefacts starts at 0.
    EXPECT_EQ(r.lines[0]["heart"], (json{{"strap", "None"},
                                         {"rate", nullptr},
                                         {"lastSwing", nullptr},
                                         {"rmssd", nullptr},
                                         {"bandPower", nullptr},
                                         {"peakFrequency", nullptr},
                                         {"artefacts", 0}}));
    const json& heart = r.lines[1]["heart"];
    EXPECT_EQ(heart["strap"], "Connected");
    // 60000 ms / 1000 ms = 60 beats a minute. No line connects the strap by name: the intervals
    // alone made it Connected.
    EXPECT_EQ(heart["rate"], 60);
    // The accepted intervals are equal, so their differences are 0. Had the 400 ms one been used,
    // a difference of 600 ms would have made this larger than 0.
    EXPECT_EQ(heart["rmssd"], 0);
    EXPECT_EQ(heart["artefacts"], 1);
    EXPECT_EQ(heart["lastSwing"], nullptr);  // no session, no breaths
    EXPECT_TRUE(heart["bandPower"].is_number());
    EXPECT_EQ(r.lines[2]["heart"]["strap"], "Lost");
    EXPECT_TRUE(r.lines[3].contains("error"));
}

// The test starts from the heart page, with a strap connected, and stops with the session.
TEST_F(TobrelSimTest, TheResonanceTestPathFollowsTheTest) {
    // The same button is pressed twice. The first press finds no strap and leaves the test idle;
    // after one rr line the second press starts it. The pause comes before the stop, as the stop
    // button follows the pause in the script.
    const SimRun r = run({
        CLOSE_WELCOME,
        R"({"press": "heartButton"})",
        R"({"press": "resonanceTestButton"})",
        getLine("resonanceTest").dump(),
        R"({"rr": [1000]})",
        R"({"press": "resonanceTestButton"})",
        R"({"run": 10})",
        getLine("resonanceTest").dump(),
        getLine("heartPage").dump(),
        R"({"press": "startBttn"})",  // wakes the dimmed interface
        R"({"frames": 1})",
        R"({"press": "startBttn"})",
        R"({"press": "stopBttn"})",
        R"({"frames": 1})",
        getLine("resonanceTest").dump(),
    });
    ASSERT_EQ(r.lines.size(), 4u);
    // The whole object is compared, so this also fixes which fields an idle test shows: null for
    // single values and an empty list for the scores.
    EXPECT_EQ(r.lines[0]["resonanceTest"], (json{{"state", "Idle"},
                                                 {"block", nullptr},
                                                 {"rate", nullptr},
                                                 {"scores", json::array()},
                                                 {"best", nullptr},
                                                 {"runnerUp", nullptr},
                                                 {"close", false},
                                                 {"date", nullptr}}));
    EXPECT_EQ(r.lines[1]["resonanceTest"]["state"], "Running");
    EXPECT_EQ(r.lines[1]["resonanceTest"]["block"], 0);
    EXPECT_EQ(r.lines[1]["resonanceTest"]["rate"], 6.5);
    // Starting the test has closed the page it was started from.
    EXPECT_EQ(r.lines[2]["heartPage"]["open"], false);
    EXPECT_EQ(r.lines[3]["resonanceTest"]["state"], "Idle");
}

TEST_F(TobrelSimTest, TouchListsMakeTheFramesTouches) {
    // Each touch line is followed by one frame, so the finger begins, moves and ends in three
    // frames. The later touches give no id and still go on with finger 0; the result is the same
    // step as a drag makes.
    const std::string frame = R"({"frames": 1})";
    EXPECT_EQ(
        valueAfter(
            {
                CLOSE_WELCOME,
                R"({"touch": [{"pos": [540, 700], "phase": "began", "id": 0}]})",
                frame,
                R"({"touch": [{"pos": [540, 1100], "delta": [0, 400], "dt": 0.016, "phase": "moved"}]})",
                frame,
                R"({"touch": [{"pos": [540, 1100], "phase": "ended"}]})",
                frame,
            },
            "settings.Frequency"),
        5.75);
}

TEST_F(TobrelSimTest, TheSwipeFeedbackPathTellsWhatTheRhythmDisplayShowsUnderTheFinger) {
    // A slide at a fifth of a screen a second, still down: the hint, and no step.
    Script slow = {CLOSE_WELCOME, R"({"touch": [{"pos": [540, 700], "phase": "began"}]})",
                   R"({"frames": 1})"};
    // The values of y from 706 to 898 give 33 moves, 198 px in total from the start at 700. Each
    // is 6 px in 0.016 s, or 375 px a second, about 0.195 of the 1920 px height. The script has no
    // ended touch, so the finger is still down when the value is read.
    for (int y = 706; y <= 900; y += 6) {
        slow.push_back(R"({"touch": [{"pos": [540, )" + std::to_string(y) +
                       R"(], "delta": [0, 6], "dt": 0.016, "phase": "moved"}]})");
        slow.push_back(R"({"frames": 1})");
    }
    // No step was made, so the value is empty and the hint takes its place, fully visible as long
    // as the finger stays.
    EXPECT_EQ(valueAfter(slow, "swipeFeedback"), (json{{"state", "TooSlow"},
                                                       {"direction", "up"},
                                                       {"arrow", "\xE2\x86\x91"},
                                                       {"value", ""},
                                                       {"hint", "Flick faster"},
                                                       {"alpha", 1}}));
    // This repeats the slide in a new process on the same folder. A step by either of the two
    // slides would show, as the first would have been saved and loaded again.
    EXPECT_EQ(valueAfter(slow, "settings.Frequency"), 5.5);
    // A brisk flick right to its step, then lifted: the value it set fades away.
    const json flicked = valueAfter(
        {CLOSE_WELCOME, R"({"touch": [{"pos": [300, 700], "phase": "began"}]})", R"({"frames": 1})",
         R"({"touch": [{"pos": [520, 700], "delta": [220, 0], "dt": 0.016, "phase": "moved"}]})",
         R"({"frames": 1})", R"({"touch": [{"pos": [520, 700], "phase": "ended"}]})", R"({"frames": 3})"},
        "swipeFeedback");
    // The lifted finger ends the gesture, but the text of the value stays behind while it fades.
    EXPECT_EQ(flicked["state"], "None");
    // The default duration is 05:00, so a flick to the right adds one minute.
    EXPECT_EQ(flicked["value"], "06:00");
    // Strictly between the ends: three frames, 0.05 s, are enough for the fade to begin but not to
    // finish. More frames in the script could let it reach 0.
    EXPECT_GT(flicked["alpha"].get<double>(), 0.0);
    EXPECT_LT(flicked["alpha"].get<double>(), 1.0);
}

// Frames of 0.5 s make the 300 s session 600 frames, where the usual 1/60 s would take 18000. The
// run of 300.5 s adds one frame past the end.
TEST_F(TobrelSimTest, ASessionRunsToItsEnd) {
    const SimRun r = run({
        R"({"dt": 0.5})",
        R"({"press": "startBttn"})",
        R"({"run": 300.5})",
        getLine("timerState").dump(),
        getLine("completedEvents").dump(),
        getLine("widget.startBttn.interactable").dump(),
        getLine("widget.startBttnIcon.picture").dump(),
        getLine("widget.shareBttn.interactable").dump(),
        getLine("dim").dump(),
        getLine("messageBox").dump(),
    });
    ASSERT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[0]["timerState"], "Completed");
    // The event came once, although the clock ran on after the end.
    EXPECT_EQ(r.lines[1]["completedEvents"], 1);
    EXPECT_EQ(r.lines[2]["widget.startBttn.interactable"], false);
    EXPECT_EQ(r.lines[3]["widget.startBttnIcon.picture"], "done");
    EXPECT_EQ(r.lines[4]["widget.shareBttn.interactable"], true);
    // The interface woke by itself at the end, and says the session is complete.
    EXPECT_EQ(r.lines[5]["dim"]["dimmed"], false);
    EXPECT_EQ(r.lines[5]["dim"]["hud"]["interactable"], true);
    EXPECT_EQ(r.lines[6]["messageBox"]["text"], "Session complete · 5 minutes");
    EXPECT_EQ(r.lines[6]["messageBox"]["shown"], true);
}

// The session has to start first: on a first launch the lock button cannot be pressed. Moving the
// slider to its end, 1, opens the lock.
TEST_F(TobrelSimTest, PressAndSetWorkTheLockScreen) {
    const SimRun r = run({
        R"({"press": "startBttn"})",
        R"({"press": "lockButton"})",
        getLine("widget.lockScreen.shown").dump(),
        R"({"set": {"unlockSlider": 1}})",
        getLine("widget.lockScreen.shown").dump(),
        getLine("widget.lockButton.interactable").dump(),
    });
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0]["widget.lockScreen.shown"], true);
    EXPECT_EQ(r.lines[1]["widget.lockScreen.shown"], false);
    // The lock button can be pressed again after unlocking, as the session is still running.
    EXPECT_EQ(r.lines[2]["widget.lockButton.interactable"], true);
}

// The wall clock set by the command line, moved by a line across a change of time zone, and the
// journal's paths after a session on each side of it.
TEST_F(TobrelSimTest, TheLocalTimeIsSetAndTheJournalRead) {
    // The first session outlasts its 300 s and completes; the second is stopped after 90 s. The
    // second start, 23:00 at -04:00, is already 03:00 on the 30th in UTC, so the day must be taken
    // from the local time with its own offset for the figures below to hold.
    const SimRun r =
        run({CLOSE_WELCOME, R"({"get": "localTime"})", R"({"press": "startBttn"})", R"({"run": 301})",
             R"({"press": "stopBttn"})", R"({"localTime": "2026-03-29T23:00:00-04:00"})",
             R"({"press": "startBttn"})", R"({"run": 90})",
             // The controls have dimmed: the first press wakes them, the second pauses.
             R"({"press": "startBttn"})", R"({"frames": 1})", R"({"press": "startBttn"})",
             R"({"press": "stopBttn"})", R"({"get": "journal"})", R"({"get": "journal.stats"})",
             R"({"localTime": "yesterday"})"},
            "--local-time 2026-03-28T23:58:00+01:00");
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0]["localTime"], "2026-03-28T23:58:00+01:00");
    const json& entries = r.lines[1]["journal"];
    ASSERT_EQ(entries.size(), 2u);
    // The session ran for 301 s on the clock but counts 300. The breath parts are 60 / 5.5 / 2 and
    // are compared exactly, so they must print as 5.4545455 and not as the longer digits of a
    // float widened to a double.
    EXPECT_EQ(entries[0], (json{{"start", "2026-03-28T23:58:00+01:00"},
                                {"plannedSeconds", 300},
                                {"actualSeconds", 300},
                                {"completed", true},
                                {"mode", "Normal"},
                                {"startFrequency", 5.5},
                                {"endFrequency", 5.5},
                                {"inhale", 5.4545455},
                                {"exhale", 5.4545455},
                                {"ratio", 1},
                                {"soundSet", "soundset_tone"}}));
    EXPECT_EQ(entries[1]["start"], "2026-03-29T23:00:00-04:00");
    EXPECT_EQ(entries[1]["completed"], false);
    // Sunday the 29th in New York: the Saturday before counts, the stopped session does not.
    const json& stats = r.lines[2]["journal.stats"];
    EXPECT_EQ(stats["currentStreak"], 1);
    EXPECT_EQ(stats["longestStreak"], 1);
    // The first session began at 23:58 on Saturday and ended after midnight, yet its 5 minutes
    // stay with the day it began. The 90 s of Sunday, 1.5 minutes, show as 2. The stopped session
    // thus counts in the minutes though not in the streak.
    EXPECT_EQ(stats["week"], (json{0, 0, 0, 0, 0, 5, 2}));
    EXPECT_EQ(stats["sessions"], 2);
    // 300 s + 90 s = 6.5 minutes, shown as 7.
    EXPECT_EQ(stats["minutes"], 7);
    EXPECT_TRUE(r.lines[3].contains("error"));
    // The row holds the start, the planned and the actual seconds and whether it was completed.
    // The file is read after the process has ended.
    EXPECT_NE(readFile(m_data.path() + "/Journal.csv").find("2026-03-29T23:00:00-04:00,300,90,false"),
              std::string::npos);
}

TEST_F(TobrelSimTest, ABadLocalTimeOnTheCommandLineIsRefused) {
    // The form of the time is right but February has no 30th day, so a check of the pattern alone
    // would let it through. The script is empty: the refusal comes from the option itself.
    const SimRun r = run({}, "--local-time 2026-02-30T10:00:00+01:00");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(readFile(m_work.file("stderr")).find("--local-time takes"), std::string::npos);
}

}  // namespace
}  // namespace tobrel
