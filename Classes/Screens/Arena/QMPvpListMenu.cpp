/*
 * Runs the arena lobby as a scene that sends requests and reacts to their replies. init builds the
 * layout, fills the player's card from PlayerNetData and schedules the request for the opponent
 * list; onEnter and onExit bracket the time in which replies are heard. The list and the card are
 * drawn from the shared PvpNetData and PlayerNetData stores, so a list reply only has to reload
 * the table. Clicks send a request or change the scene, and the matching reply handler then opens
 * a dialog or the battle.
 */
#include "Classes/Screens/Arena/QMPvpListMenu.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/PvpNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Arena/QMPvpListNode.h"
#include "Classes/Screens/Arena/QMPvpRecordDialog.h"
#include "Classes/Screens/Arena/QMPvpTargetinfoDialog.h"
#include "Classes/Screens/Shop/QMShopScene.h"
#include "engine/app/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "message.pb.h"

#include <algorithm>
#include <cstdio>

namespace pb = VevovOveDede::HttpMessage;

engine::Scene* QMPvpListMenu::createScene() { return create(); }

QMPvpListMenu* QMPvpListMenu::create() { return engine::makeAutoreleased<QMPvpListMenu>(); }

bool QMPvpListMenu::init() {
    if (!Scene::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    flag_ = nodes.find<engine::Sprite>("sp_p_flag", nodes.find("sp_kuang"));
    powerIcon_ = nodes.find<engine::Sprite>("sp_c_power");
    name_ = nodes.find<engine::ui::Text>("lbl_name");
    ce_ = nodes.find<engine::ui::Text>("lbl_ce");
    honour_ = nodes.find<engine::ui::Text>("lbl_honor_coin");
    power_ = nodes.find<engine::ui::Text>("lbl_power");
    rank_ = nodes.find<engine::ui::TextAtlas>("lbl_rank");
    level_ = nodes.find<engine::ui::TextBMFont>("lbl_lv");
    effectNode_ = nodes.find("NodeRankEffect");
    list_ = nodes.find("NodeList");
    record_ = nodes.find<engine::ui::Button>("btn_record");
    shop_ = nodes.find<engine::ui::Button>("btn_honor_shop");
    return_ = nodes.find<engine::ui::Button>("btn_return");
    redPoint_ = nodes.find<engine::Sprite>("sp_rp");
    heroIcon_ = nodes.find("HeroIcon");
    // Stops init when a named node is missing, so the rest of the class uses these pointers
    // without null tests. effect_, made below, may still be null, and showRank allows for that.
    if (!nodes.complete()) return false;

    record_->addClickEventListener([this](engine::Ref* sender) { onBtnRecordClick(sender); });
    shop_->addClickEventListener([this](engine::Ref* sender) { onBtnShopClick(sender); });
    return_->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });

    effect_ = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    if (effect_) effectNode_->addChild(effect_);

    table_ = engine::ui::TableView::create(this, engine::Size(850, kViewHeight));
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    list_->addChild(table_);
    // Has to follow the node lookups and the creation of effect_, because it plays the player's
    // rank badge on it.
    initLocalInfo();
    // Scheduled instead of sent from within init, because the observer for the reply is not added
    // until onEnter.
    scheduleOnce([](float) { HttpTool::getInstance()->send(pb::ReqGetPvpList, nullptr, true); }, 0.0f, "getList");
    return true;
}

void QMPvpListMenu::onEnter() {
    Scene::onEnter();
    ObserverCenter* c = ObserverCenter::getInstance();
    // Added on entry rather than in init, since onExit takes them away again and init does not run
    // a second time when the scene is re-entered.
    c->addServerObserver(this, &QMPvpListMenu::onGetPvpList, pb::OnReqGetPvpList, 0);
    c->addServerObserver(this, &QMPvpListMenu::onGetCheckPvpTarget, pb::OnReqCheckPvpTarget, 0);
    c->addServerObserver(this, &QMPvpListMenu::OnReqPvpRecord, pb::OnReqPvpRecord, 0);
    c->addServerObserver(this, &QMPvpListMenu::onReqBuyPower, pb::OnReqQuickBuyPower, 0);
    c->addServerObserver(this, &QMPvpListMenu::onReqGetOtherPlayerInfo, pb::OnReqGetOtherPlayerInfo, 0);
}

