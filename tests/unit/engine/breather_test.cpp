#include "engine/breather.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_fixture.hpp"

namespace tobrel::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The breather of a launched app at 6 breaths per minute with the even split: each
// phase lasts 5 s, 0.2 curve units per second.
class BreatherTest : public SimFixture {
protected:
    void SetUp() override {
        launch();
        settings().setFrequency(6.0f);
        applySettings();
    }
    void start() { ASSERT_TRUE(press("startBttn")); }
    void pause() { ASSERT_TRUE(press("startBttn")); }
    void frameOf(float seconds) {
        sim().setFrameTime(seconds);
        sim().frame();
        sim().setFrameTime(FRAME);
    }
};

TEST_F(BreatherTest, InhalationOfFiveSecondsFollowsTheHalfCosineCurve) {
    EXPECT_FLOAT_EQ(breather().inhaleSpeed(), 0.2f);
    EXPECT_FLOAT_EQ(breather().exhaleSpeed(), 0.2f);
    EXPECT_EQ(scale(), 100.0f);
    start();

    sim().frames(150);  // 2.5 s
    EXPECT_TRUE(breather().inhale());
    EXPECT_NEAR(breather().position(), 0.5f, 1e-4f);
    EXPECT_NEAR(scale(), 275.0f, 0.05f);

    const int toTop = framesUntil([&] { return !breather().inhale(); });
    EXPECT_NEAR(toTop, 150, 1);
    EXPECT_EQ(breather().position(), 1.0f);
    EXPECT_EQ(scale(), 450.0f);
    EXPECT_EQ(breather().PhaseCounter(), 1);

    // The exhalation runs the curve back from its top.
    sim().frame();
    EXPECT_FLOAT_EQ(breather().position(), 1.0f - FRAME * 0.2f);
    EXPECT_LT(scale(), 450.0f);
}

