/*
 * Turns the state of the running simulated app into JSON, either one value chosen by a dotted path
 * (readPath) or one flat object keyed by those same paths (readAll). readPath tries the fixed
 * names first, then the families that begin with "journal", "settings." and "widget.", and hands
 * most of the work to a helper for each topic. The helpers read the live objects on each call and
 * keep nothing between calls. Two kinds of absence are kept apart: std::nullopt means that the
 * path leads to nothing, JSON null that a known path has no value now. A new fixed path goes into
 * readPath, and into readAll's list as well if the full dump should show it.
 */
#include "state_paths.hpp"

#include <cmath>
#include <filesystem>

#include "app/settings_file.hpp"
#include "audio/audio_manager.hpp"
#include "audio/audio_set.hpp"
#include "audio/audio_sets_manager.hpp"
#include "engine/app_control.hpp"
#include "engine/breather.hpp"
#include "engine/mode_selector.hpp"
#include "engine/modes.hpp"
#include "engine/settings_properties.hpp"
#include "heart/heart_controller.hpp"
#include "heart/heart_panel_controller.hpp"
#include "heart/resonance_test.hpp"
#include "input/swipe_feedback.hpp"
#include "journal/journal.hpp"
#include "journal/journal_panel_controller.hpp"
#include "journal/local_date.hpp"
#include "platform/formats.hpp"
#include "platform/toolkit/controls.hpp"
#include "text/info_panel_controller.hpp"
#include "ui/help_layer.hpp"
#include "ui/main_background.hpp"
#include "ui/message_box.hpp"
#include "ui/safe_area.hpp"
#include "ui/settings_panel_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tobrel::runner {

using nlohmann::json;

namespace {

// Collects a widget's properties as JSON.
class JsonSink : public WidgetSink {
public:
    // Starts as an object, so a widget that reports nothing gives {} and not null.
    json properties = json::object();
    // The first argument of each setter is left unused: one sink serves one widget, and readAll
    // puts the widget's name in front of the property itself.
    void setBool(const std::string&, std::string_view property, bool value) override {
        properties[std::string(property)] = value;
    }
    // Narrowed to float first, so the value takes the same short form as the other floats, and a
    // value that isn't finite becomes null.
    void setNumber(const std::string&, std::string_view property, double value) override {
        properties[std::string(property)] = floatJson(static_cast<float>(value));
    }
    void setText(const std::string&, std::string_view property, std::string_view value) override {
        properties[std::string(property)] = std::string(value);
    }
    // A braced list of four numbers becomes the JSON array [r, g, b, a].
    void setColor(const std::string&, std::string_view property, Color c) override {
        properties[std::string(property)] = {floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)};
    }
    void setTextList(const std::string&, std::string_view property,
                     const std::vector<std::string>& v) override {
        properties[std::string(property)] = v;
    }
    // Stored under the fixed key "trigger", so if a widget fires several in one description, the
    // last one stays.
    void fireTrigger(const std::string&, std::string_view trigger) override {
        properties["trigger"] = std::string(trigger);
    }
    // There is no default case, so a compiler that checks switches can point out a curve added to
    // the enum later. OutQuad shares the final return, which also serves a value outside the enum.
    static const char* curveName(MotionCurve curve) {
        switch (curve) {
            case MotionCurve::Linear:
                return "Linear";
            case MotionCurve::HalfSine:
                return "HalfSine";
            case MotionCurve::OutQuad:
                break;
        }
        return "OutQuad";
    }

    // A motion under the property's name with "Motion" after it (`scaleMotion`), null when
    // the property stands still.
    void setMotion(const std::string&, std::string_view property, const Motion* motion) override {
        json& out = properties[std::string(property) + "Motion"];
        if (motion == nullptr) {
            out = nullptr;
            return;
        }
        out = {{"low", floatJson(motion->low)},
               {"high", floatJson(motion->high)},
               {"fromPosition", floatJson(motion->fromPosition)},
               {"toPosition", floatJson(motion->toPosition)},
               {"seconds", floatJson(motion->seconds)},
               {"startTime", floatJson(motion->startTime)},
               {"curve", curveName(motion->curve)}};
    }
};

