/*
 * Runs the summon screen from the tap on a button to the reveal of the results. A tap checks the
 * price or the free summon and sends a request; the reply goes through afterSummonReply(), which
 * fills the result dialog, blocks all touches and plays the chest opening. revealResults() then
 * lifts the block and opens the dialog, called by the chest's event, the end of its animation or
 * directly when nothing can play. repeat_ carries from the request to its reply whether the dialog
 * is already up, and lastKind_ tells the "again" button what to repeat. Replies are heard only
 * between onEnter() and onExit().
 */
#include "Classes/Screens/Gacha/QMGashaponScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/QMServerTime.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Screens/Gacha/GashponResult.h"
#include "Classes/Screens/Gacha/QMGashponProbabilityDialog.h"
#include "Classes/Screens/Gacha/QMGashponSuccessDialog.h"
#include "Classes/Screens/TopUp/QMQuickChargeDialog.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextAtlas.h"
#include "message.pb.h"

#include <vector>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kCountdownKey = "countDown";

int configInt(const char* key) { return QMDataManager::getInstance()->m_GameConfig->getInt32(key); }

int64_t diamonds() { return PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND); }

// With a maximum of 10 and 3 used, 7 are left; without a record the answer is 0.
int summonsLeft(DailyLimitType type) {
    const pb::PBDailyLimit* limit = PlayerNetData::getInstance()->getDailyLimit(type);
    return limit ? limit->max() - limit->times() : 0;
}

// Keeps the hero flag next to the reward, because a fragment alone does not tell whether it stands
// for a hero.
GashponResult resultOf(const pb::PBGashResult& r) {
    return GashponResult{Reward{r.maintype(), r.subtype(), r.count()}, r.isherotran()};
}

} // namespace

engine::Scene* QMGashaponScene::createScene() { return create(); }

QMGashaponScene* QMGashaponScene::create() { return engine::makeAutoreleased<QMGashaponScene>(); }