TEST_F(BreatherTest, SizeCurveEasesInNormalDisplayAndIsStraightInNightDisplay) {
    struct Case {
        float position;
        float normal;
        float night;
    };
    const std::vector<Case> cases = {
        {0.0f, 100.0f, 0.0f},       {0.25f, 151.2563f, 312.5f}, {0.5f, 275.0f, 625.0f},
        {0.75f, 398.7437f, 937.5f}, {1.0f, 450.0f, 1250.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        settings().NightDisplay = false;
        EXPECT_NEAR(breather().calcCurrentScale(c.position), c.normal, 1e-3f);
        settings().NightDisplay = true;
        EXPECT_NEAR(breather().calcCurrentScale(c.position), c.night, 1e-3f);
    }
    EXPECT_EQ(breather().m_minScale(), 0.0f);
    EXPECT_EQ(breather().m_maxScale(), 1250.0f);
}

TEST_F(BreatherTest, ALongFrameClipsAtTheTopAndChangesPhaseOnce) {
    start();
    sim().frames(150);
    frameOf(3.0f);  // 0.6 more curve units: past the top
    EXPECT_FALSE(breather().inhale());
    EXPECT_EQ(breather().position(), 1.0f);
    EXPECT_EQ(breather().PhaseCounter(), 1);
    EXPECT_EQ(scale(), 450.0f);

    sim().frame();
    EXPECT_FLOAT_EQ(breather().position(), 1.0f - FRAME * 0.2f);

    // Longer than a whole cycle: still one phase change, ending at the bottom.
    frameOf(25.0f);
    EXPECT_TRUE(breather().inhale());
    EXPECT_EQ(breather().position(), 0.0f);
    EXPECT_EQ(breather().PhaseCounter(), 2);
    EXPECT_EQ(scale(), 100.0f);
}

TEST_F(BreatherTest, PhaseCounterCountsTopsAndBottomsAndAStopResetsIt) {
    start();
    const int frames = framesUntil([&] { return breather().PhaseCounter() == 6; }, 60 * 40);
    // Three cycles of 10 s; the lateness correction keeps them from drifting.
    EXPECT_NEAR(frames, 3 * 600, 3);
    EXPECT_TRUE(breather().inhale());

    sim().frames(100);
    pause();
    EXPECT_GT(scale(), 100.0f);
    ASSERT_TRUE(press("stopBttn"));
    EXPECT_EQ(breather().PhaseCounter(), 0);
    EXPECT_TRUE(breather().inhale());
    EXPECT_EQ(breather().position(), 0.0f);
    EXPECT_EQ(scale(), 100.0f);
}

TEST_F(BreatherTest, PauseFreezesPhaseAndPositionAndResumeContinues) {
    start();
    sim().frames(400);  // into the exhalation
    pause();
    const float position = breather().position();
    const float size = scale();
    sim().advance(20.0);
    EXPECT_EQ(breather().position(), position);
    EXPECT_EQ(scale(), size);
    EXPECT_FALSE(breather().inhale());

    start();
    sim().frame();
    EXPECT_FLOAT_EQ(breather().position(), position - FRAME * 0.2f);
}

TEST_F(BreatherTest, NightDisplayGrowsFromNothingLinearlyAndVanishesAtTheEnd) {
    settings().setDuration(12);
    app().toggleNightDisplay();
    // Stopped: the displayed size waits for the next move or reset.
    sim().frames(5);
    EXPECT_EQ(scale(), 100.0f);

    start();
    sim().frames(150);
    EXPECT_NEAR(scale(), 1250.0f * breather().position(), 1e-3f);
    EXPECT_NEAR(scale(), 625.0f, 0.1f);

    framesUntil([&] { return app().timerState() == TimerState::Completed; });
    EXPECT_EQ(scale(), 0.0f);
}

TEST_F(BreatherTest, InNormalDisplayTheShapeKeepsItsSizeWhenTheSessionCompletes) {
    settings().setDuration(12);
    start();
    float before = 0.0f;
    framesUntil([&] {
        if (app().timerState() == TimerState::Completed) return true;
        before = scale();
        return false;
    });
    EXPECT_GT(before, 100.0f);
    EXPECT_EQ(scale(), before);
}

TEST_F(BreatherTest, ResetTakesTheNightDisplaysSmallestSize) {
    start();
    sim().frames(100);
    pause();
    app().toggleNightDisplay();
    EXPECT_GT(scale(), 100.0f);
    ASSERT_TRUE(press("stopBttn"));
    EXPECT_EQ(scale(), 0.0f);
}

TEST_F(BreatherTest, YogaPacesLikeNormalAndNeverHoldsStill) {
    settings().setMode(Mode::Yoga);
    applySettings();
    EXPECT_FLOAT_EQ(breather().inhaleSpeed(), 0.2f);
    EXPECT_FLOAT_EQ(breather().exhaleSpeed(), 0.2f);
    start();
    float last = breather().position();
    for (int i = 0; i < 60 * 25; ++i) {
        sim().frame();
        ASSERT_NE(breather().position(), last) << "frame " << i;
        last = breather().position();
    }
    EXPECT_GE(breather().PhaseCounter(), 4);
    // The pauses only lengthen the expected cycle: a cycle of 10 s is never late.
    EXPECT_EQ(app().cycleDelta(), 0.0f);
}

TEST_F(BreatherTest, HiddenUnlessTheRecordSaysShownOrNightDisplayIsOn) {
    auto& group = widget<OpacityGroup>("breatherGroup");
    settings().setDisplayBreather(false);
    app().updateShowBreather();
    EXPECT_EQ(group.alpha(), 0.0f);
    app().toggleNightDisplay();
    // Shown, at the night display's soft glow.
    EXPECT_GT(group.alpha(), 0.0f);
    EXPECT_EQ(group.alpha(), Breather::nightOpacity(widget<Image>("breatherImage").color()));
    app().toggleNightDisplay();
    EXPECT_EQ(group.alpha(), 0.0f);
}

TEST_F(BreatherTest, TheNightDisplayGlowsSoftlyInEveryColour) {
    auto& group = widget<OpacityGroup>("breatherGroup");
    const auto& image = widget<Image>("breatherImage");
    app().toggleNightDisplay();
    sim().tap("infoPanelCenterBttn");  // the night display's first use opens its page
    const auto luminance = [](Color c, float a) {
        const auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r * a) + 0.7152f * linear(c.g * a) + 0.0722f * linear(c.b * a);
    };
    for (int colour = 0; colour < 9; ++colour) {
        ASSERT_TRUE(sim().tap("settingsButton"));
        sim().tap("displayButton");
        sim().tap("breatherSwatch" + std::to_string(colour));
        sim().tap("settingsButton");
        // A glow, not a dazzle: seen, and never brighter than the bound.
        EXPECT_GT(group.alpha(), 0.05f) << colour;
        EXPECT_LE(luminance(image.color(), group.alpha()), Breather::NIGHT_MAX_LUMINANCE + 1e-4f) << colour;
        EXPECT_GT(luminance(image.color(), group.alpha()), Breather::NIGHT_MAX_LUMINANCE * 0.9f) << colour;
    }
    // The next launch glows as softly from its first frame.
    relaunch();
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(),
              Breather::nightOpacity(widget<Image>("breatherImage").color()));
    // Back in the day display the breather is fully opaque again.
    app().toggleNightDisplay();
    EXPECT_EQ(widget<OpacityGroup>("breatherGroup").alpha(), 1.0f);
}

