#pragma once

// The outcome of a resonance test: each block's scores, the best rhythm and how sure it is;
// kept on the device in a file of its own, "ResonanceTest.xml", beside the settings.

#include <optional>
#include <string>
#include <vector>

namespace tobrel {

class Log;
class Storage;

// Why a block does not count.
enum class BlockProblem {
    None,
    Artefacts,     // too many of its intervals were artefacts
    MissingBeats,  // too few beats came (the strap was lost, or slipped)
};
const char* blockProblemName(BlockProblem problem);

struct BlockScore {
    float rate = 0.0f;           // breaths per minute
    std::optional<float> swing;  // the mean per-breath swing, beats per minute
    std::optional<float> power;  // the low-frequency peak's power, (beats per minute)^2
    bool valid = false;
    BlockProblem problem = BlockProblem::None;
    int intervals = 0;  // intervals received in the scored part of the block
    int artefacts = 0;  // of which dropped
    int expected = 0;   // intervals the heart's own rate should have given
};

struct ResonanceResult {
    // When the best two are within this share of the best, the test says it cannot tell them apart.
    static constexpr float CLOSE_MARGIN = 0.10f;
    static constexpr const char* FILE_NAME = "ResonanceTest.xml";

    std::vector<BlockScore> blocks;
    std::optional<float> best;      // breaths per minute
    std::optional<float> runnerUp;  // breaths per minute, the second best
    bool close = false;             // the runner-up scored within CLOSE_MARGIN of the best
    std::string date;               // when the test ended, on the device's wall clock

    // Each valid block's score: its swing and its power, each as a share of the best
    // block's, added; 0 for an invalid block.
    std::vector<float> combinedScores() const;
    // Names the best and the runner-up from the valid blocks' combined scores.
    void chooseBest();

    std::string toXml() const;
    // Nothing when the text is not a result (then `problem` says why).
    static std::optional<ResonanceResult> fromXml(const std::string& text, std::string* problem = nullptr);
    // The kept result, or nothing (a damaged file is logged).
    static std::optional<ResonanceResult> load(const Storage& storage, Log& log);
    bool save(Storage& storage, Log& log) const;
};

}  // namespace tobrel
