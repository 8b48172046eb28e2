/*
 * Builds one row of the opponent list and holds the rank and hero drawing that the lobby also uses
 * for the player's own card. create runs init, which copies the opponent's id, finds the layout's
 * nodes and fills them once from the message. The static helpers work only on the nodes passed to
 * them, so they need no row object. The challenge button checks arena power locally and then sends
 * a request, whose reply is handled by the lobby and not here.
 */
#include "Classes/Screens/Arena/QMPvpListNode.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kBadges[3] = {"paihang_a1", "paihang_a2", "paihang_a3"};

// A hero missing from the table arrives here as 0 and gets the same frame as any rarity outside 3
// to 5.
const char* rareFrame(int rare) {
    switch (rare) {
        case 3: return "c_h_3.png";
        case 4: return "c_h_4.png";
        case 5: return "c_h_5.png";
        default: return "c_h_2.png";
    }
}

} // namespace

QMPvpListNode* QMPvpListNode::create(const PBPvpUserBaseInfo* opponent) {
    auto* node = new QMPvpListNode();
    if (node->init(opponent)) {
        node->autorelease();
        return node;
    }
    // A failed row was never autoreleased, so it is deleted directly. The caller gets null and
    // must test for it; the lobby then leaves the cell empty.
    delete node;
    return nullptr;
}

void QMPvpListNode::showRank(int rank, engine::ui::TextAtlas* number, engine::Node* badgeHolder,
                             engine::SkeletonAnimation* badge) {
    if (rank == -1) {
        number->setString("");
        number->setVisible(false);
        badgeHolder->setVisible(false);
        return;
    }
    number->setString(std::to_string(rank));
    // Number and badge are set visible or hidden on every call, so the same nodes can be reused
    // for another rank. Rank 2 hides the number and loops kBadges[1]; rank 4 shows "4" and hides
    // the badge holder.
    const bool top = rank >= 1 && rank <= 3;
    number->setVisible(!top);
    badgeHolder->setVisible(top);
    if (top && badge) badge->setAnimation(0, kBadges[rank - 1], true);
}

void QMPvpListNode::showHeroIcon(engine::Node* card, int heroId) {
    if (!card) return;
    // Unlike in init, each node is tested on its own and complete() is not asked, so a card layout
    // lacking some of them is still drawn with the rest.
    LayoutNodes nodes(card, "hero icon");
    auto* icon = nodes.find<engine::Sprite>("sp_icon");
    auto* frame = nodes.find<engine::Sprite>("sp_card_frame");
    if (auto* range = nodes.find("sp_range_type")) range->setVisible(false);
    if (auto* levelBg = nodes.find("sp_cardLevel_bg")) levelBg->setVisible(false);
    if (auto* level = nodes.find<engine::ui::TextBase>("lbl_heroLevel")) {
        level->setString("");
        level->setVisible(false);
    }
    if (auto* stars = nodes.find("Node_Stars")) stars->setVisible(false);
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(heroId);
    if (icon) icon->setTexture("pic/icon/icon_" + std::to_string(heroId) + ".png");
    if (frame) frame->setSpriteFrame(rareFrame(row ? row->rare : 0));
}

int QMPvpListNode::firstHero(const google::protobuf::Map<int32_t, int32_t>& slots) {
    // Looks up the places by key, because a protobuf map has no defined iteration order. With {2:
    // 0, 3: 15, 5: 7} place 1 is absent and place 2 is empty, so the result is 15.
    for (int slot = 1; slot <= 6; ++slot) {
        const auto it = slots.find(slot);
        if (it != slots.end() && it->second > 0) return it->second;
    }
    return 0;
}

bool QMPvpListNode::init(const PBPvpUserBaseInfo* opponent) {
    // The null test must come before the first use of opponent on the next line.
    if (!CSScrollButton::init() || !opponent) return false;
    userId_ = opponent->userid();
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    background_ = nodes.find<engine::Sprite>("sp_item_bg");
    rank_ = nodes.find<engine::ui::TextAtlas>("lbl_rank");
    level_ = nodes.find<engine::ui::TextBMFont>("lbl_lv");
    name_ = nodes.find<engine::ui::Text>("lbl_name");
    ce_ = nodes.find<engine::ui::Text>("lbl_ce");
    effectNode_ = nodes.find("NodeRankEffect");
    heroIcon_ = nodes.find("NodeHeroIcon");
    challenge_ = nodes.find<engine::ui::Button>("btn_challenge");
    if (!nodes.complete()) return false;
    // The row takes the size of its background and is anchored at its lower left corner, so the
    // lobby's setPosition places that corner within the cell.
    setContentSize(background_->getContentSize());
    setAnchorPoint(engine::Vec2(0, 0));

    effect_ = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    if (effect_) effectNode_->addChild(effect_);
    challenge_->addClickEventListener([this](engine::Ref* sender) { onBtnChallengeClick(sender); });

    level_->setString(std::to_string(opponent->level()));
    name_->setString(opponent->nickname());
    // Measured after setString, since the width follows the text. A name 240 wide is scaled by 180
    // / 240 = 0.75; shorter names keep their size.
    const float width = name_->getContentSize().width;
    if (width > kNameWidth) name_->setScale(kNameWidth / width);
    ce_->setString(std::to_string(opponent->pvpce()));

    const auto& me = PlayerNetData::getInstance()->m_BaseInfo;
    // Without base info no row counts as the player's own.
    if (me && me->userid() == userId_) {
        name_->setTextColor(engine::Color4B(255, 0, 0, 255));
        challenge_->setVisible(false);
    }
    showRank(opponent->rank(), rank_, effectNode_, effect_);
    const int rank = opponent->rank();
    background_->setSpriteFrame(rank == 1       ? "r_item_first.png"
                                    : rank == 2 ? "r_item_second.png"
                                    : rank == 3 ? "r_item_third.png"
                                                : "r_item_qita.png");
    setHeroIcon(firstHero(opponent->team()));
    return true;
}

void QMPvpListNode::setHeroIcon(int heroId) {
    heroIcon_->setVisible(heroId > 0);
    if (heroId > 0) showHeroIcon(heroIcon_, heroId);
}

void QMPvpListNode::onBtnChallengeClick(engine::Ref*) {
    const pb::PBPower* power = PlayerNetData::getInstance()->getPower(POWER_PVP);
    // A missing power entry counts as 0. With a cost of 2, a count of 1 opens the purchase dialog
    // and sends nothing, while a count of 2 goes on to the request.
    const int have = power ? power->count() : 0;
    if (have < QMDataManager::getInstance()->m_GameConfig->getInt32("PvpPowerCost")) {
        QMSharedInterface::getInstance()->addBuyPowerDialog(POWER_PVP);
        return;
    }
    auto body = std::make_unique<pb::ReqCheckPvpTargetData>();
    body->set_targetuserid(userId_);
    HttpTool::getInstance()->send(pb::ReqCheckPvpTarget, std::move(body), true);
}