// Whether a host may skip the next frames, until when, and whether it must run them later.
json rest(const Scene& scene) {
    // An empty time becomes null, which keeps "no wake time" apart from a wake time of 0.
    const std::optional<float> wake = scene.nextWakeTime();
    return {{"work", scene.hasWork()},
            {"wakeTime", wake ? floatJson(*wake) : json(nullptr)},
            {"countsTime", scene.countsTimeAtRest()}};
}

// The widget describes itself by calling the sink's setters. The sink is new for each call, so
// properties of different widgets can't mix.
json widgetProperties(const Widget& widget) {
    JsonSink sink;
    widget.describe(sink);
    return sink.properties;
}

// Floats go through floatJson; the variant's other types are converted by the JSON library as they
// stand. A type added to SettingValue therefore works here only if that library can convert it.
json settingJson(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                return floatJson(v);
            } else {
                return v;
            }
        },
        value);
}

// The return after the switch is for a value outside the enum, which then counts as "info".
const char* levelName(sim::LogLine::Level level) {
    switch (level) {
        case sim::LogLine::Level::Info:
            return "info";
        case sim::LogLine::Level::Warning:
            return "warning";
        case sim::LogLine::Level::Error:
            return "error";
    }
    return "info";
}

// The lines come from the log's takeNew, so what a call returns can depend on the calls before it.
// An empty array means that there was nothing new.
json takeLog(sim::SimApp& app) {
    json lines = json::array();
    for (const sim::LogLine& line : app.host().log.takeNew()) {
        lines.push_back({{"level", levelName(line.level)}, {"text", line.text}});
    }
    return lines;
}

// A default json() is null, so a breather without a transform gives null and not a scale of 0.
json breatherScale(const Breather& breather) {
    return breather.breatherTransform != nullptr ? floatJson(breather.breatherTransform->scale()) : json();
}

// Null only when the app has no info panel; a closed one still gives its content and pages, with
// `open` false.
json infoPanel(const AppControl& control) {
    const InfoPanelController* panel = control.infoPanelCtrl;
    if (panel == nullptr) return nullptr;
    return {{"content", dialogContentTypeName(panel->msgType())},
            {"open", panel->isOpen()},
            {"page", panel->textName()},
            {"helpPage", panel->currentHelpText()}};
}

json messageBox(const AppControl& control) {
    const MessageBox* box = control.messageBox;
    if (box == nullptr) return nullptr;
    // A missing label and a missing group look different: the text falls back to an empty string,
    // the alpha to null.
    return {{"text", box->messageText != nullptr ? box->messageText->text() : std::string()},
            {"shown", box->isShown()},
            {"alpha", box->panel != nullptr ? floatJson(box->panel->alpha()) : json()}};
}

json helpLayer(const AppControl& control) {
    const HelpLayer* layer = control.helpLayer;
    if (layer == nullptr) return nullptr;
    json overlay = nullptr;
    const std::pair<const OpacityGroup*, const char*> overlays[] = {{layer->normalOverlay, "Normal"},
                                                                    {layer->targetOverlay, "Target"},
                                                                    {layer->advancedOverlay, "Advanced"}};
    // The loop doesn't stop at the first match. While two overlays are visible at once, the later
    // in the table wins: Advanced before Target, Target before Normal. Any alpha above 0 counts,
    // so a faint overlay is named too.
    for (const auto& [group, name] : overlays) {
        if (group != nullptr && group->alpha() > 0.0f) overlay = name;
    }
    // `shown` is the layer's own flag and `overlay` comes from the alphas, so the two can
    // disagree: a layer may be shown with a null overlay.
    return {{"shown", layer->shown}, {"overlay", overlay}};
}

