/*
 * Turns one fight message into a finished row of sprites and labels. create() allocates the node,
 * and init() loads the layout and looks up its named children before it writes to them. What gets
 * written comes from lookFor(), which reads the fight from the given player's side and touches no
 * nodes, so the choice of text and colour stays apart from the drawing.
 */
#include "Classes/Screens/Arena/QMPvpRecordNode.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <cstdio>
#include <ctime>

// iswin() is the attacker's result, so the defender's is its inverse. An attacker at place 50 who
// beats place 30 gets the up arrow and "20"; the beaten defender gets the down arrow and the same
// "20". Every other outcome keeps the defaults of Look.
QMPvpRecordNode::Look QMPvpRecordNode::lookFor(const PBPvpRecord& r, int playerId) {
    Look look;
    const bool attacker = r.atkuserid() == playerId;
    look.won = attacker ? r.iswin() : !r.iswin();
    look.opponentName = attacker ? r.defusername() : r.atkusername();
    look.opponentLevel = attacker ? r.defuserlevel() : r.atkuserlevel();
    // Ranks are places: 1 is the best. The winner of an attack on a better
    // place takes it; a defender beaten from below loses the place.
    if (attacker && r.iswin() && r.defrank() < r.atkrank()) {
        look.arrow = "p_rank_up.png";
        look.changeColor = engine::Color4B(0, 255, 0, 255);
        look.change = std::to_string(r.atkrank() - r.defrank());
    } else if (!attacker && r.iswin() && r.atkrank() > r.defrank()) {
        look.arrow = "p_rank_down.png";
        look.changeColor = engine::Color4B(255, 0, 0, 255);
        look.change = std::to_string(r.atkrank() - r.defrank());
    }
    return look;
}

std::string QMPvpRecordNode::dateText(int timePoint) {
    const std::time_t t = timePoint;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // tm_mon counts from 0, hence the + 1. Hour and minute are padded to two digits, as in "3/7
    // 09:05".
    std::snprintf(text, sizeof text, "%d/%d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

QMPvpRecordNode* QMPvpRecordNode::create(const PBPvpRecord* record) {
    auto* node = new QMPvpRecordNode();
    if (node->init(record)) {
        node->autorelease();
        return node;
    }
    // autorelease() has not run yet here, so the failed node is deleted directly.
    delete node;
    return nullptr;
}

bool QMPvpRecordNode::init(const PBPvpRecord* record) {
    if (!Node::init() || !record) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    result_ = nodes.find<engine::Sprite>("sp_isWIn");
    arrow_ = nodes.find<engine::Sprite>("sp_p_updowm");
    change_ = nodes.find<engine::ui::Text>("lbl_rankChange");
    date_ = nodes.find<engine::ui::Text>("lbl_date");
    name_ = nodes.find<engine::ui::Text>("lbl_name");
    level_ = nodes.find<engine::ui::TextBMFont>("lbl_lv");
    if (!nodes.complete()) return false;

    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    // Without base info the id falls back to 0, and a fight whose attacker id is not 0 then reads
    // from the defender's side.
    const Look look = lookFor(*record, info ? info->userid() : 0);
    result_->setSpriteFrame(look.won ? "txt_shengli.png" : "txt_shibai.png");
    arrow_->setSpriteFrame(look.arrow);
    change_->setString(look.change);
    change_->setTextColor(look.changeColor);
    date_->setString(dateText(record->timepoint()));
    level_->setString(std::to_string(look.opponentLevel));
    name_->setString(look.opponentName);
    return true;
}
