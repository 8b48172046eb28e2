/*
 * Takes buttons, image views and loading bars through their states and sizes, then reads back
 * which picture shows, how large it is and which part of its texture is used. The fixture places
 * widgets in the scene, plays the finger and renders frames into a list of draw commands. Button
 * states are checked through touches and setters, sizes through the widget's inner picture node,
 * and the loading bar's cut through the quad it drew in the last frame. Frame names are used with
 * the PLIST type and file paths without it.
 */
#include "UiFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <functional>

namespace uitest {
namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::LoadingBar;
using engine::ui::TextureResType;

using PictureWidgets = UiFixture;

// The shown picture is a number: 0 normal, 1 pressed, 2 disabled. It follows the finger while the
// touch lasts, and the enabled and bright settings afterwards.
TEST_F(PictureWidgets, AButtonShowsThePictureOfItsState) {
    Button* b =
        put(Button::create("btn_normal.png", "btn_down.png", "btn_off.png", TextureResType::PLIST), {200, 200}, "b");
    EXPECT_EQ(b->getShownPicture(), 0);
    touch->began(0, {200, 200});
    EXPECT_EQ(b->getShownPicture(), 1) << "pressed";
    // Well outside the 60 x 30 button, so the pressed picture has to give way before the finger is
    // lifted.
    touch->moved(0, {400, 400});
    EXPECT_EQ(b->getShownPicture(), 0) << "the finger slid off";
    touch->ended(0, {400, 400});
    b->setEnabled(false);
    EXPECT_EQ(b->getShownPicture(), 2);
    b->setEnabled(true);
    // Turning brightness off shows the disabled picture on a button that is still enabled.
    b->setBright(false);
    EXPECT_EQ(b->getShownPicture(), 2);
    EXPECT_TRUE(b->getRendererDisabled()->isVisible());
    EXPECT_FALSE(b->getRendererNormal()->isVisible());

    // This button is not in the scene; its picture is chosen as soon as the state is set, without
    // a frame.
    Button* plain = Button::create("btn_normal.png", "", "", TextureResType::PLIST);
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownPicture(), 0) << "no disabled picture: the normal one";

    b->setTitleText("OK");
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(30, 15)) << "centred on the 60 x 30 button";
}

TEST_F(PictureWidgets, PicturesGiveTheSizeUntilOneIsSet) {
    // Runs the same steps over both widget kinds. The picture getters and the nine-slice switch
    // are reached by a cast to the concrete class, so the functions of one case must match the
    // widget its own `make` creates.
    struct Case {
        const char* name;
        std::function<engine::ui::Widget*()> make;
        std::function<engine::Scale9Sprite*(engine::ui::Widget*)> picture;
        std::function<void(engine::ui::Widget*)> scale9;
        Size own;
    };
    const Case cases[] = {
        {"button",
         [] { return Button::create("btn_normal.png", "", "", TextureResType::PLIST); },
         [](engine::ui::Widget* w) { return static_cast<Button*>(w)->getRendererNormal(); },
         [](engine::ui::Widget* w) { static_cast<Button*>(w)->setScale9Enabled(true); },
         {60, 30}},
        {"image view",
         [] { return ImageView::create("pic/icon.png"); },
         [](engine::ui::Widget* w) { return static_cast<ImageView*>(w)->getRenderer(); },
         [](engine::ui::Widget* w) { static_cast<ImageView*>(w)->setScale9Enabled(true); },
         {20, 30}},
    };
    for (const Case& c : cases) {
        engine::ui::Widget* w = c.make();
        engine::Scale9Sprite* picture = c.picture(w);
        EXPECT_EQ(w->getContentSize(), c.own) << c.name;

        w->setContentSize(Size(120, 60));
        EXPECT_EQ(w->getContentSize(), Size(120, 60)) << c.name;
        // The picture node keeps its own size and is scaled instead: by 120 / 60 = 2 for the
        // button and 120 / 20 = 6 for the image view.
        EXPECT_EQ(picture->getContentSize(), c.own) << c.name;
        EXPECT_EQ(picture->getScaleX(), 120 / c.own.width) << c.name << ": stretched by scale";
        EXPECT_EQ(picture->getPosition(), Vec2(60, 30)) << c.name;

        // In nine-slice mode the picture takes on the widget's size, so its scale has to return to
        // 1 or it would be stretched twice.
        c.scale9(w);
        EXPECT_EQ(picture->getContentSize(), Size(120, 60)) << c.name << ": stretched in nine slices";
        EXPECT_EQ(picture->getScaleX(), 1) << c.name;

        // Drops the size set above and goes back to the picture's own.
        w->ignoreContentAdaptWithSize(true);
        EXPECT_EQ(w->getContentSize(), c.own) << c.name;
    }

    // Capturing has to start before the widget is created, because the unknown frame is reported
    // during creation.
    engine::LogCapture log;
    ImageView* missing = ImageView::create("no_such_frame.png", TextureResType::PLIST);
    ASSERT_NE(missing, nullptr) << "an unknown frame still gives the widget";
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_TRUE(log.contains("no_such_frame.png"));
}