const char* swipeFeedbackStateName(SwipeFeedback::State state) {
    switch (state) {
        case SwipeFeedback::State::None:
            return "None";
        case SwipeFeedback::State::Preview:
            return "Preview";
        case SwipeFeedback::State::Stepped:
            return "Stepped";
        case SwipeFeedback::State::TooSlow:
            return "TooSlow";
    }
    return "None";
}

// `direction` joins the axis and the sign of the step: an increase is "up" on the vertical axis
// and "right" on the horizontal one. With neither axis it stays null.
json swipeFeedback(const AppControl& control) {
    const SwipeFeedback* feedback = control.swipeFeedback;
    if (feedback == nullptr) return nullptr;
    json direction = nullptr;
    if (feedback->axis() == SwipeDirection::Vertical) direction = feedback->increase() ? "up" : "down";
    if (feedback->axis() == SwipeDirection::Horizontal) direction = feedback->increase() ? "right" : "left";
    // A missing label reads as empty text, so these three keys hold strings in every case.
    const auto text = [](const Label* label) { return label != nullptr ? label->text() : std::string(); };
    return {{"state", swipeFeedbackStateName(feedback->state())},
            {"direction", direction},
            {"arrow", text(feedback->arrowText)},
            {"value", text(feedback->valueText)},
            {"hint", text(feedback->hintText)},
            {"alpha", feedback->group != nullptr ? floatJson(feedback->group->alpha()) : json()}};
}

// The selector is reached through the info panel, so without that panel there is none, and
// readPath answers null.
const ModeSelector* modeSelector(const AppControl& control) {
    return control.infoPanelCtrl != nullptr ? control.infoPanelCtrl->modeSelector : nullptr;
}

// A clip by its catalogue name (the resource path without its folder), or null for none.
json clipName(const std::string& path) {
    // An empty path counts as no clip.
    if (path.empty()) return nullptr;
    const std::string folder = AudioSet::CLIPS_FOLDER;
    // rfind with position 0 can match only at the start, so this is a prefix test. A path outside
    // the clips folder is kept whole, which makes a clip from elsewhere easy to spot.
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
}

// A null pointer and a clip with an empty name both give null.
json clipName(const std::shared_ptr<const AudioClip>& clip) {
    return clip == nullptr ? json(nullptr) : clipName(clip->name);
}

json audioSources(sim::SimApp& app) {
    const AudioManager* player = AudioManager::getInstance(app.scene().context());
    if (player == nullptr) return nullptr;
    json sources = json::object();
    // The pairs hold pointers, so the loop reads the player's own sources and copies none of them.
    for (const auto& [name, source] : {std::pair{"audioSource1", &player->audioSource1()},
                                       std::pair{"audioSource2", &player->audioSource2()},
                                       std::pair{"endSessionSource", &player->endSessionSource()}}) {
        sources[name] = {{"clip", clipName(source->clip())},
                         {"volume", floatJson(source->volume())},
                         {"playing", source->isPlaying()}};
    }
    return sources;
}

json audioSet(sim::SimApp& app) {
    AudioManager* player = AudioManager::getInstance(app.scene().context());
    if (player == nullptr || player->audioSetsManager() == nullptr) return nullptr;
    // Used below without a range check, so it must be a valid position in the list of audio sets.
    const int index = player->currentAudioSetIndex();
    return {{"index", index},
            {"name", player->audioSetsManager()->AudioSetsList()[std::size_t(index)].Name()}};
}

// Lists what the host's audio has recorded, in the order the host gives it; audioPlan shows what
// is still to come.
json audioEvents(sim::SimApp& app) {
    json events = json::array();
    for (const sim::AudioEvent& e : app.host().audio.events()) {
        events.push_back({{"clock", floatJson(e.time)},
                          {"source", e.source},
                          {"kind", e.kind},
                          {"clip", clipName(e.clip)}});
    }
    return events;
}

