/*
 * Checks how a view fits a 1280 by 720 design into frames of other sizes under the ShowAll policy.
 * A table drives the fit itself, comparing scale, viewport and visible area for four frames, and
 * further tests map points both ways and resize the frame afterwards. Each test builds its own
 * view through makeView and sets the design resolution before it reads a result.
 */
#include "engine/app/GLView.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::GLView;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Owned by the test alone, not by the autorelease pool.
engine::RefPtr<GLView> makeView(const Size& frame) {
    // The RefPtr must take its own reference before the drain gives up the pool's, or the view
    // would be destroyed here.
    engine::RefPtr<GLView> view(GLView::createWithFrameSize("Quillmere", frame));
    engine::AutoreleasePool::instance().drain();
    return view;
}

struct ShowAllCase {
    const char* name;
    Size frame;
    float scale;
    Rect viewport;
};

class ShowAllTest : public ::testing::TestWithParam<ShowAllCase> {};

TEST_P(ShowAllTest, ScalesUniformlyAndCentres) {
    const ShowAllCase& c = GetParam();
    engine::RefPtr<GLView> view = makeView(c.frame);
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
    EXPECT_EQ(view->getViewport(), c.viewport);
    EXPECT_EQ(view->getVisibleSize(), Size(1280, 720));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2(0, 0));
}

// The scale is the smaller of the two frame-to-design ratios, and the bars share what is left. For
// 2400 by 1080 that is min(1.875, 1.5) = 1.5, so the picture is 1920 wide with (2400 - 1920) / 2 =
// 240 on each side.
INSTANTIATE_TEST_SUITE_P(Frames, ShowAllTest,
                         ::testing::Values(ShowAllCase{"same", Size(1280, 720), 1.0f, Rect(0, 0, 1280, 720)},
                                           ShowAllCase{"wider", Size(2400, 1080), 1.5f, Rect(240, 0, 1920, 1080)},
                                           ShowAllCase{"taller", Size(1280, 960), 1.0f, Rect(0, 120, 1280, 720)},
                                           ShowAllCase{"smaller", Size(640, 480), 0.5f, Rect(0, 60, 640, 360)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GLView, ScreenPointsMapThroughTheBarsIntoDesignSpace) {
    engine::RefPtr<GLView> view = makeView(Size(2400, 1080));
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    // The screen's top-left is y down; the design's origin is bottom-left.
    EXPECT_TRUE(view->screenToDesign({240, 1080}).fuzzyEquals({0, 0}, 1e-4f));
    // (1200 - 240) / 1.5 = 640 across and (1080 - 540) / 1.5 = 360 up.
    EXPECT_TRUE(view->screenToDesign({1200, 540}).fuzzyEquals({640, 360}, 1e-4f));
    EXPECT_TRUE(view->screenToDesign({2160, 0}).fuzzyEquals({1280, 720}, 1e-4f));
    EXPECT_TRUE(view->screenToDesign({0, 0}).fuzzyEquals({-160, 720}, 1e-4f)); // in the left bar
    Vec2 p(333, 444);
    EXPECT_TRUE(view->screenToDesign(view->designToScreen(p)).fuzzyEquals(p, 1e-3f));
}

TEST(GLView, ResizingTheFrameRefitsTheDesignAndBadDesignSizesAreRefused) {
    engine::RefPtr<GLView> view = makeView(Size(1280, 720));
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    view->setFrameSize(Size(640, 360));
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    engine::LogCapture log;
    // A zero width is refused with a log line, and the design size set earlier stays in force.
    view->setDesignResolutionSize(0, 720, engine::ResolutionPolicy::ShowAll);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1280, 720));
    EXPECT_TRUE(log.contains("refused"));
}

} // namespace
