/*
 * Draws a single ranking entry and keeps the player's own name current afterwards. init builds the
 * layout and registers for the rename event, SetInfo copies one entry into the labels, and the
 * destructor drops the registration. SetInfo also decides whether the row belongs to the player,
 * and the event handler relies on that decision.
 */
#include "Classes/Screens/Rank/QMRankListNode.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>

namespace {

// Background frame and looping animation for a medal place, indexed by rank - 1.
struct MedalLook {
    const char* bottom;
    const char* animation;
};
constexpr MedalLook kMedals[] = {
    {"r_item_first.png", "paihang_a1"},
    {"r_item_second.png", "paihang_a2"},
    {"r_item_third.png", "paihang_a3"},
};

int playerUserId() {
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    return info ? info->userid() : 0;
}

} // namespace

QMRankListNode* QMRankListNode::create() { return engine::makeAutoreleased<QMRankListNode>(); }

bool QMRankListNode::init() {
    if (!Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    bottom_ = nodes.find<engine::Sprite>("BottomSp");
    effectNode_ = nodes.find("RankEffectNode");
    rankText_ = nodes.find<engine::ui::TextAtlas>("RankTxt");
    nameText_ = nodes.find<engine::ui::Text>("NameTxt");
    powerText_ = nodes.find<engine::ui::TextAtlas>("PowerTxt");
    vipHolder_ = nodes.find("NodeVip");
    // The checks on vipTag_ and effect_ below are for parts a row can do without; the layout nodes
    // are required.
    if (!nodes.complete()) return false;

    vipTag_ = QMVipTagNode::create();
    if (vipTag_) vipHolder_->addChild(vipTag_);
    effect_ = SkeletonManager::getInstance()->createAnimation(kEffectJson, kEffectAtlas);
    if (effect_) effectNode_->addChild(effect_);

    ObserverCenter::getInstance()->addObserver(this, &QMRankListNode::onChangeNameEvent, EVENT_INFO_CHANGE);
    // Set once registration is done, so a row whose init failed early does not try to unregister.
    observing_ = true;
    return true;
}

QMRankListNode::~QMRankListNode() {
    if (observing_) ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
}

// Reads the entry during the call and keeps no pointer to it. A null entry leaves the row as it
// was.
void QMRankListNode::SetInfo(const PBRankListUserBaseInfo* entry) {
    if (!entry) return;
    nameText_->setString(entry->name());
    powerText_->setString(std::to_string(entry->score()));

    isMe_ = entry->userid() == playerUserId();
    nameText_->setTextColor(isMe_ ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 255, 255));

    const bool vip = entry->vip() >= 1;
    vipHolder_->setVisible(vip);
    if (vip && vipTag_) vipTag_->setLevel(entry->vip());
    // Without a badge the name moves 105 points left into the free space.
    nameText_->setPositionX(vip ? kNameXWithVip : kNameXWithoutVip);

    const int rank = entry->rank();
    // Rank 2 takes kMedals[1] and hides the number. The player's own row in the top three keeps
    // the medal background, so there the red name is what marks it. Both branches set both
    // visibilities, which lets a row be filled again with a different rank.
    if (rank >= 1 && rank <= 3) {
        const MedalLook& medal = kMedals[rank - 1];
        effectNode_->setVisible(true);
        rankText_->setVisible(false);
        bottom_->setSpriteFrame(medal.bottom);
        if (effect_) effect_->setAnimation(0, medal.animation, true);
    } else {
        effectNode_->setVisible(false);
        rankText_->setVisible(true);
        rankText_->setString(std::to_string(rank));
        bottom_->setSpriteFrame(isMe_ ? "r_item_me.png" : "r_item_qita.png");
    }
}

// Takes the new name from PlayerNetData and not from the event's payload, so that data must be
// updated before the event is sent.
void QMRankListNode::onChangeNameEvent(int, void*) {
    if (!isMe_) return;
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    if (info) nameText_->setString(info->nickname());
}