// The plan from now on; `at` is on the session clock, like `clock`.
json audioPlan(sim::SimApp& app) {
    const AudioManager* player = AudioManager::getInstance(app.scene().context());
    json plan = json::array();
    // Without a player the plan is an empty array, where audioSources and audioSet answer null.
    if (player == nullptr) return plan;
    for (const AudioManager::PlannedCommand& c : player->plan()) {
        // `at` goes out without floatJson, so it isn't shortened as `clock` is. A script that
        // compares the two should allow for a small difference.
        plan.push_back({{"at", c.command.at},
                        {"source", c.source},
                        {"kind", audioCommandKindName(c.command.kind)},
                        {"clip", clipName(c.command.clip)},
                        {"volume", floatJson(c.command.volume)}});
    }
    return plan;
}

// What the system's media controls show; null while no session has begun.
json nowPlaying(sim::SimApp& app) {
    const NowPlaying& now = app.host().audio.nowPlaying();
    if (now.state == NowPlayingState::None) return nullptr;
    // Any state other than None and Playing is reported as "paused".
    return {{"title", now.title},
            {"text", now.text},
            {"state", now.state == NowPlayingState::Playing ? "playing" : "paused"},
            {"duration", floatJson(now.duration)},
            {"position", floatJson(now.position)}};
}

json vibrations(sim::SimApp& app) {
    json cues = json::array();
    for (const sim::VibrationRecord& r : app.host().vibration.records()) {
        // Each cue has a clock and a kind; the key that follows depends on the kind, so a reader
        // has to look at `kind` first. A kind other than these three gets no further key.
        json cue = {{"clock", floatJson(r.time)}, {"kind", r.kind}};
        if (r.kind == "vibrate") cue["milliseconds"] = r.milliseconds;
        if (r.kind == "pattern") cue["pattern"] = r.pattern;
        if (r.kind == "haptic") cue["haptic"] = hapticTypeName(r.haptic);
        cues.push_back(std::move(cue));
    }
    return cues;
}

// Two numbers in braces become the array [x, y].
json vec(Vec2 v) {
    return {floatJson(v.x), floatJson(v.y)};
}

// Turns edges back into a corner and a size: xMin 10 and xMax 310 give x 10 and width 300.
json rectJson(const Rect& r) {
    return {floatJson(r.xMin), floatJson(r.yMin), floatJson(r.xMax - r.xMin), floatJson(r.yMax - r.yMin)};
}

// `moving` is told apart from `open`, so a script can wait for the panel to come to rest before it
// reads or touches it.
json settingsPanel(const AppControl& control) {
    const SettingsPanelController* panel = control.settingsPanelCtrl;
    if (panel == nullptr) return nullptr;
    return {{"open", panel->isOpen()},
            {"page", displayedOptionsName(panel->displayedOptions())},
            {"moving", panel->panelIsMoving()}};
}

json dim(const AppControl& control) {
    json out = {{"dimmed", control.uiDimmed()}};
    if (const UIController* ui = control.uiCtrl) {
        // The list needs one pair type, so the three groups must share one pointer type. A group
        // that doesn't exist gets no key at all, unlike the null used elsewhere.
        for (auto [name, group] : {std::pair{"topHUD", ui->topHUD}, std::pair{"hud", ui->hud},
                                   std::pair{"freqHUD", ui->freqHUD}}) {
            if (group == nullptr) continue;
            out[name] = {{"alpha", floatJson(group->alpha())}, {"interactable", group->interactable()}};
        }
    }
    return out;
}

