/*
 * Provides the common parts of the battle HUD: its stacked layers, the floating numbers and the
 * skeleton banners. initLayers has to succeed first, because playBanner and onCreateNums add to
 * its layers unchecked. Numbers are requested through EVENT_CREATE_NUMS, observed from onEnter to
 * onExit, and each one removes itself after its animation.
 */
#include "Classes/BattleScene/Hud/QMBattleUILayer.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/JumpBy.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace {

// A digit label of the floating-number fonts: 23 x 31 glyphs from ".".
engine::Node* digits(const char* font, int amount, float scale) {
    // The glyphs follow character order from '.', so '0' is the third in the picture and '7' the
    // tenth.
    engine::Label* label = engine::Label::createWithCharMap(font, 23, 31, '.');
    if (label == nullptr) return nullptr;
    label->setString(std::to_string(amount));
    label->setScale(scale);
    return label;
}

} // namespace

bool QMBattleUILayer::initLayers() {
    m_numberLayer = engine::Layer::create();
    m_menuLayer = engine::Layer::create();
    m_bannerLayer = engine::Layer::create();
    // Checked before the first addChild, so a failure leaves nothing attached.
    if (!m_numberLayer || !m_menuLayer || !m_bannerLayer) return false;
    addChild(m_numberLayer);
    addChild(m_menuLayer);
    // The place of this call sets the stacking: its layers come above the numbers and the menu but
    // below the banners.
    addMiddleLayers();
    addChild(m_bannerLayer);
    return true;
}

void QMBattleUILayer::onEnter() {
    engine::Layer::onEnter();
    ObserverCenter::getInstance()->addObserver(this, &QMBattleUILayer::onCreateNums, EVENT_CREATE_NUMS);
}

void QMBattleUILayer::onExit() {
    // Pairs with onEnter; otherwise the observer center would still hold a callback into a layer
    // that has left the stage.
    ObserverCenter::getInstance()->removeObserver(this, EVENT_CREATE_NUMS);
    engine::Layer::onExit();
}

// Answers null when the skeleton can not be created. With keep the banner stays until the caller
// removes it; without it the returned pointer must not be used once the animation has completed.
engine::SkeletonAnimation* QMBattleUILayer::playBanner(const char* json, const char* atlas, const char* animation,
                                                       bool keep) {
    engine::SkeletonAnimation* banner = SkeletonManager::getInstance()->createAnimation(json, atlas);
    if (banner == nullptr) return nullptr;
    banner->setPosition(kBannerPosition);
    m_bannerLayer->addChild(banner);
    engine::TrackEntry* entry = banner->setAnimation(0, animation, false);
    if (!keep) {
        banner->setTrackCompleteListener(entry, [banner](engine::TrackEntry*) {
            // The complete listener runs while the skeleton is updating, so the removal waits for
            // a zero-delay callback instead of destroying the banner in the middle of its own
            // update.
            banner->scheduleOnce([banner](float) { banner->removeFromParent(); }, 0.0f, "removeAni");
        });
    }
    return banner;
}

void QMBattleUILayer::onCreateNums(int, void* data) {
    if (data == nullptr) return;
    const auto* request = static_cast<FloatingNumberPayload*>(data);
    engine::Node* shown = nullptr;
    // numType and style together choose the look: type 1, style 1 with amount 250 shows "250" at
    // scale 2, while type 1, style 2 is a fixed picture that ignores the amount.
    if (request->numType == 1 && request->style == 0) {
        shown = digits("fonts/n3.png", request->amount, plainDigitScale());
    } else if (request->numType == 1 && request->style == 1) {
        shown = digits("fonts/n1.png", request->amount, 2.0f);
    } else if (request->numType == 1 && request->style == 2) {
        shown = engine::Sprite::create("fonts/n4.png");
    } else if (request->numType == 2 && request->style == 0) {
        shown = digits("fonts/n2.png", request->amount, plainDigitScale());
    }
    // Reached with null for a pair not listed above as well as for a font or picture that failed
    // to load.
    if (shown == nullptr) return;
    shown->setPosition(engine::Vec2(request->x, request->y));
    m_numberLayer->addChild(shown);
    // A number at (100, 200) hops to (120, 170) in 0.4 seconds, fades for 0.1 and is then removed.
    // RemoveSelf must stay last, as it ends the node's life on the layer.
    shown->runAction(engine::Sequence::create(engine::JumpBy::create(0.4f, engine::Vec2(20, -30), 20.0f, 1),
                                              engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
}