// The rest of each phase is handed to the host as a motion that gives the sizes the frames
// give; a new phase, a new speed or the night display's limits make a new one, and out of a
// running session there is none.
TEST_F(BreatherTest, EachPhaseIsHandedToTheHostAsTheMotionItsFramesFollow) {
    const auto& node = widget<Node>("breather");
    EXPECT_FALSE(node.scaleMotion().has_value()) << "before the start";
    start();
    sim().frame();
    ASSERT_TRUE(node.scaleMotion().has_value());
    const Motion inhale = *node.scaleMotion();
    EXPECT_EQ(inhale.toPosition, 1.0f);
    EXPECT_NEAR(inhale.seconds, 5.0f - FRAME, 1e-3f);
    EXPECT_EQ(inhale.curve, MotionCurve::HalfSine);
    for (int i = 0; i < 400; ++i) {
        sim().frame();
        if (!breather().inhale()) break;
        const float progress = (sim().host().clock.time() - inhale.startTime) / inhale.seconds;
        ASSERT_NEAR(scale(), inhale.valueAt(progress), 0.05f) << "frame " << i;
        ASSERT_EQ(*node.scaleMotion(), inhale) << "one motion for the whole phase";
    }
    ASSERT_FALSE(breather().inhale());
    EXPECT_EQ(node.scaleMotion()->toPosition, 0.0f) << "the exhalation's own";
    EXPECT_NEAR(node.scaleMotion()->endTime(), sim().host().clock.time() + 5.0f, 1e-3f);

    // Faster: the rest of the phase at the new speed.
    settings().setFrequency(12.0f);
    applySettings();
    sim().frame();
    EXPECT_NEAR(node.scaleMotion()->endTime(),
                sim().host().clock.time() + breather().position() / breather().exhaleSpeed(), 1e-3f);
    EXPECT_EQ(*breather().phaseEndTime(), node.scaleMotion()->endTime());

    app().toggleNightDisplay();
    sim().frame();
    EXPECT_EQ(node.scaleMotion()->curve, MotionCurve::Linear);
    EXPECT_EQ(node.scaleMotion()->high, Breather::NIGHT_MAX_SCALE);

    pause();
    sim().frame();
    EXPECT_FALSE(node.scaleMotion().has_value()) << "paused";
    EXPECT_FALSE(breather().phaseEndTime().has_value());
}

}  // namespace
}  // namespace tobrel::test
