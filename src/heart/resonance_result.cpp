/*
 * Ranks the blocks of a test and carries the outcome to and from an XML file in the storage's data
 * folder. combinedScores puts swing and power on a common scale, and chooseBest turns those scores
 * into a best, a runner-up and a closeness flag. save writes what toXml builds, while load hands
 * the file's text to fromXml, which ranks the blocks anew instead of reading the stored Best,
 * RunnerUp and Close.
 */
#include "heart/resonance_result.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <pugixml.hpp>

#include "platform/formats.hpp"
#include "platform/log.hpp"
#include "platform/storage.hpp"

namespace tobrel {

namespace {

// A result is a few hundred bytes; anything far larger is no result of ours.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

// A missing attribute, text that parseFloat rejects, NaN and infinity all give nothing, so no NaN
// from a file reaches the comparisons in chooseBest.
std::optional<float> optionalAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    float v = 0.0f;
    if (a.empty() || !parseFloat(a.value(), v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Unknown or absent names read as None. That does not make a block count, since valid has an
// attribute of its own.
BlockProblem problemNamed(const std::string& name) {
    if (name == "Artefacts") return BlockProblem::Artefacts;
    if (name == "MissingBeats") return BlockProblem::MissingBeats;
    return BlockProblem::None;
}

std::string path(const Storage& storage) {
    return storage.join(storage.dataFolder(), ResonanceResult::FILE_NAME);
}

}  // namespace

const char* blockProblemName(BlockProblem problem) {
    switch (problem) {
        case BlockProblem::None:
            return "None";
        case BlockProblem::Artefacts:
            return "Artefacts";
        case BlockProblem::MissingBeats:
            return "MissingBeats";
    }
    return "None";
}

// The first pass finds the highest swing and the highest power among the valid blocks, which may
// belong to different blocks; the second divides by them. With tops of 8 and 20, a block with
// swing 6 and power 20 scores 0.75 + 1 = 1.75. Invalid blocks keep their place in the list,
// because chooseBest uses one index for both scores and blocks.
std::vector<float> ResonanceResult::combinedScores() const {
    float topSwing = 0.0f;
    float topPower = 0.0f;
    for (const BlockScore& b : blocks) {
        if (!b.valid) continue;
        topSwing = std::max(topSwing, b.swing.value_or(0.0f));
        topPower = std::max(topPower, b.power.value_or(0.0f));
    }
    std::vector<float> scores;
    for (const BlockScore& b : blocks) {
        float s = 0.0f;
        if (b.valid) {
            // A top of 0 means no valid block has a positive value of this kind; the share is then
            // skipped, which avoids a division by zero and leaves the other measure to decide.
            if (topSwing > 0.0f) s += b.swing.value_or(0.0f) / topSwing;
            if (topPower > 0.0f) s += b.power.value_or(0.0f) / topPower;
        }
        scores.push_back(s);
    }
    return scores;
}

void ResonanceResult::chooseBest() {
    best.reset();
    runnerUp.reset();
    close = false;
    const std::vector<float> scores = combinedScores();
    int first = -1;
    int second = -1;
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
        if (!blocks[std::size_t(i)].valid) continue;
        // The strict comparison keeps the earlier block ahead on a tie. A new leader pushes the
        // former one down to second: scores of 1.2, 1.9 and 1.5 end with first = 1 and second = 2.
        if (first < 0 || scores[std::size_t(i)] > scores[std::size_t(first)]) {
            second = first;
            first = i;
        } else if (second < 0 || scores[std::size_t(i)] > scores[std::size_t(second)]) {
            second = i;
        }
    }
    // No valid block leaves both rhythms empty; a single one sets best and leaves runnerUp empty
    // and close false.
    if (first < 0) return;
    best = blocks[std::size_t(first)].rate;
    if (second < 0) return;
    runnerUp = blocks[std::size_t(second)].rate;
    // For a best score of 1.9 the limit is 0.9 * 1.9 = 1.71, so a runner-up at 1.75 is close and
    // one at 1.5 is not.
    close = scores[std::size_t(second)] >= (1.0f - CLOSE_MARGIN) * scores[std::size_t(first)];
}

std::string ResonanceResult::toXml() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("ResonanceTest");
    root.append_child("Date").text().set(date.c_str());
    if (best) root.append_child("Best").text().set(formatGeneral(*best).c_str());
    if (runnerUp) root.append_child("RunnerUp").text().set(formatGeneral(*runnerUp).c_str());
    root.append_child("Close").text().set(close ? "true" : "false");
    pugi::xml_node list = root.append_child("Blocks");
    for (const BlockScore& b : blocks) {
        pugi::xml_node n = list.append_child("Block");
        n.append_attribute("rate").set_value(formatGeneral(b.rate).c_str());
        // An absent swing or power is left out rather than written as 0, so that fromXml restores
        // it as absent.
        if (b.swing) n.append_attribute("swing").set_value(formatGeneral(*b.swing).c_str());
        if (b.power) n.append_attribute("power").set_value(formatGeneral(*b.power).c_str());
        n.append_attribute("valid").set_value(b.valid ? "true" : "false");
        n.append_attribute("problem").set_value(blockProblemName(b.problem));
        n.append_attribute("intervals").set_value(b.intervals);
        n.append_attribute("artefacts").set_value(b.artefacts);
        n.append_attribute("expected").set_value(b.expected);
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::optional<ResonanceResult> ResonanceResult::fromXml(const std::string& text, std::string* problem) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    auto fail = [problem](const std::string& why) -> std::optional<ResonanceResult> {
        if (problem != nullptr) *problem = why;
        return std::nullopt;
    };
    if (!parsed) return fail(std::string("not XML: ") + parsed.description());
    const pugi::xml_node root = doc.child("ResonanceTest");
    if (root.empty()) return fail("no ResonanceTest element");
    ResonanceResult r;
    r.date = root.child_value("Date");
    for (const pugi::xml_node& n : root.child("Blocks").children("Block")) {
        BlockScore b;
        const std::optional<float> rate = optionalAttribute(n, "rate");
        // One block without a positive rate rejects the whole text, whereas a missing swing or
        // power is accepted.
        if (!rate || *rate <= 0.0f) return fail("a block without a rate");
        b.rate = *rate;
        b.swing = optionalAttribute(n, "swing");
        b.power = optionalAttribute(n, "power");
        // Anything but the exact text "true", a missing attribute included, reads as not valid.
        b.valid = std::string(n.attribute("valid").value()) == "true";
        b.problem = problemNamed(n.attribute("problem").value());
        b.intervals = n.attribute("intervals").as_int();
        b.artefacts = n.attribute("artefacts").as_int();
        b.expected = n.attribute("expected").as_int();
        r.blocks.push_back(b);
    }
    if (r.blocks.empty()) return fail("no blocks");
    // The best is chosen again from the scores, so that the file cannot name another.
    r.chooseBest();
    return r;
}

std::optional<ResonanceResult> ResonanceResult::load(const Storage& storage, Log& log) {
    const std::string file = path(storage);
    // Having no file yet is no fault, so it passes without the warning that an unreadable or
    // damaged one gets.
    if (!storage.exists(file)) return std::nullopt;
    const std::optional<std::string> text = storage.readText(file, MAX_FILE_BYTES);
    if (!text) {
        log.warning("ResonanceTest: " + file + " cannot be read; no result is shown");
        return std::nullopt;
    }
    std::string problem;
    std::optional<ResonanceResult> r = fromXml(*text, &problem);
    if (!r) log.warning("ResonanceTest: " + file + " is damaged (" + problem + "); no result is shown");
    return r;
}

bool ResonanceResult::save(Storage& storage, Log& log) const {
    const std::string file = path(storage);
    const WriteResult written = storage.replaceText(file, toXml());
    if (!written) {
        log.error("ResonanceTest: the result could not be kept in " + file + ": " + written.failure);
        return false;
    }
    log.info("ResonanceTest: result kept in " + file);
    return true;
}

}  // namespace tobrel
