/*
 * Checks how a resonance result picks its best rhythm and how it survives storage. The block
 * scores are the input, and chooseBest() derives the best, the runner-up and the closeness from
 * them. Saving and loading go through a simulated host on a temporary folder, so real text is
 * written and parsed. A damaged text must give no result and a log line, while an absent file
 * gives no result in silence.
 */
#include "heart/resonance_result.hpp"

#include <gtest/gtest.h>

#include "platform/sim/sim_host.hpp"
#include "platform/sim/temp_folder.hpp"

namespace tobrel {
namespace {

// An invalid block gets Artefacts as its problem; a test that needs another reason sets it
// afterwards.
BlockScore block(float rate, float swing, float power, bool valid = true) {
    BlockScore b;
    b.rate = rate;
    b.swing = swing;
    b.power = power;
    b.valid = valid;
    b.problem = valid ? BlockProblem::None : BlockProblem::Artefacts;
    return b;
}

// Where swing and power disagree, swing alone would name 6 (16 against 8) and power alone 5 (50
// against 20); 5 wins, with 6 close behind. The invalid block at 6 leads in both measures, yet it
// may be neither best nor runner-up.
TEST(ResonanceResult, TheBestIsTheHighestCombinedScoreOfTheValidBlocks) {
    const struct {
        const char* what;
        std::vector<BlockScore> blocks;
        std::optional<float> best;
        std::optional<float> runnerUp;
        bool close;
    } cases[] = {
        {"a clear peak",
         {block(6.5f, 6, 10), block(6, 8, 16), block(5.5f, 10, 25), block(5, 14, 50), block(4.5f, 9, 20)},
         5.0f,
         5.5f,
         false},
        {"the best two within 10%",
         {block(6.5f, 6, 10), block(6, 8, 16), block(5.5f, 13.5f, 47), block(5, 14, 50), block(4.5f, 9, 20)},
         5.0f,
         5.5f,
         true},
        {"an invalid block cannot win",
         {block(6.5f, 6, 10), block(6, 20, 90, false), block(5.5f, 10, 25)},
         5.5f,
         6.5f,
         false},
        {"swing and power disagree: both count", {block(6, 16, 20), block(5, 8, 50)}, 5.0f, 6.0f, true},
        {"nothing valid, nothing named", {block(6, 8, 16, false)}, std::nullopt, std::nullopt, false},
        {"one valid block, no runner-up",
         {block(6, 8, 16), block(5, 9, 20, false)},
         6.0f,
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        // A new result for each case, so no choice carries over from the case before.
        ResonanceResult r;
        r.blocks = c.blocks;
        r.chooseBest();
        EXPECT_EQ(r.best, c.best) << c.what;
        EXPECT_EQ(r.runnerUp, c.runnerUp) << c.what;
        EXPECT_EQ(r.close, c.close) << c.what;
    }
}

TEST(ResonanceResult, TheFileKeepsEveryScoreAndTheDate) {
    sim::TempFolder folder;
    sim::SimHost host(folder.path(), "");
    ResonanceResult r;
    r.blocks = {block(6.5f, 6.25f, 10.5f), block(6, 8, 16, false)};
    // Replaces the Artefacts set by block(), so the reason itself must come back from the file and
    // cannot be inferred from the block being invalid.
    r.blocks[1].problem = BlockProblem::MissingBeats;
    // A missing swing must come back as missing, not as zero.
    r.blocks[1].swing.reset();
    r.blocks[1].intervals = 40;
    r.blocks[1].expected = 98;
    r.date = "2026-12-24T15:04:00+01:00";
    r.chooseBest();
    ASSERT_TRUE(r.save(host.storage, host.log));
    const auto back = ResonanceResult::load(host.storage, host.log);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, r.date);
    EXPECT_EQ(back->best, 6.5f);
    ASSERT_EQ(back->blocks.size(), 2u);
    EXPECT_EQ(back->blocks[0].swing, 6.25f);
    EXPECT_EQ(back->blocks[0].power, 10.5f);
    EXPECT_FALSE(back->blocks[1].valid);
    EXPECT_EQ(back->blocks[1].problem, BlockProblem::MissingBeats);
    EXPECT_FALSE(back->blocks[1].swing);
    EXPECT_EQ(back->blocks[1].intervals, 40);
    EXPECT_EQ(back->blocks[1].expected, 98);
}

TEST(ResonanceResult, ADamagedFileIsLoggedAndShowsNoResult) {
    sim::TempFolder folder;
    sim::SimHost host(folder.path(), "");
    // The same folder and name that load() reads, so the text written here stands in place of a
    // saved result.
    const std::string file = host.storage.join(folder.path(), ResonanceResult::FILE_NAME);
    for (const char* text : {"<ResonanceTest><Blocks><Block rate=", "<Other/>",
                             "<ResonanceTest><Blocks><Block rate=\"nan\"/></Blocks></ResonanceTest>",
                             "<ResonanceTest><Blocks/></ResonanceTest>"}) {
        ASSERT_TRUE(host.storage.replaceText(file, text));
        EXPECT_FALSE(ResonanceResult::load(host.storage, host.log)) << text;
        EXPECT_TRUE(host.log.contains("is damaged")) << text;
        // Without this, the message for one text would satisfy the check for the next.
        host.log.clear();
    }
    // No file: no result, and nothing to say.
    sim::TempFolder empty;
    // It needs a folder of its own, as the first one still holds the last damaged text.
    sim::SimHost fresh(empty.path(), "");
    EXPECT_FALSE(ResonanceResult::load(fresh.storage, fresh.log));
    EXPECT_TRUE(fresh.log.lines().empty());
}

// The file cannot name a best of its own: it is chosen again from the scores.
TEST(ResonanceResult, TheBestIsChosenAgainWhenRead) {
    // The named best, 9, is the rate of no block. The block at 5 leads in both swing (9 against 5)
    // and power (20 against 9).
    const auto r = ResonanceResult::fromXml(
        "<ResonanceTest><Best>9</Best><Blocks><Block rate=\"6\" swing=\"5\" power=\"9\" valid=\"true\"/>"
        "<Block rate=\"5\" swing=\"9\" power=\"20\" valid=\"true\"/></Blocks></ResonanceTest>");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->best, 5.0f);
}

}  // namespace
}  // namespace tobrel