json nightDisplay(sim::SimApp& app) {
    // `on` is the user's setting, while `background` is the colour the element has now, so a
    // script can see whether the setting has reached the screen. Both optional keys are left out
    // when their widgets don't exist.
    json out = {{"on", app.app().userSettings().NightDisplay}};
    if (const UIController* ui = app.app().uiCtrl) {
        if (ui->mainBackground != nullptr && ui->mainBackground->coloredElement != nullptr) {
            const Color c = ui->mainBackground->coloredElement->color();
            out["background"] = {floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)};
        }
        if (ui->breatherMin != nullptr && ui->breatherMax != nullptr) {
            // True only when both limits are shown; one alone gives false.
            out["limitsShown"] = ui->breatherMin->shown() && ui->breatherMax->shown();
        }
    }
    return out;
}

// The screen, its safe area, and where each safe-area frame lies on it, in pixels
// ([x, y, width, height], y up).
json safeArea(sim::SimApp& app) {
    const Screen& screen = app.host().screen;
    const auto w = static_cast<float>(screen.width());
    const auto h = static_cast<float>(screen.height());
    json elements = json::object();
    for (const SafeArea* area : app.scene().context().components.findAll<SafeArea>()) {
        const RectLayout* r = area->rectTransform;
        // A frame without a layout has no place on the screen, so it is left out.
        if (r == nullptr) continue;
        // The offsets are in the layout's own units; the scale turns them into pixels.
        const Vec2 s = r->lossyScale();
        // Anchors are fractions of the screen: with a width of 1000, an anchorMax.x of 1, an
        // offsetMax.x of -20 and a scale of 2, the right edge is 1000 - 40 = 960. This holds for a
        // frame whose parent fills the screen, since the anchors are multiplied by the screen's
        // size and not the parent's.
        const Rect onScreen{
            r->anchorMin().x * w + r->offsetMin().x * s.x, r->anchorMin().y * h + r->offsetMin().y * s.y,
            r->anchorMax().x * w + r->offsetMax().x * s.x, r->anchorMax().y * h + r->offsetMax().y * s.y};
        // Keyed by the layout's name, so frames that share a name would share one entry and the
        // last would stay. The offsets are given unscaled, only `rect` is in pixels.
        elements[r->name()] = {{"offsetMin", vec(r->offsetMin())},
                               {"offsetMax", vec(r->offsetMax())},
                               {"rect", rectJson(onScreen)}};
    }
    return {{"screen", {screen.width(), screen.height()}},
            {"safeArea", rectJson(screen.safeArea())},
            {"elements", elements}};
}

// The settings file's state: whether this launch found it damaged, which damaged files are
// kept aside (newest first), and when a change not yet saved will be.
json settingsFile(sim::SimApp& app) {
    const AppControl& control = app.app();
    json aside = json::array();
    if (const SettingsFile* file = control.settingsFile()) {
        // Slots count from 1. A missing one is passed over and doesn't end the search, so a gap
        // hides nothing behind it.
        for (int n = 1; n <= SettingsFile::KEPT_DAMAGED_FILES; ++n) {
            const std::string path = file->damagedPath(n);
            if (app.host().storage.exists(path))
                aside.push_back(std::filesystem::path(path).filename().string());
        }
    }
    const auto due = control.saveDueTime();
    return {{"damaged", control.settingsFile() != nullptr && control.settingsFile()->damaged()},
            {"keptAside", aside},
            {"saveDueTime", due ? floatJson(*due) : json(nullptr)}};
}

// Keeps a missing measurement (null) apart from one that is 0.
json optionalFloat(std::optional<float> value) {
    return value ? floatJson(*value) : json(nullptr);
}

