/*
 * Fills the tower screen from the cached player data and the static tables, then keeps it current
 * through server replies, a power event and a repeating timer. init builds the nodes once and
 * refreshInfo writes into them, so refreshInfo needs a successful init first. The table pulls its
 * cells from this class, one per floor record. The battle and reset buttons change nothing
 * themselves; the outcome arrives in the reply handlers, which are registered between onEnter and
 * onExit. A reset reply stores the new floor before the table is reloaded and the screen
 * refreshed, because both read that record.
 */
#include "Classes/Screens/Tower/QMTowerMenu.h"

#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/QMServerTime.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Tower/QMTowerLayerNode.h"
#include "Classes/Screens/Tower/QMTowerResetDialog.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kTimerKey = "updateTime";
constexpr const char* kClearedText = "幻象之塔已通关！已经为您重置挑战进度。";

int configInt(const char* key) { return QMDataManager::getInstance()->m_GameConfig->getInt32(key); }

// The raw record, without clamping: it can be 0 for a new player or one past the last floor after
// a full clear. refreshInfo clamps it for display and uses the raw value to detect the clear.
int currentFloor() { return PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER); }

// Used here with mode 1 for the restart after the last floor; the reset dialog sends the same
// request with mode 2. The reply comes back through onReqResetTower.
void sendReset(int mode, int layer) {
    auto body = std::make_unique<pb::ReqResetTowerData>();
    body->set_mode(mode);
    body->set_layer(layer);
    HttpTool::getInstance()->send(pb::ReqResetTower, std::move(body), true);
}

} // namespace

engine::Scene* QMTowerMenu::createScene() {
    QMTowerMenu* menu = create();
    if (menu) menu->refreshInfo();
    return menu;
}

QMTowerMenu* QMTowerMenu::create() { return engine::makeAutoreleased<QMTowerMenu>(); }

bool QMTowerMenu::init() {
    if (!Scene::init()) return false;
    if (QMBackgroudLayer* background = QMBackgroudLayer::create()) addChild(background);
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) return false;
    addChild(root_);
    // The lookups below are checked together by complete(), before this method dereferences any of
    // the found nodes.
    LayoutNodes nodes(root_, kLayoutFile);
    engine::Node* top = nodes.find("TopPanel");
    engine::Node* tower = nodes.find("PanelTower");
    engine::Node* right = nodes.find("PanelRight");
    layer_ = nodes.find<engine::ui::Text>("lbl_layer", right);
    ce_ = nodes.find<engine::ui::Text>("lbl_ce", right);
    recover_ = nodes.find<engine::ui::Text>("lbl_recover", right);
    time_ = nodes.find<engine::ui::Text>("lbl_time", right);
    // Layout names count from 1 and the array from 0, so "NodeHero1" lands in heroes_[0].
    for (int i = 0; i < kHolders; ++i) heroes_[i] = nodes.find("NodeHero" + std::to_string(i + 1), right);
    reward_ = nodes.find("NodeReward", right);
    power_ = nodes.find("NodePower", right);
    resetTime_ = nodes.find("NodeResetTime", right);
    return_ = nodes.find<engine::ui::Button>("btn_return", top);
    battle_ = nodes.find<engine::ui::Button>("btn_battle", right);
    reset_ = nodes.find<engine::ui::Button>("btn_reset", right);
    if (!nodes.complete()) return false;

    return_->addClickEventListener([this](engine::Ref* sender) { onClickBtnReturn(sender); });
    battle_->addClickEventListener([this](engine::Ref* sender) { onClickBtnBattle(sender); });
    reset_->addClickEventListener([this](engine::Ref* sender) { onClickBtnReset(sender); });

    table_ = engine::ui::TableView::create(this, engine::Size(700, 647));
    // Index 0 sits at the bottom, which puts floor 1 there and lets offsetFor measure floors
    // upwards from the content's lower edge.
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::BOTTOM_UP);
    tower->addChild(table_);
    table_->reloadData();

    resetEffect_ = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_reset.json", "spine/ui/ui_reset.atlas");
    // The effect is optional: without it the screen still works, and onReqResetTower refreshes at
    // once instead of waiting for the animation.
    if (resetEffect_) {
        resetEffect_->setPosition(tower->getContentSize().width / 2, tower->getContentSize().height / 2);
        resetEffect_->setVisible(false);
        // The event fired inside the animation triggers the refresh, so the floor changes while
        // the effect still covers the table; the complete listener afterwards just hides the
        // effect.
        resetEffect_->setEventListener([this](engine::TrackEntry* entry, const engine::SkeletonEvent& event) {
            spineEventListener(entry, event);
        });
        resetEffect_->setCompleteListener([this](engine::TrackEntry*) { resetEffect_->setVisible(false); });
        tower->addChild(resetEffect_, 10);
    }
    return true;
}

