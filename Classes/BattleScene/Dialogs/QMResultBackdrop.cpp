/*
 * Makes a small picture of the running scene, blurs it further over time behind a dialog, and lays
 * out fading reward icons. The pixels stay in main memory, so a repeated tick can blur them again
 * and upload them to the same texture. The owner node carries both the sprite and the schedule,
 * and must be alive when release() runs or take() is called again.
 */
#include "Classes/BattleScene/Dialogs/QMResultBackdrop.h"

#include "Classes/Foundation/Tools/QMStackBlur.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "engine/app/Director.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSnapWidth = 320;
constexpr int kSnapHeight = 180;
constexpr int kBlurRadius = 2;

} // namespace

void QMResultBackdrop::take(engine::Node* owner, const char* scheduleKey) {
    // Drops an earlier snapshot first, so a second call does not leave two sprites or two
    // schedules behind.
    release();
    owner_ = owner;
    key_ = scheduleKey;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    blurTicks_ = 0;
    blurPasses_ = 0;
    if (running == nullptr || director->getRenderer() == nullptr) return;

    engine::RenderTexture* target = engine::RenderTexture::create(kSnapWidth, kSnapHeight);
    if (target == nullptr) return;
    const engine::Vec2 position = running->getPosition();
    const float scale = running->getScale();
    // The scene drawn at a quarter of its size into the small picture; the
    // dialog is part of the scene and stays out of its own background.
    running->setScale(0.25f);
    // A 1280 x 720 scene shrunk to a quarter about its centre has its corner at ((1280 - 320) / 2,
    // (720 - 180) / 2) = (480, 270). This offset brings that corner to the picture's origin.
    running->setPosition(engine::Vec2(-480.0f, -270.0f));
    const bool ownerVisible = owner->isVisible();
    owner->setVisible(false);
    target->beginWithClear(0, 0, 0, 1);
    running->visit(director->getRenderer(), engine::AffineTransform::IDENTITY);
    target->end();
    // The scene is live, so its visibility, scale and position are put back before any of the
    // early returns below.
    owner->setVisible(ownerVisible);
    running->setScale(scale);
    running->setPosition(position);

    image_ = target->newImage();
    if (image_.empty()) return;
    QMStackBlur::blur(image_.rgba.data(), image_.width, image_.height, kBlurRadius);
    ++blurPasses_;
    texture_ = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    if (!texture_->initWithImage(image_)) {
        texture_ = nullptr;
        return;
    }
    sprite_ = engine::Sprite::createWithTexture(texture_.get());
    sprite_->setPosition(engine::Vec2(640.0f, 360.0f));
    sprite_->setScale(4.0f);
    owner->addChild(sprite_, -1);
    // The callback holds this object's address, so release() must run before this object goes away
    // if the owner lives on.
    owner->schedule([this](float) { tick(); }, key_);
}

// Stops the schedule before the image is emptied, so no tick works on missing pixels. It can be
// called repeatedly. The counters keep their values until the next take().
void QMResultBackdrop::release() {
    if (owner_ != nullptr) owner_->unschedule(key_);
    if (sprite_ != nullptr) {
        sprite_->removeFromParent();
        sprite_ = nullptr;
    }
    texture_ = nullptr;
    image_ = engine::Image();
}

void QMResultBackdrop::tick() {
    ++blurTicks_;
    // Runs on ticks 1, 4, 7 and so on up to 88, which is 30 passes, or 31 with the one in take().
    // Each works on the previous result, so the blur deepens.
    if (blurTicks_ % 3 == 1 && texture_) {
        QMStackBlur::blur(image_.rgba.data(), image_.width, image_.height, kBlurRadius);
        texture_->updateWithImage(image_);
        ++blurPasses_;
    }
    if (blurTicks_ > kBlurFrames - 1 && owner_ != nullptr) owner_->unschedule(key_);
}

void QMResultBackdrop::placeRewardIcons(engine::Node* row, const std::vector<Reward>& rewards,
                                        std::vector<QMAwardIconNode*>& icons) {
    for (size_t i = 0; i < rewards.size(); ++i) {
        const Reward& award = rewards[i];
        QMAwardIconNode* icon = QMAwardIconNode::create(award.mainType, award.subType, award.count);
        // A reward without an icon still uses up its place and its delay, since both come from i.
        // Icon 2 stands at x 200, starts after 1.0 s and ends at y 0 after 1.6 s.
        if (icon == nullptr) continue;
        icon->setPosition(engine::Vec2(100.0f * static_cast<float>(i), -20.0f));
        icon->setOpacity(0);
        icon->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f * static_cast<float>(i)),
            engine::Spawn::create(engine::FadeIn::create(0.6f), engine::MoveBy::create(0.6f, engine::Vec2(0, 20)))));
        row->addChild(icon);
        icons.push_back(icon);
    }
}