void QMPvpListMenu::onExit() {
    ObserverCenter* c = ObserverCenter::getInstance();
    // Must name the same ids as onEnter: a registration holds a plain pointer to this scene, and
    // one left behind could be called after the scene is gone.
    for (int id : {pb::OnReqGetPvpList, pb::OnReqCheckPvpTarget, pb::OnReqPvpRecord, pb::OnReqQuickBuyPower,
                   pb::OnReqGetOtherPlayerInfo}) {
        c->removeServerObserver(this, id);
    }
    Scene::onExit();
}

const char* QMPvpListMenu::flagFor(int rank) {
    // Tested from the high limit down, so the order matters: 1000 fails the first test and gets
    // the second flag, 10 fails both.
    if (rank > 1000) return "p_flag1.png";
    if (rank > 10) return "p_flag2.png";
    return "p_flag3.png";
}

float QMPvpListMenu::listOffsetY(float contentHeight, int position) {
    // A list shorter than the view gets a positive offset that lifts it to the top edge: 3 rows
    // are 300 high, giving 190. For 10 rows the top of the list is at 490 - 1000 = -510, and each
    // row further down adds 100, so position 3 gives -210. Position 8 would give 290, which min
    // cuts to 0, where the last row rests on the bottom edge.
    if (contentHeight < kViewHeight) return kViewHeight - contentHeight;
    return std::min(kViewHeight - contentHeight + static_cast<float>(position) * kRowHeight, 0.0f);
}

void QMPvpListMenu::refreshPower() {
    const pb::PBPower* power = PlayerNetData::getInstance()->getPower(POWER_PVP);
    char text[32];
    // Without a power entry the text reads "0/0".
    std::snprintf(text, sizeof text, "%d/%d", power ? power->count() : 0, power ? power->max() : 0);
    power_->setString(text);
    // Comes after setString because the text's width depends on its digits; the icon keeps 15
    // units behind the text whether it reads "5/5" or "10/10".
    powerIcon_->setPositionX(power_->getPositionX() + power_->getContentSize().width + 15.0f);
}

void QMPvpListMenu::initLocalInfo() {
    PlayerNetData* player = PlayerNetData::getInstance();
    // The base info may be null; the card then shows an empty name, level 0 and rank -1, for which
    // showRank hides both number and badge.
    const auto& info = player->m_BaseInfo;
    name_->setString(info ? info->nickname() : std::string());
    level_->setString(std::to_string(info ? info->level() : 0));
    honour_->setString(std::to_string(player->getCurrency(CURRENCY_HONOR)));
    refreshPower();
    ce_->setString(std::to_string(PlayerNetDataHelper::getInstance()->getTeamCE(TEAM_PVP, 1)));

    const int rank = info ? info->pvprank() : -1;
    QMPvpListNode::showRank(rank, rank_, effectNode_, effect_);
    flag_->setSpriteFrame(flagFor(rank));
    redPoint_->setVisible(PvpNetDataHelper::getInstance()->hasNewRecord());

    const pb::PBTeam* team = player->getTeam(TEAM_PVP, 1);
    // 0 stands both for a missing team and for a team without a hero, and either one hides the
    // icon.
    const int hero = team ? QMPvpListNode::firstHero(team->slots()) : 0;
    heroIcon_->setVisible(hero > 0);
    if (hero > 0) QMPvpListNode::showHeroIcon(heroIcon_, hero);
}

int QMPvpListMenu::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<int>(PvpNetData::getInstance()->m_PvpList.size());
}

engine::Size QMPvpListMenu::cellSizeForTable(engine::ui::TableView*) { return engine::Size(850, kRowHeight); }