// The heart's figures: rates and swings in beats per minute, RMSSD in milliseconds, the band's
// power in (beats per minute)^2 and its peak in breaths per minute.
json heart(sim::SimApp& app) {
    const HeartController* heart = app.scene().heart();
    if (heart == nullptr) return nullptr;
    const HeartRhythm& rhythm = heart->rhythm();
    // Read once and given to both rmssd and lowFrequency, so that the two figures describe the
    // same moment.
    const float now = app.host().clock.time();
    const std::optional<LowFrequencyPeak> low = rhythm.lowFrequency(now);
    // `bandPower` and `peakFrequency` come from one result and are null together. The factor 60
    // turns cycles a second into breaths a minute: 0.1 becomes 6.
    return {{"strap", strapStateName(heart->strapState())},
            {"rate", optionalFloat(rhythm.rate())},
            {"lastSwing", optionalFloat(rhythm.lastSwing())},
            {"rmssd", optionalFloat(rhythm.rmssd(now))},
            {"bandPower", low ? floatJson(low->bandPower) : json(nullptr)},
            {"peakFrequency", low ? floatJson(low->peakFrequency * 60.0f) : json(nullptr)},
            {"artefacts", rhythm.artefacts()}};
}

// The resonance test: its state, the block under way (0 to 4) and its rhythm, the scores so far
// (or the last result's), the best rhythm, whether the runner-up is within 10%, and its date.
json resonanceTest(sim::SimApp& app) {
    const auto found = app.scene().context().components.findAll<ResonanceTest>();
    if (found.empty()) return nullptr;
    // The first test found is the one reported; the code expects a scene to hold one at most.
    const ResonanceTest& test = *found.front();
    const ResonanceResult& r = test.result();
    json scores = json::array();
    for (const BlockScore& b : r.blocks) {
        scores.push_back({{"rate", floatJson(b.rate)},
                          {"swing", optionalFloat(b.swing)},
                          {"power", optionalFloat(b.power)},
                          {"valid", b.valid},
                          {"problem", blockProblemName(b.problem)}});
    }
    // Empty when no block is under way, which must not be confused with block 0, the first one.
    const std::optional<int> block = test.block();
    return {{"state", resonanceStateName(test.state())},
            {"block", block ? json(*block) : json(nullptr)},
            {"rate", optionalFloat(test.blockRate())},
            {"scores", scores},
            {"best", optionalFloat(r.best)},
            {"runnerUp", optionalFloat(r.runnerUp)},
            {"close", r.close},
            {"date", r.date.empty() ? json(nullptr) : json(r.date)}};
}

// Null means that the scene has no such page, {"open": false} that it has one and it is closed.
json heartPage(sim::SimApp& app) {
    const auto found = app.scene().context().components.findAll<HeartPanelController>();
    if (found.empty()) return nullptr;
    return {{"open", found.front()->isOpen()}};
}

// Entries keep the order the journal gives them. `start` is written by formatLocalTime, as the
// "localTime" path is, so the two texts can be compared directly.
json journalEntries(Journal& journal) {
    json entries = json::array();
    for (const JournalEntry& e : journal.entries()) {
        entries.push_back({{"start", formatLocalTime(e.start)},
                           {"plannedSeconds", e.plannedSeconds},
                           {"actualSeconds", e.actualSeconds},
                           {"completed", e.completed},
                           {"mode", modeName(e.mode)},
                           {"startFrequency", floatJson(e.startFrequency)},
                           {"endFrequency", floatJson(e.endFrequency)},
                           {"inhale", floatJson(e.inhale)},
                           {"exhale", floatJson(e.exhale)},
                           {"ratio", floatJson(e.ratio)},
                           {"soundSet", e.soundSet}});
    }
    return entries;
}

// `confirmingDelete` tells whether the page is waiting for the user to confirm a deletion, so a
// script can check that step before it goes on.
json journalPage(sim::SimApp& app) {
    const auto pages = app.scene().context().components.findAll<JournalPanelController>();
    if (pages.empty()) return nullptr;
    return {{"open", pages.front()->isOpen()}, {"confirmingDelete", pages.front()->confirmingDelete()}};
}

// Each file's whole content is included, so a script can check an export without opening anything
// on disk.
json exportedFiles(sim::SimApp& app) {
    json files = json::array();
    for (const sim::ExportedFile& f : app.host().system.exportedFiles()) {
        files.push_back({{"name", f.name}, {"mimeType", f.mimeType}, {"content", f.content}});
    }
    return files;
}

