/*
 * Shows a text on a picture and animates the picture instead of the layer: one sequence raises it
 * while fading it in, holds it, fades it out and then removes the whole toast. A message code is
 * first turned into text through a fixed table, so both create overloads end in initWithText.
 */
#include "Classes/Foundation/UI/Toast.h"

#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <unordered_map>

namespace {

// Built once, on the first call. The codes run from 1 to 33 and from 100 to 102, with nothing
// between.
const std::unordered_map<int, const char*>& messages() {
    static const std::unordered_map<int, const char*> table = {
        {1, "金币不足，请去商城充值"},
        {2, "体力不足，请去商城购买"},
        {3, "钻石不足，请去商城充值"},
        {4, "星魂不足，请去商城购买"},
        {5, "碎片不足，无法进阶。"},
        {6, "扫荡卷不足，每日许愿池获取"},
        {7, "今日次数已用完"},
        {8, "当前网络状态不好"},
        {9, "本章困难模式未开启"},
        {10, "本章普通关卡未完成，困难模式未开启。"},
        {11, "扫荡次数已用完"},
        {12, "当前背包里没有武器装备"},
        {13, "当前背包里没有护甲装备"},
        {14, "当前背包里没有神器装备"},
        {15, "当前背包里没有鞋子装备"},
        {16, "当前背包里没有首饰装备"},
        {17, "奖励条件未满足"},
        {18, "领取奖励成功"},
        {19, "当前英雄等级未满足装备要求"},
        {20, "购买成功"},
        {21, "钻石不足，购买失败"},
        {22, "召唤次数已经达到每日上限。"},
        {23, "PVP剩余次数不足。"},
        {24, "对手太强了，进入前十之前无法挑战该玩家。"},
        {25, "兑换成功。"},
        {26, "荣耀币不足！无法兑换。"},
        {27, "商品已兑换，无法再次兑换。"},
        {28, "钻石不足。"},
        {29, "功能未解锁。"},
        {30, "装备等级已满，无法继续强化。"},
        {31, "最多只能选择6件装备！"},
        {32, "金币不足！无法兑换。"},
        {33, "钻石不足！无法兑换。"},
        {100, "改名成功"},
        {101, "当前名字不合法，请重新输入"},
        {102, "未知错误。"},
    };
    return table;
}

} // namespace

// Code 7 finds its text, for example, while 50 falls between the two ranges and gives an empty
// string.
std::string Toast::messageForCode(int code) {
    auto it = messages().find(code);
    return it == messages().end() ? std::string() : std::string(it->second);
}

Toast* Toast::create(const std::string& text) { return engine::makeAutoreleased<Toast>(&Toast::initWithText, text); }

Toast* Toast::create(int code) { return create(messageForCode(code)); }

bool Toast::initWithText(const std::string& text) {
    if (!Layer::init()) return false;

    engine::Sprite* picture = engine::Sprite::create("pic/ui/toast.png");
    picture->setName("toast");
    picture->setPosition(640, 320);
    // The fades run on the picture alone; cascading passes its opacity on to the label, which
    // would otherwise stay fully opaque.
    picture->setCascadeOpacityEnabled(true);
    addChild(picture);

    engine::Label* label = engine::Label::createWithTTF("", "fonts/heiti.ttf", 30);
    label->setName("text");
    label->setString(text);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    // Measured in the picture's own space, so the text travels with it.
    label->setPosition(318, 30);
    picture->addChild(label);
    picture->setOpacity(0);

    // The move is relative, taking the picture from y 320 to 360. Removal has to come last, since
    // it can release the toast together with the picture that runs this sequence.
    picture->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveBy::create(kRiseTime, engine::Vec2(0, kRise)),
                                                       engine::FadeIn::create(kRiseTime)),
                                 engine::DelayTime::create(kStayTime), engine::FadeOut::create(kFadeTime),
                                 // Taking the toast out takes the picture with it; nothing stays on the parent.
                                 engine::CallFunc::create([this] { removeFromParent(); })));
    return true;
}