engine::ui::TableViewCell* QMPvpListMenu::tableCellAtIndex(engine::ui::TableView*, int idx) {
    auto* cell = engine::ui::TableViewCell::create();
    const auto& list = PvpNetData::getInstance()->m_PvpList;
    // An index outside the current list yields an empty cell, so the table still gets a valid one.
    if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return cell;
    if (QMPvpListNode* row = QMPvpListNode::create(list[static_cast<size_t>(idx)].get())) {
        row->setPosition(19.5f, 4.5f);
        // The click keeps the id by value, not the row or the list entry, so it does not depend on
        // how long either of them lives.
        const int userId = row->getUserId();
        row->setClickCallback([this, userId](engine::Ref*) { onPvpNodeClick(userId); });
        cell->addChild(row);
    }
    return cell;
}

void QMPvpListMenu::onPvpNodeClick(int userId) {
    auto body = std::make_unique<pb::ReqGetOtherPlayerInfoData>();
    // The details come back to onReqGetOtherPlayerInfo, which opens the dialog.
    body->set_userid(userId);
    HttpTool::getInstance()->send(pb::ReqGetOtherPlayerInfo, std::move(body), true);
}

void QMPvpListMenu::onBtnRecordClick(engine::Ref*) { HttpTool::getInstance()->send(pb::ReqPvpRecord, nullptr, true); }

void QMPvpListMenu::onBtnShopClick(engine::Ref*) {
    QMShopScene* shop = QMShopScene::createScene();
    if (!shop) return;
    // The type is set before the scene is pushed, so the shop knows what to show when it enters.
    // The lobby stays below it on the scene stack.
    shop->setShopType(SHOP_PVP);
    engine::Director::getInstance()->pushScene(shop);
}

void QMPvpListMenu::onBtnReturnClick(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

void QMPvpListMenu::onGetPvpList(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    // Reload first: the container height read below must belong to the new rows. The rows come
    // from PvpNetData and not from the response, so that store has to be updated before this
    // observer runs.
    table_->reloadData();
    const int position = PvpNetDataHelper::getInstance()->getPlayerPosInPvpList();
    const float height = table_->getContainerSize().height;
    table_->setContentOffset(engine::Vec2(0, listOffsetY(height, position)), false);
}

void QMPvpListMenu::onGetCheckPvpTarget(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    // The target's id is taken from the request this reply answers, so the lobby need not remember
    // which row was challenged.
    const auto* asked = response.requestBody<pb::ReqCheckPvpTargetData>();
    if (!asked) return;
    const pb::PBPvpUserBaseInfo* target = PvpNetData::getInstance()->getPvpListUserInfo(asked->targetuserid());
    if (!target) return; // gone from the list: nothing to fight
    QMUIManager::getInstance()->EnterAreneBattle(target);
}

void QMPvpListMenu::OnReqPvpRecord(const QMHttpResponse& response) {
    // Only a delivered record list is shown; on a refusal the transport has said why.
    if (response.rstCode != 0) return;
    // The dialog loads its rows from PvpNetData while it is being created, which is why it is made
    // only now and not at the click.
    QMPvpRecordDialog* dialog = QMPvpRecordDialog::create();
    if (!dialog) return;
    addChild(dialog, 100);
    dialog->open();
}

void QMPvpListMenu::onReqBuyPower(const QMHttpResponse& response) {
    if (response.rstCode == 0) refreshPower();
}

void QMPvpListMenu::onReqGetOtherPlayerInfo(const QMHttpResponse& response) {
    const auto* info = response.body<pb::OnReqGetOtherPlayerInfoData>();
    // Both tests are needed: a refused request must open nothing, and an accepted one may still
    // come without a body of this type.
    if (response.rstCode != 0 || !info) return;
    QMPvpTargetinfoDialog* dialog = QMPvpTargetinfoDialog::create();
    if (!dialog) return;
    dialog->setInfo(info);
    dialog->enableCloseToRemove();
    addChild(dialog, 100);
    dialog->open();
}