json journalStats(Journal& journal) {
    // Taken once, so all the figures below come from the same calculation.
    const JournalStats s = journal.stats();
    return {{"currentStreak", s.currentStreak},
            {"longestStreak", s.longestStreak},
            {"week", s.week},
            {"weeks", s.weeks},
            {"sessions", s.sessions},
            {"minutes", s.minutes},
            {"averageFrequency", floatJson(s.averageFrequency)}};
}

}  // namespace

// JSON has no NaN or infinity, so these become null. Other values go through text: 0.1f turned
// straight into a double would print as 0.10000000149011612, while here the result is the double
// nearest to what formatGeneral writes. Scripts therefore see short numbers, at the cost of any
// digits that text drops.
json floatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    return std::stod(formatGeneral(value));
}

// Compares the whole path with the fixed names before it tries the prefixes. A caller must test
// the optional before using it: std::nullopt is the answer to an unknown path, setting, widget or
// property.
std::optional<json> readPath(sim::SimApp& app, const std::string& path) {
    AppControl& control = app.app();
    Breather& breather = app.breather();
    if (path == "timerState") return timerStateName(control.timerState());
    if (path == "elapsed") return floatJson(control.sessionTotalElapsedTime());
    if (path == "clock") return floatJson(app.host().clock.time());
    if (path == "breather.scale") return breatherScale(breather);
    if (path == "breather.position") return floatJson(breather.position());
    if (path == "breather.inhale") return breather.inhale();
    if (path == "breather.phaseCounter") return breather.PhaseCounter();
    if (path == "completedEvents") return app.completedEvents();
    if (path == "rest") return rest(app.scene());
    if (path == "mode") return modeName(control.userSettings().mode());
    if (path == "modeSelector.isOpen") {
        const ModeSelector* selector = modeSelector(control);
        return selector != nullptr ? json(selector->isOpen) : json(nullptr);
    }
    if (path == "launchPage") return dialogContentTypeName(control.launchPage());
    if (path == "infoPanel") return infoPanel(control);
    // Without a panel this is false, not null.
    if (path == "textPanel.open") return control.privacyPanel != nullptr && control.privacyPanel->isOpen();
    if (path == "messageBox") return messageBox(control);
    if (path == "helpLayer") return helpLayer(control);
    if (path == "swipeFeedback") return swipeFeedback(control);
    if (path == "openedAddresses") return app.host().system.openedUrls();
    if (path == "sharedTexts") return app.host().system.sharedTexts();
    if (path == "sharedUrls") return app.host().system.sharedUrls();
    if (path == "audio.sources") return audioSources(app);
    if (path == "audio.set") return audioSet(app);
    if (path == "audio.events") return audioEvents(app);
    if (path == "audio.plan") return audioPlan(app);
    if (path == "nowPlaying") return nowPlaying(app);
    if (path == "vibrations") return vibrations(app);
    if (path == "settingsPanel") return settingsPanel(control);
    if (path == "dim") return dim(control);
    if (path == "nightDisplay") return nightDisplay(app);
    if (path == "safeArea") return safeArea(app);
    if (path == "settingsFile") return settingsFile(app);
    if (path == "heart") return heart(app);
    if (path == "resonanceTest") return resonanceTest(app);
    if (path == "heartPage") return heartPage(app);
    if (path == "log") return takeLog(app);
    if (path == "localTime") return formatLocalTime(app.host().system.localTime());
    if (path == "journalPage") return journalPage(app);
    if (path == "exportedFiles") return exportedFiles(app);
    // "journalPage" shares this prefix but has been answered above. A path that matches none of
    // the three names falls through to the tests below and ends as std::nullopt, as every path in
    // this block does when the app has no journal.
    if (path.rfind("journal", 0) == 0 && control.journal != nullptr) {
        Journal& journal = *control.journal;
        if (path == "journal") return journalEntries(journal);
        if (path == "journal.stats") return journalStats(journal);
        if (path == "journal.file") {
            // Reads the stored text itself, under the journal file's own size limit, so a script
            // can compare what is on disk with the entries in memory.
            auto text = app.host().storage.readText(journal.path(), JournalFile::MAX_FILE_BYTES);
            return text ? json(*text) : json(nullptr);
        }
    }
    // The settings file's text, or null when there is none to read.
    if (path == "file") {
        auto text = app.settingsFileText();
        return text ? json(*text) : json(nullptr);
    }
    if (path.rfind("settings.", 0) == 0) {
        // 9 is the length of "settings.", dot included; change both together.
        const SettingProperty* property = findSettingProperty(path.substr(9));
        if (property == nullptr) return std::nullopt;
        return settingJson(property->get(control.userSettings()));
    }
    if (path.rfind("widget.", 0) == 0) {
        const std::string rest = path.substr(7);
        // Split at the last dot, so a widget's name may contain dots but a property's may not:
        // "widget.a.b.alpha" is the property "alpha" of the widget "a.b".
        const auto dot = rest.rfind('.');
        if (dot == std::string::npos) return std::nullopt;
        const Widget* widget = app.scene().widgets().find(rest.substr(0, dot));
        if (widget == nullptr) return std::nullopt;
        const json properties = widgetProperties(*widget);
        const auto it = properties.find(rest.substr(dot + 1));
        // A property the widget didn't report is std::nullopt. One reported as null, such as the
        // motion of a property that stands still, is found and returned as null.
        if (it == properties.end()) return std::nullopt;
        return *it;
    }
    return std::nullopt;
}