// Registration is paired with onExit, so handlers run only while the screen is on stage and no
// observer entry outlives it there.
void QMTowerMenu::onEnter() {
    Scene::onEnter();
    ObserverCenter* c = ObserverCenter::getInstance();
    c->addServerObserver(this, &QMTowerMenu::onReqStartTower, pb::OnReqStartTower, 0);
    c->addServerObserver(this, &QMTowerMenu::onReqResetTower, pb::OnReqResetTower, 0);
    c->addObserver(this, &QMTowerMenu::onLocalPowerChanged, EVENT_LOCAL_POWER_CHANGED);
}

void QMTowerMenu::onExit() {
    ObserverCenter* c = ObserverCenter::getInstance();
    c->removeServerObserver(this, pb::OnReqStartTower);
    c->removeServerObserver(this, pb::OnReqResetTower);
    c->removeObserver(this, EVENT_LOCAL_POWER_CHANGED);
    Scene::onExit();
}

int QMTowerMenu::floors() const { return static_cast<int>(QMDataManager::getInstance()->m_TowerLayerInfo->size()); }

// Gives the table's vertical offset, where 0 shows the bottom and more negative values show higher
// floors. With a view of 647 and 10 floors the content is 2660 high: floor 1 gives 0, floor 10
// gives 647 - 2660 = -2013, and floor 5 gives 323.5 - 4.5 * 266 = -873.5, which places the middle
// of that floor in the middle of the view. Floor 1 is tested first, so a tower with one floor or
// none also gives 0.
float QMTowerMenu::offsetFor(int floor, int count, float viewHeight, float contentHeight) {
    if (floor <= 1) return 0.0f;
    if (floor >= count) return viewHeight - contentHeight;
    return viewHeight * 0.5f - (static_cast<float>(floor) - 0.5f) * kFloorHeight;
}

// A floor without a record counts as 0, and a slot whose hero cannot be resolved adds nothing, so
// the sum covers just the defenders found in both hero tables.
int QMTowerMenu::floorPower(int floor) {
    QMDataManager* data = QMDataManager::getInstance();
    const TowerLayer_Info* layer = data->m_TowerLayerInfo->getInfo(floor);
    if (!layer) return 0;
    int total = 0;
    for (int id : layer->battleArray) {
        // An id of 0 or less marks an empty slot and is not looked up.
        const TowerHero_Info* t = id > 0 ? data->m_TowerHeroInfo->getInfo(id) : nullptr;
        const Hero_Info* h = t ? data->m_HeroInfo->getInfoById(t->heroId) : nullptr;
        if (!h) continue;
        const int lv = t->level;
        const int star = t->star;
        // Each stat is first computed from the hero's base value, level and star, then raised by
        // the tower entry's own flat addition. The hit points, for example, are
        // calHeroHitPoint(lv, star, h->hp) + t->hp.
        total += QMUpgradeFunc::calHeroPower(QMUpgradeFunc::calHeroHitPoint(lv, star, h->hp) + t->hp,
                                             QMUpgradeFunc::calHeroAttackValue(lv, star, h->atkValue, h->rare) + t->atk,
                                             QMUpgradeFunc::calHeroArmor(lv, star, h->magicArmor) + t->pD,
                                             QMUpgradeFunc::calHeroArmor(lv, star, h->physicsArmor) + t->mD,
                                             QMUpgradeFunc::calHeroDoodgeRate(lv, star, h->dodge) + t->dodge,
                                             QMUpgradeFunc::calHeroCritRate(lv, star, h->critRate) + t->crit,
                                             QMUpgradeFunc::calHeroCritDamage(lv, star, h->critValue) + t->critValue);
    }
    return total;
}

