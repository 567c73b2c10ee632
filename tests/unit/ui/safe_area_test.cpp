#include "ui/safe_area.hpp"

#include <gtest/gtest.h>

#include "platform/toolkit/controls.hpp"
#include "support/sim_fixture.hpp"
#include "ui/screen_resolution_checker.hpp"

namespace tobrel {
namespace {

struct Flags {
    bool crop, translate, left, right, top, bottom;
};

class SafeAreaTest : public test::SimFixture {
protected:
    void SetUp() override { launch(); }

    // An element laid out by the scene with the given offsets, and its safe area.
    SafeArea& place(Flags f, Vec2 offsetMin, Vec2 offsetMax, Vec2 scale = {2.0f, 2.0f}) {
        m_rect.setOffsetMin(offsetMin);
        m_rect.setOffsetMax(offsetMax);
        m_rect.setLossyScale(scale);
        m_area = std::make_unique<SafeArea>(sim().scene().context());
        m_area->rectTransform = &m_rect;
        m_area->crop = f.crop;
        m_area->translate = f.translate;
        m_area->left = f.left;
        m_area->right = f.right;
        m_area->top = f.top;
        m_area->bottom = f.bottom;
        return *m_area;
    }
    void screen(int w, int h, Rect safe) {
        sim().host().screen.setSize(w, h);
        sim().host().screen.setSafeArea(safe);
    }
    void expectOffsets(Vec2 min, Vec2 max) {
        EXPECT_FLOAT_EQ(m_rect.offsetMin().x, min.x);
        EXPECT_FLOAT_EQ(m_rect.offsetMin().y, min.y);
        EXPECT_FLOAT_EQ(m_rect.offsetMax().x, max.x);
        EXPECT_FLOAT_EQ(m_rect.offsetMax().y, max.y);
    }

