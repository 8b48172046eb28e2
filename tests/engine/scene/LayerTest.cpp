/*
 * Checks the size and placement of layers and what they send to the renderer. The first two tests
 * read geometry and colour straight from the nodes. The last one runs a whole director frame into
 * a headless renderer and inspects the recorded commands, which covers the order between the
 * running scene and the notification node.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/DirectorFixture.h"
#include "engine/app/GLView.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

namespace {

using engine::Color4B;
using engine::Size;
using LayerTest = enginetest::DirectorFixture;

TEST_F(LayerTest, LayersFillTheDesignAreaAndIgnoreTheirAnchor) {
    engine::GLView* view = engine::GLView::createWithFrameSize("Quillmere", Size(1920, 1080));
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ShowAll);
    director->setOpenGLView(view);
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1280, 720));
    layer->setPosition(10, 20);
    // The box starts exactly at the position. With a centred anchor applied it would start at
    // (-630, -340).
    EXPECT_EQ(layer->getBoundingBox(), engine::Rect(10, 20, 1280, 720));
    engine::Scene* scene = engine::Scene::create();
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(scene->convertToWorldSpace({0, 0}), engine::Vec2(0, 0));
}

TEST_F(LayerTest, LayerColorTakesItsColourOpacityAndSize) {
    engine::LayerColor* plain = engine::LayerColor::create();
    EXPECT_EQ(plain->getFillColor(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(plain->getContentSize(), Size(1280, 720));
    engine::LayerColor* dim = engine::LayerColor::create(Color4B(10, 20, 30, 160), 300, 200);
    EXPECT_EQ(dim->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(dim->getOpacity(), 160);
    EXPECT_EQ(dim->getContentSize(), Size(300, 200));
    // Only the width changes; the height of 200 has to survive.
    dim->changeWidth(50);
    EXPECT_EQ(dim->getContentSize(), Size(50, 200));
    EXPECT_EQ(engine::LayerColor::create(Color4B(1, 2, 3, 4))->getContentSize(), Size(1280, 720));
}

TEST_F(LayerTest, ColourLayersDrawTheirQuadAndTheNotificationNodeDrawsLast) {
    engine::HeadlessRenderer renderer;
    director->setRenderer(&renderer);
    engine::Scene* scene = startScene();
    engine::LayerColor* back = engine::LayerColor::create(Color4B(0, 0, 255, 255), 100, 50);
    back->setName("back");
    back->setPosition(10, 20);
    scene->addChild(back, 5);
    engine::LayerColor* overlay = engine::LayerColor::create(Color4B(0, 0, 0, 128));
    overlay->setName("overlay");
    // The overlay is never added to the scene. The director draws it after the scene, so it comes
    // behind "back" in the list despite that layer's z of 5.
    director->setNotificationNode(overlay);
    director->mainLoop();
    const auto& frame = renderer.lastFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].nodeName, "back");
    EXPECT_EQ(frame[0].kind, "color");
    EXPECT_EQ(frame[0].quad[0], engine::Vec2(10, 20));
    // Corner 2 lies opposite corner 0: 10 + 100 and 20 + 50.
    EXPECT_EQ(frame[0].quad[2], engine::Vec2(110, 70));
    EXPECT_EQ(frame[1].nodeName, "overlay");
    EXPECT_EQ(frame[1].opacity, 128);
    // The renderer is a local of this test, so the director must let go of it before it is
    // destroyed.
    director->setRenderer(nullptr);
}

} // namespace