// Recovery happens on whole multiples of the period, not one period after refreshTime. With a
// setting of 30 minutes the period is 1800 seconds; a refreshTime of 4000 gives 4000 / 1800 = 2,
// so the next point is due at 3 * 1800 = 5400. A refreshTime exactly on a multiple, such as 3600,
// also moves on to 5400.
int QMTowerMenu::secondsToRecovery(int refreshTime, int now) {
    const int64_t period = static_cast<int64_t>(configInt("Restore_Tower_Power")) * 60;
    // This test also keeps the division below from dividing by zero.
    if (period <= 0) return -1;
    const int64_t next = (refreshTime / period + 1) * period;
    return QMServerTime::countdown(now, next, period);
}

// Rebuilds the row from nothing, so it can be called after any change of the count. Without a
// power record the row stays empty.
void QMTowerMenu::showPower() {
    power_->removeAllChildrenWithCleanup(true);
    const pb::PBPower* power = PlayerNetData::getInstance()->getPower(POWER_TOWER);
    const int count = power ? power->count() : 0;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* point = engine::Sprite::createWithSpriteFrameName("icon_tower_power_1.png");
        // A missing sprite frame falls back to a plain sprite, so the scale and position calls
        // still have an object.
        if (!point) point = engine::Sprite::create();
        point->setScale(0.75f);
        point->setPosition(35.0f * static_cast<float>(i) - 1.0f, 2.0f);
        power_->addChild(point);
    }
}

// Writes the text and may hide it, but never makes it visible; the callers decide that. A missing
// power record counts as a refresh time of 0.
void QMTowerMenu::showRecovery(const char* suffix) {
    const pb::PBPower* power = PlayerNetData::getInstance()->getPower(POWER_TOWER);
    const int left = secondsToRecovery(power ? power->refreshtime() : 0, PlayerNetDataHelper::nowTime());
    if (left < 0) {
        // Without a recovery period there is no countdown to show.
        recover_->setVisible(false);
        return;
    }
    // The opening bracket is added here and the closing one belongs to the suffix, so a suffix
    // must end with it.
    recover_->setString(std::string("（") + VornTools::timestampToString(left, 2) + suffix);
}

// The countdown and the reset button exclude each other: while the interval since the last reset
// is running the time is shown and the button disabled, afterwards the reverse. With a last reset
// at 1000 and an interval of 600, the countdown aims at 1600.
void QMTowerMenu::showResetCooldown() {
    const int now = PlayerNetDataHelper::nowTime();
    const int64_t last = PlayerNetData::getInstance()->getTimeRecord(TIME_TOWER_RESET);
    const int interval = configInt("Tower_Reset_Interval");
    const bool cooling = QMServerTime::secondsBetween(last, now) < interval;
    resetTime_->setVisible(cooling);
    reset_->setEnabled(!cooling);
    if (cooling) {
        time_->setString(VornTools::timestampToString(QMServerTime::countdown(now, last + interval, interval), 1));
    }
}