TEST_F(PictureWidgets, ALoadingBarClampsItsPercentAndCutsFromItsDirection) {
    LoadingBar* bar = LoadingBar::create("pic/bar.png");
    struct Percent {
        float set, got;
    };
    for (const Percent& p : {Percent{-10, 0}, Percent{37.5f, 37.5f}, Percent{120, 100}, Percent{0, 0}}) {
        bar->setPercent(p.set);
        EXPECT_EQ(bar->getPercent(), p.got) << p.set;
    }

    // A 100 x 10 bar centred at (300, 300): x 250..350 on screen.
    put(bar, {300, 300}, "bar");
    // Renders a frame, finds the command drawn by the bar's own picture node and gives the x of
    // its left and right edges. A bar that was not drawn gives (-1, -1), which matches no case and
    // so fails the comparison.
    auto drawnX = [&]() -> std::pair<float, float> {
        step();
        const auto& frame = renderer.lastFrame();
        auto it = std::find_if(frame.begin(), frame.end(),
                               [&](const engine::DrawCommand& c) { return c.node == bar->getRenderer(); });
        if (it == frame.end()) return {-1, -1};
        return {it->quad[0].x, it->quad[1].x};
    };
    struct Case {
        const char* name;
        LoadingBar::Direction direction;
        bool scale9;
        float percent;
        std::pair<float, float> x;
        float textureX;
    };
    // At 40 percent the 100 wide bar shows 40: 250 to 290 from the left, or 310 to 350 from the
    // right. From the right the texture rectangle starts at 60, so the end of the picture stays
    // where it was instead of sliding along.
    const Case cases[] = {
        {"from the left", LoadingBar::Direction::LEFT, false, 40, {250, 290}, 0},
        {"from the right", LoadingBar::Direction::RIGHT, false, 40, {310, 350}, 60},
        {"full", LoadingBar::Direction::RIGHT, false, 100, {250, 350}, 0},
        {"scale-9 from the left", LoadingBar::Direction::LEFT, true, 25, {250, 275}, 0},
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setScale9Enabled(c.scale9);
        // The second case repeats the 40 percent of the first and changes just the direction, so
        // the bar has to be cut anew even though this value stays the same.
        bar->setPercent(c.percent);
        EXPECT_EQ(drawnX(), c.x) << c.name;
        if (!c.scale9) {
            EXPECT_EQ(bar->getRenderer()->getTextureRect().origin.x, c.textureX) << c.name;
        }
    }

    // Frame rectangles are given unturned; a turned frame's picture runs down its page.
    LoadingBar* turned = LoadingBar::create("bar_turned.png", TextureResType::PLIST, 40);
    turned->setDirection(LoadingBar::Direction::RIGHT);
    // The widget keeps its full 50 x 8 whatever the percent; the cut affects the picture alone.
    EXPECT_EQ(turned->getContentSize(), Size(50, 8));
    // 40 percent of 50 leaves a length of 20 behind a cut of 30. As the picture runs down its
    // page, that cut is taken along y.
    EXPECT_EQ(turned->getRenderer()->getTextureRect(), engine::Rect(110, 30, 20, 8));
    EXPECT_TRUE(turned->getRenderer()->isTextureRectRotated());
}

} // namespace
} // namespace uitest
