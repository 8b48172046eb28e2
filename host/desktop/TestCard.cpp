/*
 * Builds the whole scene in one pass and hands it back for the caller to run. Each sample is
 * created, put at a fixed spot by its lower left corner and added to the scene, which then holds
 * it. The marker goes in last, and the touch and key listeners share it through their captures.
 * The window size must be known beforehand, as the backdrop and the marker's start are taken from
 * it.
 */
#include "host/desktop/TestCard.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace host {
namespace {

using namespace engine;

// Returns the node so that creating, placing and adding fit in one expression.
Node* placed(Node* node, float x, float y) {
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(x, y);
    return node;
}

} // namespace

Scene* makeTestCard() {
    Scene* scene = Scene::create();
    const Size win = Director::getInstance()->getWinSize();
    scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255), win.width, win.height));
    scene->addChild(placed(LayerColor::create(Color4B(200, 60, 60, 255), 200, 120), 40, 560));
    scene->addChild(placed(LayerColor::create(Color4B(60, 200, 60, 255), 200, 120), 260, 560));
    scene->addChild(placed(LayerColor::create(Color4B(60, 60, 200, 255), 200, 120), 480, 560));

    // A picture that cannot be loaded is left out and the rest of the card is still built.
    if (Sprite* hero = Sprite::create("pic/hero/hero.png")) scene->addChild(placed(hero, 720, 460));
    if (Scale9Sprite* panel = Scale9Sprite::create("pic/ui/dialog_panel.png")) {
        panel->setContentSize(Size(360, 200));
        scene->addChild(placed(panel, 40, 300));
    }
    Label* title = Label::createWithSystemFont("Quillmere 测试卡 0123", "", 40);
    title->setTextColor(Color4B(255, 230, 120, 255));
    scene->addChild(placed(title, 40, 220));

    if (Sprite* fill = Sprite::create("pic/hero/bar_fill.png")) {
        ProgressTimer* bar = ProgressTimer::create(fill);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(Vec2(0, 0));
        // Change in x only, from a midpoint at the left edge: at 60 the left 60 % of the bar
        // shows.
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(60);
        scene->addChild(placed(bar, 40, 160));
    }
    ProgressTimer* radial = ProgressTimer::create(Sprite::create("pic/ui/loading.png"));
    radial->setPercentage(70);
    scene->addChild(placed(radial, 460, 300));

    Node* stencil = Node::create();
    stencil->setContentSize(Size(160, 160));
    ClippingNode* clip = ClippingNode::create(placed(stencil, 0, 0));
    // The strip runs from x -100 to 300 while the stencil spans 0 to 160, so it overhangs on both
    // sides and a clip that fails is plain to see.
    clip->addChild(placed(LayerColor::create(Color4B(240, 160, 40, 255), 400, 60), -100, 50));
    scene->addChild(placed(clip, 1000, 420));

    RenderTexture* rt = RenderTexture::create(200, 100);
    rt->beginWithClear(0.2f, 0.6f, 0.9f, 1.0f);
    Label* inner = Label::createWithSystemFont("RT", "", 48);
    inner->setPosition(100, 50);
    // The label has no parent, so it is drawn by hand here, between begin and end, to land in the
    // texture; (100, 50) is the middle of its 200 x 100.
    inner->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY);
    rt->end();
    rt->getSprite()->setAnchorPoint(Vec2(0, 0));
    scene->addChild(placed(rt, 1000, 160));

    LayerColor* marker = LayerColor::create(Color4B(255, 255, 255, 255), 24, 24);
    // Without this the anchor would not count and the marker would hang off the finger by its
    // corner.
    marker->setIgnoreAnchorPointForPosition(false);
    marker->setAnchorPoint(Vec2(0.5f, 0.5f));
    marker->setPosition(win.width / 2, 60);
    scene->addChild(marker, 10);

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [marker](Touch* t, Event*) {
        marker->setPosition(t->getLocation());
        // Claims the touch, so that its moves are delivered too.
        return true;
    };
    touch->onTouchMoved = [marker](Touch* t, Event*) { marker->setPosition(t->getLocation()); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [marker](KeyCode key, Event*) {
        if (key == KeyCode::Back) marker->setColor(Color3B(255, 0, 0));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, marker);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, marker);
    return scene;
}

} // namespace host