bool QMGashaponScene::init() {
    if (!Scene::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* top = nodes.find("PanelTop");
    engine::Node* coins = nodes.find("NodeCoinLabel", top);
    engine::Node* gems = nodes.find("NodeGemLabel", top);
    return_ = nodes.find<engine::ui::Button>("ReturnBt", top);
    single_ = nodes.find<engine::ui::Button>("YiCiBt");
    ten_ = nodes.find<engine::ui::Button>("ShiCiBt");
    auto* rates = nodes.find<engine::ui::Button>("GaiLvBt");
    box_ = nodes.find("BoxNode");
    // The buttons must exist before the lookups below, which search inside them.
    if (!nodes.complete()) return false;
    // Both buttons hold nodes of the same names, so each lookup is limited to its own parent.
    singleLimit_ = nodes.find("LimitNode", single_);
    singleLimitText_ = nodes.find<engine::ui::TextAtlas>("lbl_limit", singleLimit_);
    tenLimitText_ = nodes.find<engine::ui::TextAtlas>("lbl_limit", nodes.find("LimitNode", ten_));
    freeNode_ = nodes.find("FreeNode", single_);
    singlePay_ = nodes.find("PayNode", single_);
    countdown_ = nodes.find<engine::ui::TextAtlas>("Time", singlePay_);
    singleCost_ = nodes.find<engine::ui::TextAtlas>("Num", singlePay_);
    tenCost_ = nodes.find<engine::ui::TextAtlas>("Num", nodes.find("PayNode", ten_));
    if (!nodes.complete()) return false;

    QMTopLabelNode::addTo(coins, TopLabelNodeType_Coin, [this](engine::Ref* sender) { onClickAddGoldBt(sender); });
    QMTopLabelNode::addTo(gems, TopLabelNodeType_Gem, [this](engine::Ref* sender) { onClickAddDiamondBt(sender); });
    return_->addClickEventListener([this](engine::Ref* sender) { onClickReturn(sender); });
    single_->addClickEventListener([this](engine::Ref* sender) { onClickYiCiGashponBt(sender); });
    ten_->addClickEventListener([this](engine::Ref* sender) { onClickShiCiGashponBt(sender); });
    rates->addClickEventListener([this](engine::Ref* sender) { onClickGaiLvBt(sender); });
    // Taken before any slide; slideButtons() works from these positions, so repeated slides do not
    // drift.
    singleHome_ = single_->getPosition();
    tenHome_ = ten_->getPosition();

    chest_ = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    // The chest is optional: without it the screen still works and results show at once.
    if (chest_) {
        box_->addChild(chest_);
        chest_->setEventListener(
            [this](engine::TrackEntry* entry, const engine::SkeletonEvent& event) { onBoxOpenComplete(entry, event); });
        chest_->setAnimation(0, "baoxiang", true);
    }
    // The same two keys are checked against the player's diamonds on a tap, so the price shown is
    // the price tested.
    singleCost_->setString(std::to_string(configInt("Gashpon_Gem_X1")));
    tenCost_->setString(std::to_string(configInt("Gashpon_Gem_X10")));

    // The result dialog gets this scene as its owner. Both dialogs are made once and reused, and
    // the scene fails to open without them.
    result_ = QMGashponSuccessDialog::create(this);
    probability_ = QMGashponProbabilityDialog::create();
    if (!result_ || !probability_) return false;
    addChild(result_, 10);
    addChild(probability_, 10);
    // Needs all the nodes found above, and sets singleMode_ before the first tap can read it.
    RefreshGashponUi();
    return true;
}

void QMGashaponScene::onEnter() {
    Scene::onEnter();
    ObserverCenter* center = ObserverCenter::getInstance();
    center->addServerObserver(this, &QMGashaponScene::onReqOneGash, pb::OnReqOneGash, 0);
    center->addServerObserver(this, &QMGashaponScene::onReqTenGash, pb::OnReqTenGash, 0);
}

// Takes off exactly the two observers that onEnter() added.
void QMGashaponScene::onExit() {
    ObserverCenter* center = ObserverCenter::getInstance();
    center->removeServerObserver(this, pb::OnReqOneGash);
    center->removeServerObserver(this, pb::OnReqTenGash);
    Scene::onExit();
}

// The next free summon is due one refresh interval after the last. With the last at 1000, an
// interval of 600 and the time now 1300, 300 seconds are left. countDown() relies on a negative
// result once that moment has passed.
int QMGashaponScene::secondsToFreeSummon() {
    const int64_t last = PlayerNetData::getInstance()->getTimeRecord(TIME_FREE_GASH);
    return QMServerTime::secondsBetween(PlayerNetDataHelper::nowTime(), last + configInt("DailyOneGashRefreshTime"));
}

// The refresh interval is the bound given to the clamp, since no wait should show as longer than
// that.
std::string QMGashaponScene::freeSummonCountdown(int secondsLeft) {
    return VornTools::timestampToString(QMServerTime::clampCountdown(secondsLeft, configInt("DailyOneGashRefreshTime")),
                                        1);
}

// Mode 1 is a free single summon, mode 2 a paid one. The free label and the price with its
// countdown exclude each other, and the timer runs only in mode 2. Safe to call repeatedly:
// counting_ keeps the timer from being scheduled again.
void QMGashaponScene::RefreshGashponUi() {
    singleMode_ = PlayerNetDataHelper::getInstance()->hasFreeGashpon() ? 1 : 2;
    if (singleMode_ == 1) {
        freeNode_->setVisible(true);
        singleLimit_->setVisible(false);
        singlePay_->setVisible(false);
        unschedule(kCountdownKey);
        counting_ = false;
    } else {
        freeNode_->setVisible(false);
        singleLimit_->setVisible(true);
        singlePay_->setVisible(true);
        // Written at once, so the text is right before the first tick.
        countdown_->setString(freeSummonCountdown(secondsToFreeSummon()));
        if (!counting_) {
            schedule([this](float dt) { countDown(dt); }, 1.0f, kCountdownKey);
            counting_ = true;
        }
    }
    // Set in both modes, although the single counter is hidden while the summon is free.
    singleLimitText_->setString(std::to_string(summonsLeft(DAILY_ONE_GASH)));
    tenLimitText_->setString(std::to_string(summonsLeft(DAILY_TEN_GASH)));
}

// Zero is still shown; the first negative value asks again whether a free summon is due. With 1, 0
// and -1 left, the third tick refreshes. If none is granted yet, the timer goes on and the next
// tick asks again.
void QMGashaponScene::countDown(float) {
    const int left = secondsToFreeSummon();
    if (left >= 0) {
        countdown_->setString(freeSummonCountdown(left));
    } else {
        RefreshGashponUi();
    }
}

// Sits at 100, above the result and probability dialogs at 10, so it can open on top of the
// results.
void QMGashaponScene::openQuickCharge() {
    QMQuickChargeDialog* quick = QMQuickChargeDialog::create();
    if (!quick) return;
    addChild(quick, 100);
    quick->open();
}

// repeat_ is set before sending because the reply handler reads it to choose between closing the
// dialog and sliding the buttons.
void QMGashaponScene::summon(bool ten, bool repeat) {
    repeat_ = repeat;
    HttpTool::getInstance()->send(ten ? pb::ReqTenGash : pb::ReqOneGash, nullptr, true);
}

void QMGashaponScene::onClickYiCiGashponBt(engine::Ref*) {
    // A free summon goes through whatever the diamond balance is.
    if (diamonds() >= configInt("Gashpon_Gem_X1") || singleMode_ == 1) {
        summon(false, false);
    } else {
        openQuickCharge();
    }
}

// Ten summons have no free mode, so only the balance decides.
void QMGashaponScene::onClickShiCiGashponBt(engine::Ref*) {
    if (diamonds() >= configInt("Gashpon_Gem_X10")) {
        summon(true, false);
    } else {
        openQuickCharge();
    }
}

// Repeats the kind of the last successful summon, where 2 means ten. The result dialog stays open
// until the reply arrives, so a failed request leaves the old results in view.
void QMGashaponScene::onClickAgainDialogBt(engine::Ref*) {
    const bool ten = lastKind_ == 2;
    if (diamonds() >= configInt(ten ? "Gashpon_Gem_X10" : "Gashpon_Gem_X1")) {
        summon(ten, true);
    } else {
        openQuickCharge();
    }
}

void QMGashaponScene::onClickGaiLvBt(engine::Ref*) { probability_->open(); }

void QMGashaponScene::onClickReturn(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

void QMGashaponScene::onClickAddGoldBt(engine::Ref*) { QMSharedInterface::getInstance()->addBuyCoinDialog(); }

void QMGashaponScene::onClickAddDiamondBt(engine::Ref*) { QMUIManager::getInstance()->EnterCharge(); }

// Targets are counted from the home positions: kSlide below them for down, the homes themselves
// for up. Running moves are stopped first, or two of them would pull the same button.
void QMGashaponScene::slideButtons(bool down) {
    const engine::Vec2 drop(0, down ? -kSlide : 0.0f);
    single_->stopAllActions();
    ten_->stopAllActions();
    single_->runAction(engine::MoveTo::create(kSlideTime, singleHome_ + drop));
    ten_->runAction(engine::MoveTo::create(kSlideTime, tenHome_ + drop));
}

// Common path of both summons once a reply has succeeded. The results are handed over before the
// chest starts, so that they are ready whenever the reveal comes.
void QMGashaponScene::afterSummonReply(int kind, const char* chestAnimation, std::vector<GashponResult>& results) {
    // On a repeat the buttons are already down, and the open dialog must go to show the chest
    // again.
    if (repeat_) {
        result_->close();
    } else {
        slideButtons(true);
    }
    RefreshGashponUi();
    result_->SetInfo(results);
    // Stays in force until revealResults(), so each path from here has to end there.
    VornTools::blockAllTouch();
    lastKind_ = kind;
    engine::TrackEntry* opening = chest_ ? chest_->setAnimation(0, chestAnimation, false) : nullptr;
    // Must be set before any reveal, which returns at once without it and would leave the touches
    // blocked.
    revealPending_ = true;
    int sound = kSummonSound;
    // The pointer is to a local variable, so observers may read it only during this call.
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    repeat_ = false;
    if (!opening) {
        engine::logError("gacha: no chest to play \"%s\"; the results show at once", chestAnimation);
        revealResults();
        return;
    }
    // The chest's event normally reveals the results; an opening that
    // completes without it (an animation the chest lacks, or one without the
    // event) must not leave every touch blocked.
    chest_->setTrackCompleteListener(opening, [this](engine::TrackEntry*) { revealResults(); });
}

// The chest's event and the end of its animation can both call this. The first one clears the flag
// and the second does nothing, so each block is lifted once and the dialog opens once.
void QMGashaponScene::revealResults() {
    if (!revealPending_) return;
    revealPending_ = false;
    VornTools::unblockAllTouch();
    result_->open();
}

void QMGashaponScene::onReqOneGash(const QMHttpResponse& response) {
    // This code leads to the quick charge dialog; any other failure leaves the screen as it was.
    if (response.rstCode == 1007) {
        openQuickCharge();
        return;
    }
    const auto* reply = response.body<pb::OnReqOneGashData>();
    if (response.rstCode != 0 || !reply) return;
    // A single reward is wrapped in a list so that both kinds share one path.
    std::vector<GashponResult> results{resultOf(reply->reward())};
    afterSummonReply(1, "baoxiangkai", results);
}

void QMGashaponScene::onReqTenGash(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqTenGashData>();
    if (response.rstCode != 0 || !reply) return;
    std::vector<GashponResult> results;
    // Keeps the order in which the reply lists the rewards.
    for (const auto& r : reply->rewards()) results.push_back(resultOf(r));
    // Kind 2 is what makes the "again" button ask for ten.
    afterSummonReply(2, "shilianchou1", results);
}

// The two names mark the moment to show the results; other events of the animation, including
// those of the idle loop, are ignored.
void QMGashaponScene::onBoxOpenComplete(engine::TrackEntry*, const engine::SkeletonEvent& event) {
    if (event.name() != "e_open" && event.name() != "e_shilian") return;
    revealResults();
}

// Brings the screen back to its state before the summon: dialog closed, buttons at home and the
// chest in its idle loop. A repeat skips this and goes straight to the next opening.
void QMGashaponScene::onClickSureDialogBt(engine::Ref*) {
    result_->close();
    slideButtons(false);
    if (chest_) chest_->setAnimation(0, "baoxiang", true);
}