    RectLayout m_rect{"element"};
    std::unique_ptr<SafeArea> m_area;
};

TEST_F(SafeAreaTest, AScreenWithoutInsets) {
    screen(1080, 1920, {0, 0, 1080, 1920});
    const Vec2 baseMin{10, 20};
    const Vec2 baseMax{-30, -40};
    place({true, false, true, true, true, true}, baseMin, baseMax).UpdateSafeArea();
    expectOffsets({0, 0}, {0, 0});  // crop: every chosen edge at 0
    place({false, true, false, false, true, false}, baseMin, baseMax).UpdateSafeArea();
    expectOffsets(baseMin, baseMax);  // one edge: where the scene put it
    place({false, true, true, true, false, false}, baseMin, baseMax).UpdateSafeArea();
    expectOffsets({0, 20}, {0, -40});  // both edges of an axis: that axis at 0
    place({false, false, true, true, true, true}, baseMin, baseMax).UpdateSafeArea();
    expectOffsets(baseMin, baseMax);  // neither crop nor translate
}

TEST_F(SafeAreaTest, APortraitNotchCropsOrMovesTheTopBar) {
    screen(1080, 1920, {0, 0, 1080, 1840});  // 80 pixels of notch, overall scale 2: 40 units
    place({true, false, false, false, true, false}, {0, -200}, {0, 0}).UpdateSafeArea();
    expectOffsets({0, -200}, {0, -40});
    place({false, true, false, false, true, false}, {0, -200}, {0, 0}).UpdateSafeArea();
    expectOffsets({0, -240}, {0, -40});  // moved down, same height
    // Both flags: crop wins.
    place({true, true, false, false, true, false}, {0, -200}, {0, 0}).UpdateSafeArea();
    expectOffsets({0, -200}, {0, -40});
}

TEST_F(SafeAreaTest, ALandscapeNotchOnTheLeftMovesTheElementRight) {
    screen(1920, 1080, {80, 0, 1920, 1080});
    place({false, true, true, false, false, false}, {10, 0}, {110, 0}).UpdateSafeArea();
    expectOffsets({50, 0}, {150, 0});
    place({false, true, false, true, false, true}, {10, 5}, {110, 50}).UpdateSafeArea();
    expectOffsets({10, 5}, {110, 50});  // right and bottom have no inset here
}

TEST_F(SafeAreaTest, ARotationLaysTheElementOutAgainFromItsBaseOffsets) {
    ScreenResolutionChecker checker(sim().scene().context());
    RectLayout screenRect("screen");
    checker.watch(screenRect);
    checker.start();
    screen(1080, 1920, {0, 0, 1080, 1840});
    SafeArea& area = place({false, true, false, false, true, false}, {0, -200}, {0, 0});
    area.screenResolutionChecker = &checker;
    area.awake();
    area.start();
    expectOffsets({0, -240}, {0, -40});

    // Turned to landscape with the notch on the left: nothing moves for 0.1 s, then the
    // element starts again from the scene's offsets. Two notifications give the same result.
    screen(1920, 1080, {80, 0, 1920, 1080});
    screenRect.sizeChanged();
    sim().frame();
    screenRect.sizeChanged();
    EXPECT_TRUE(log().contains("OnRectTransformDimensionsChange started=True"));
    sim().advance(0.05);
    expectOffsets({0, -240}, {0, -40});
    sim().advance(0.1);
    expectOffsets({0, -200}, {0, 0});
    area.onDestroy();
    EXPECT_FALSE(checker.OnScreenResolutionChangedEvent.hasSubscribers());
}

TEST_F(SafeAreaTest, NotificationsBeforeTheSceneStartsAreOnlyLogged) {
    ScreenResolutionChecker checker(sim().scene().context());
    int raised = 0;
    checker.OnScreenResolutionChangedEvent.subscribe(this, [&] { ++raised; });
    checker.OnRectTransformDimensionsChange();
    EXPECT_TRUE(log().contains("OnRectTransformDimensionsChange started=False"));
    EXPECT_EQ(raised, 0);
    checker.start();
    checker.OnRectTransformDimensionsChange();
    EXPECT_EQ(raised, 1);
}

TEST_F(SafeAreaTest, AnElementScaledToNothingWaitsForARealScale) {
    screen(1080, 1920, {0, 0, 1080, 1840});
    SafeArea& area = place({true, false, false, false, true, false}, {0, -200}, {0, 0}, {0.0f, 2.0f});
    area.UpdateSafeArea();
    EXPECT_FALSE(area.initialized());
    expectOffsets({0, -200}, {0, 0});
    m_rect.setOffsetMax({0, -10});  // the scene's layout when it first shows
    m_rect.setLossyScale({2.0f, 2.0f});
    area.UpdateSafeArea();
    EXPECT_TRUE(area.initialized());
    EXPECT_FLOAT_EQ(area.baseOffsetMax().y, -10.0f);
    expectOffsets({0, -200}, {0, -40});
}

// The scene's own frames, end to end: a notched portrait phone, then a turn to landscape.
TEST_F(SafeAreaTest, TheScenesBarsStayInsideTheSafeAreaThroughARotation) {
    sim::SimOptions o = options();
    o.safeArea = Rect{0, 60, 1080, 1820};
    launch(o);
    auto& top = widget<RectLayout>("topHUDArea");
    auto& bottom = widget<RectLayout>("hudArea");
    EXPECT_FLOAT_EQ(top.offsetMax().y, -100.0f);
    EXPECT_FLOAT_EQ(bottom.offsetMin().y, 60.0f);
    sim().tap("settingsButton");
    sim().tap("displayButton");
    sim().frames(5);  // in the middle of a page slide
    sim().resize(1920, 1080);
    sim().setSafeArea({100, 0, 1820, 1080});
    sim().advance(0.5);
    EXPECT_FLOAT_EQ(top.offsetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(top.offsetMin().x, 100.0f);
    EXPECT_FLOAT_EQ(top.offsetMax().x, -100.0f);
    EXPECT_FLOAT_EQ(bottom.offsetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(widget<RectLayout>("settingsArea").offsetMin().x, 100.0f);
    // The slide ended where it belongs.
    EXPECT_FLOAT_EQ(widget<Node>("displayPanel").localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(widget<Node>("mainPanel").localPosition().x, -540.0f);
}

// A burst of resizes and safe-area changes (a window dragged, a keyboard sliding) leaves one
// update pending per frame, not one per change, and the frames end laid out for the last one.
TEST_F(SafeAreaTest, ABurstOfChangesLeavesOneUpdatePendingPerFrame) {
    auto& top = widget<RectLayout>("topHUDArea");
    const std::size_t before = sim().scene().context().delayedCalls.pendingCount();
    for (int i = 0; i < 2000; ++i) {
        sim().resize(i % 2 == 0 ? 1920 : 1080, i % 2 == 0 ? 1080 : 1920);
        sim().setSafeArea({static_cast<float>(i % 100), 0, 1000, 1920});
    }
    EXPECT_LE(sim().scene().context().delayedCalls.pendingCount(), before + 4);
    sim().setSafeArea({0, 60, 1080, 1820});
    sim().advance(0.5);
    EXPECT_FLOAT_EQ(top.offsetMax().y, -100.0f);
    EXPECT_FLOAT_EQ(top.offsetMin().x, 0.0f);
}

}  // namespace
}  // namespace tobrel