// Redraws everything that depends on the floor and can be called repeatedly: each holder is
// emptied before it is filled. In this file a table reload comes before each refresh, so the
// offset is computed from the current content height.
void QMTowerMenu::refreshInfo() {
    const int count = floors();
    const int floor = std::min(currentFloor(), count);
    // With 50 floors a record of 51 shows floor 50 and a record of 0 shows floor 1, so the lookups
    // below get a number of at least 1.
    shownFloor_ = std::max(floor, 1);
    table_->setContentOffset(
        engine::Vec2(0,
                     offsetFor(shownFloor_, count, table_->getContentSize().height, table_->getContainerSize().height)),
        false);
    layer_->setString("第" + std::to_string(shownFloor_) + "层");

    // Every holder starts empty, so a shorter defence never leaves an earlier floor's cards behind.
    for (engine::Node* holder : heroes_) holder->removeAllChildrenWithCleanup(true);
    QMDataManager* data = QMDataManager::getInstance();
    const TowerLayer_Info* layer = data->m_TowerLayerInfo->getInfo(shownFloor_);
    if (layer) {
        // Both limits matter: a defence may be shorter than the six holders, and entries beyond
        // the sixth have no holder.
        for (size_t i = 0; i < layer->battleArray.size() && i < heroes_.size(); ++i) {
            QMHeroCardNode* card = QMHeroCardNode::create(nullptr);
            if (!card) continue;
            // The card is attached before its slot is examined, so an empty slot still shows a
            // card, just one without hero data.
            heroes_[i]->addChild(card);
            const TowerHero_Info* t =
                layer->battleArray[i] > 0 ? data->m_TowerHeroInfo->getInfo(layer->battleArray[i]) : nullptr;
            if (!t) continue;
            pb::PBHero hero;
            hero.set_heroid(t->heroId);
            hero.set_level(t->level);
            hero.set_star(t->star);
            card->setInfo(&hero);
        }
    }
    ce_->setString(std::to_string(floorPower(shownFloor_)));

    reward_->removeAllChildrenWithCleanup(true);
    if (layer) {
        for (size_t i = 0; i < layer->rewards.size(); ++i) {
            QMAwardIconSimpleNode* icon = QMAwardIconSimpleNode::create(layer->rewards[i]);
            if (!icon) continue;
            icon->setScale(0.7f);
            // Icons stand at x 0, 70, 140 and so on by reward index; one that cannot be created
            // leaves its place empty.
            icon->setPosition(70.0f * static_cast<float>(i), 0.0f);
            reward_->addChild(icon);
        }
    }
    showPower();

    const pb::PBPower* power = PlayerNetData::getInstance()->getPower(POWER_TOWER);
    // At full power, or without a power record, there is nothing to wait for and the text stays
    // hidden.
    const bool recovering = power && power->count() < power->max();
    recover_->setVisible(recovering);
    if (recovering) showRecovery("后回复一次）");
    showResetCooldown();
    // refreshInfo runs again after a reset, so the old timer is removed first and a single one
    // remains under this key.
    unschedule(kTimerKey);
    schedule([this](float dt) { updateTime(dt); }, 0.1f, kTimerKey);

    // Compares the unclamped record: with 50 floors, 51 means the last one was beaten. The reset
    // is sent when the box is confirmed, and its callback captures nothing, so it does not depend
    // on this screen.
    if (currentFloor() > count) {
        QMCommonDialog* cleared = QMCommonDialog::create(2);
        if (cleared) {
            cleared->setContent(kClearedText);
            cleared->setOkCallBack([] { sendReset(1, 1); });
            addChild(cleared, 100);
        }
    }
}

// The elapsed time is ignored because both countdowns are recomputed from the current server-side
// time, so a late tick causes no drift.
void QMTowerMenu::updateTime(float) {
    // Remembered so that a text hidden by refreshInfo stays hidden, while showRecovery can still
    // hide a visible one.
    const bool shown = recover_->isVisible();
    showRecovery("后回复）");
    recover_->setVisible(shown && recover_->isVisible());
    showResetCooldown();
}