// Uses the readPath names as keys in one flat object, so any key of the dump can be asked for
// alone later. The JSON library sorts an object's keys by name, so the order of the steps here
// doesn't show in the output.
json readAll(sim::SimApp& app) {
    json all = json::object();
    // Each name here must be one that readPath answers, because the result is used without a test;
    // the journal names need the app to have its journal. "journal.file" is not part of the dump
    // and has to be asked for by its path.
    for (const char* path : {"timerState",
                             "elapsed",
                             "clock",
                             "breather.scale",
                             "breather.position",
                             "breather.inhale",
                             "breather.phaseCounter",
                             "completedEvents",
                             "rest",
                             "settingsPanel",
                             "dim",
                             "nightDisplay",
                             "safeArea",
                             "settingsFile",
                             "heart",
                             "resonanceTest",
                             "heartPage",
                             "audio.sources",
                             "audio.set",
                             "audio.events",
                             "audio.plan",
                             "nowPlaying",
                             "vibrations",
                             "mode",
                             "modeSelector.isOpen",
                             "launchPage",
                             "infoPanel",
                             "textPanel.open",
                             "messageBox",
                             "helpLayer",
                             "swipeFeedback",
                             "openedAddresses",
                             "sharedTexts",
                             "sharedUrls",
                             "localTime",
                             "journalPage",
                             "exportedFiles",
                             "journal",
                             "journal.stats"}) {
        all[path] = *readPath(app, path);
    }
    // Walks the table of settings, so a setting added there appears in the dump without a change
    // here.
    for (const SettingProperty& property : settingProperties()) {
        all[std::string("settings.") + property.name] = settingJson(property.get(app.app().userSettings()));
    }
    for (const Widget* widget : app.scene().widgets().all()) {
        // Each widget is described once for all its properties; going through readPath would
        // describe it again for each one. The result needs a name of its own because items()
        // refers to it during the loop.
        const json properties = widgetProperties(*widget);
        for (const auto& [property, value] : properties.items()) {
            all["widget." + widget->name() + "." + property] = value;
        }
    }
    // Read after the values above, so lines logged while they were being gathered can still be
    // part of this answer.
    all["log"] = takeLog(app);
    all["file"] = *readPath(app, "file");
    return all;
}

}  // namespace tobrel::runner
