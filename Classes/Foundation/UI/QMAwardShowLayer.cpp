/*
 * Builds a picture with one text line per reward and removes itself when its animation ends. init
 * must have run before setAward, which sizes the picture, adds the lines to it and starts the
 * timed sequence on it.
 */
#include "Classes/Foundation/UI/QMAwardShowLayer.h"

#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>

QMAwardShowLayer* QMAwardShowLayer::create() { return engine::makeAutoreleased<QMAwardShowLayer>(); }

bool QMAwardShowLayer::init() {
    if (!Layer::init()) return false;
    picture_ = engine::Scale9Sprite::create("pic/ui/toast.png");
    // The picture stretches as a whole: its stretchable centre is all of it.
    const engine::Size original = picture_->getOriginalSize();
    picture_->setCapInsets(engine::Rect(0, 0, original.width, original.height));
    picture_->setName("sp");
    picture_->setPosition(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2);
    // The lines are children of the picture, and this makes the later fade reach them too.
    picture_->setCascadeOpacityEnabled(true);
    addChild(picture_);
    return true;
}

void QMAwardShowLayer::setAward(const std::vector<Reward>& rewards) {
    const float n = static_cast<float>(rewards.size());
    picture_->setContentSize(engine::Size(kWidth, kLineHeight * n));

    // The first reward lowest, the block centred in the picture.
    const float firstY = 30.0f * n - 20.0f * (n - 1.0f);
    // For three rewards the height is 180 and firstY is 90 - 40 = 50, so the lines sit at 50, 90
    // and 130, around the middle at 90.
    for (size_t i = 0; i < rewards.size(); ++i) {
        const Reward& reward = rewards[i];
        const std::string text =
            VornTools::getItemName(reward.mainType, reward.subType) + " X " + std::to_string(reward.count);
        engine::Label* line = engine::Label::createWithTTF(text, "fonts/heiti.ttf", 30);
        line->enableGlow(engine::Color4B(255, 255, 0, 255));
        line->setPosition(kWidth / 2, firstY + kLineSpacing * static_cast<float>(i));
        picture_->addChild(line);
    }

    // Removal comes last because it may release the layer. An empty list still runs this, so the
    // layer goes away then too.
    picture_->runAction(engine::Sequence::create(engine::DelayTime::create(kStayTime),
                                                 engine::FadeOut::create(kFadeTime),
                                                 engine::CallFunc::create([this] { removeFromParent(); })));
}