// Redraws just the power points; the visibility of the recovery text is settled in refreshInfo.
void QMTowerMenu::onLocalPowerChanged(int, void*) { showPower(); }

int QMTowerMenu::numberOfCellsInTableView(engine::ui::TableView*) { return floors(); }

// The height must stay the constant that offsetFor uses, or the current floor would no longer be
// centred.
engine::Size QMTowerMenu::cellSizeForTable(engine::ui::TableView*) { return engine::Size(700, kFloorHeight); }

// Table indices start at 0 and floors at 1, hence idx + 1. If the tile cannot be created the cell
// is returned empty, so the floors above keep their positions.
engine::ui::TableViewCell* QMTowerMenu::tableCellAtIndex(engine::ui::TableView*, int idx) {
    auto* cell = engine::ui::TableViewCell::create();
    if (QMTowerLayerNode* tile = QMTowerLayerNode::create()) {
        tile->setLayer(idx + 1);
        cell->addChild(tile);
    }
    return cell;
}

void QMTowerMenu::onClickBtnReturn(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

// Sends the recorded floor rather than shownFloor_. The screen changes only when onReqStartTower
// gets a successful reply.
void QMTowerMenu::onClickBtnBattle(engine::Ref*) {
    auto body = std::make_unique<pb::ReqStartTowerData>();
    body->set_layer(currentFloor());
    HttpTool::getInstance()->send(pb::ReqStartTower, std::move(body), true);
}

void QMTowerMenu::onClickBtnReset(engine::Ref*) {
    QMTowerResetDialog* dialog = QMTowerResetDialog::create();
    if (!dialog) return;
    // The dialog joins the scene before it is opened. It sends the reset itself, and this screen
    // hears of it through the same server reply.
    addChild(dialog, 100);
    dialog->open();
}

// Copies the defenders out of the reply, because the battle receives raw pointers and the reply is
// only borrowed for this call. A failed reply leaves the previous team and the screen untouched.
void QMTowerMenu::onReqStartTower(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqStartTowerData>();
    if (response.rstCode != 0 || !reply) return;
    // This destroys the heroes of the previous start, so pointers handed out for that battle end
    // here.
    floorTeam_.clear();
    std::map<int, pb::PBHeroValue*> team;
    for (const auto& [slot, value] : reply->battlearray()) {
        if (value.heroid() == 0) continue;
        auto copy = std::make_unique<pb::PBHeroValue>(value);
        // The raw pointer is taken before the ownership moves. Moving the unique_ptr leaves the
        // object where it is, so the pointer stays valid for as long as floorTeam_ keeps the
        // entry.
        team[slot] = copy.get();
        floorTeam_[slot] = std::move(copy);
    }
    QMUIManager::getInstance()->EnterTowerBattle(reply->layer(), team);
}

void QMTowerMenu::onReqResetTower(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqResetTowerData>();
    if (response.rstCode != 0 || !reply) return;
    pb::PBEventRecord record;
    record.set_type(EVENT_TOWER_LAYER);
    record.set_count(reply->curlayer());
    // Stored before any refresh, since currentFloor reads this record and would otherwise still
    // return the old floor.
    PlayerNetData::getInstance()->m_EventRecords[EVENT_TOWER_LAYER] = record;
    if (resetEffect_) {
        resetEffect_->setVisible(true);
        // With the effect the refresh is left to spineEventListener; the other branch does the
        // same two steps immediately.
        resetEffect_->setAnimation(0, "reset", false);
    } else {
        table_->reloadData();
        refreshInfo();
    }
}

// Runs for any event of the animation without looking at its name. The reload precedes
// refreshInfo, which then sets the scroll position.
void QMTowerMenu::spineEventListener(engine::TrackEntry*, const engine::SkeletonEvent&) {
    table_->reloadData();
    refreshInfo();
}
