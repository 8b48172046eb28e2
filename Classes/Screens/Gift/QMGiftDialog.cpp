/*
 * Shows one of three gift pages and swaps it for a result page when rewards come in. setInfo picks
 * the page and, for the two timed packs, starts a one-second timer that refreshes the text and
 * closes the dialog near the deadline. The buttons only start a payment, send a request or close;
 * outcomes arrive through two observers that are registered while the dialog is entered, and these
 * call showResult. type_ counts from 1 but the page arrays from 0, so indexes shift by one.
 */
#include "Classes/Screens/Gift/QMGiftDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Data/Reward.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/QMServerTime.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kTimerKey = "giftTime";
// In page order, so type 1 is at index 0; kTimeOutKeys follows the same order for the two timed
// pages.
constexpr const char* kPageNames[3] = {"XinShouGift", "JinJieGift", "ShouChongGift"};
constexpr const char* kTimeOutKeys[2] = {"XinShouGiftTimeOut", "JinJieGiftTimeOut"};

bool firstTopUpClaimable() { return PlayerNetData::getInstance()->getGameRecord(GAME_FIRST_CHARGE_PAID) != 0; }

// A button that is not found gets no handler here; the complete() at the end of init decides
// whether the dialog fails.
void bind(LayoutNodes& nodes, engine::Node* under, const char* name, std::function<void()> handler) {
    if (auto* button = nodes.find<engine::ui::Button>(name, under)) {
        button->addClickEventListener([handler = std::move(handler)](engine::Ref*) { handler(); });
    }
}

} // namespace

QMGiftDialog* QMGiftDialog::create() { return engine::makeAutoreleased<QMGiftDialog>(); }

bool QMGiftDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    for (int i = 0; i < 3; ++i) {
        pages_[i] = nodes.find(kPageNames[i]);
        if (pages_[i]) heroNodes_[i] = nodes.find("HeroNode", pages_[i]);
    }
    result_ = nodes.find("ResultNode");
    for (size_t i = 0; i < kHolders && result_; ++i) holders_[i] = nodes.find("N" + std::to_string(i + 1), result_);
    // Checked before the pages serve as parents for more lookups. The texts and buttons found
    // after this are covered by the second check, in the return.
    if (!nodes.complete()) return false;
    timeTexts_[0] = nodes.find<engine::ui::Text>("TimeText", pages_[0]);
    timeTexts_[1] = nodes.find<engine::ui::Text>("TimeText", pages_[1]);
    claim_ = nodes.find<engine::ui::Button>("GetBtn", pages_[2]);

    for (int page = 0; page < 2; ++page) {
        bind(nodes, pages_[page], "CancelBtn", [this] { onBtnCancelClick(nullptr); });
        bind(nodes, pages_[page], "BuyBtn", [this] { onBtnBuyClick(nullptr); });
    }
    bind(nodes, result_, "SureBtn", [this] { onBtnSureClick(nullptr); });
    bind(nodes, pages_[2], "CancelBtn", [this] { onBtnCancelClick(nullptr); });
    // Each top-up has two buttons in the layout, here "Btn1" and "Btn11", which share one handler.
    bind(nodes, pages_[2], "Btn1", [this] { onBtnFirstChargeClick(nullptr); });
    bind(nodes, pages_[2], "Btn11", [this] { onBtnFirstChargeClick(nullptr); });
    bind(nodes, pages_[2], "Btn2", [this] { onBtnSecondChargeClick(nullptr); });
    bind(nodes, pages_[2], "Btn22", [this] { onBtnSecondChargeClick(nullptr); });
    bind(nodes, pages_[2], "Btn3", [this] { onBtnThirdChargeClick(nullptr); });
    bind(nodes, pages_[2], "Btn33", [this] { onBtnThirdChargeClick(nullptr); });
    if (claim_) claim_->addClickEventListener([this](engine::Ref* sender) { onBtnGetShouChongClick(sender); });
    return nodes.complete();
}

// Every registration here needs its removal in onStaticExit, or the centre would keep calling a
// dialog that has left the stage.
void QMGiftDialog::onStaticEnter() {
    ObserverCenter* center = ObserverCenter::getInstance();
    center->addObserver(this, &QMGiftDialog::onPayGiftResultEvent, EVENT_PAY_RESULT);
    center->addServerObserver(this, &QMGiftDialog::onReqGetShouchongRewards, pb::OnReqGetShouchongRewards, 0);
}

void QMGiftDialog::onStaticExit() {
    ObserverCenter* center = ObserverCenter::getInstance();
    center->removeObserver(this, EVENT_PAY_RESULT);
    center->removeServerObserver(this, pb::OnReqGetShouchongRewards);
}

// With creation at 1000, a window of 3600 and the time now 4000, 600 seconds are left. Without
// base info the creation time counts as 0, so the window is measured from time zero.
int QMGiftDialog::timeLeft(int type) {
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    const int64_t created = info ? info->inittime() : 0;
    return QMServerTime::secondsBetween(PlayerNetDataHelper::nowTime(), created + timeOut(type));
}

// Any type but 1 reads the second key, so the result means something for types 1 and 2 only.
int QMGiftDialog::timeOut(int type) {
    return QMDataManager::getInstance()->m_GameConfig->getInt32(kTimeOutKeys[type == 1 ? 0 : 1]);
}

void QMGiftDialog::showOnly(int page) {
    for (int i = 0; i < 3; ++i) pages_[i]->setVisible(i + 1 == page);
}

void QMGiftDialog::showTimeLeft() {
    engine::ui::Text* text = timeTexts_[type_ == 1 ? 0 : 1];
    if (!text) return;
    // The raw difference can go below zero or, with clocks that disagree, above the whole window;
    // the clamp keeps such values off the screen.
    text->setString(VornTools::timestampToString(QMServerTime::clampCountdown(timeLeft(type_), timeOut(type_)), 1));
}

void QMGiftDialog::setInfo(int type) {
    type_ = type;
    // The dialog is reused, so icons and the hero figure of an earlier showing are removed first;
    // otherwise they would pile up. A type outside 1 to 3 touches no hero node and leaves the
    // pages as they were.
    result_->setVisible(false);
    for (engine::Node* holder : holders_) holder->removeAllChildrenWithCleanup(true);
    if (type >= 1 && type <= 3) heroNodes_[type - 1]->removeAllChildrenWithCleanup(true);

    if (type == 1 || type == 2) {
        showOnly(type);
        // Shown at once because the timer's first tick comes a second later; the old timer goes
        // first so that a single one runs.
        showTimeLeft();
        unschedule(kTimerKey);
        schedule([this](float dt) { giftTime(dt); }, 1.0f, kTimerKey);
    } else if (type == 3) {
        showOnly(3);
        // The first-top-up page has no deadline: a countdown of a gift page opened before must not close it.
        unschedule(kTimerKey);
        const Hero_Info* hero = QMDataManager::getInstance()->m_HeroInfo->getInfoById(kPageHero);
        // An unknown hero or a skeleton that cannot be made leaves the page without its figure,
        // and the rest still works.
        if (auto* skeleton = hero ? SkeletonManager::getInstance()->createRoleAnimation(hero->roleAniId) : nullptr) {
            // The negative x scale mirrors the figure as well as doubling it.
            skeleton->setScaleX(-2.0f);
            skeleton->setScaleY(2.0f);
            skeleton->setAnimation(0, "idle", true);
            heroNodes_[2]->addChild(skeleton);
        }
        // Set both ways here, since the button may still be enabled or disabled from an earlier
        // showing.
        if (claim_) claim_->setEnabled(firstTopUpClaimable());
    }
}

void QMGiftDialog::giftTime(float) {
    showTimeLeft();
    // Closes with one second left, not at zero: at 2 the page stays, at 1 it goes.
    if (timeLeft(type_) <= 1) {
        unschedule(kTimerKey);
        close();
    }
}

void QMGiftDialog::onBtnCancelClick(engine::Ref*) { close(); }
void QMGiftDialog::onBtnSureClick(engine::Ref*) { close(); }

// Does nothing on page 3, which has its own top-up buttons. The outcome comes later, through
// onPayGiftResultEvent.
void QMGiftDialog::onBtnBuyClick(engine::Ref*) {
    if (type_ == 1) SdkManager::getInstance()->pay(kNewcomerPayCode);
    if (type_ == 2) SdkManager::getInstance()->pay(kAdvancedPayCode);
}

void QMGiftDialog::onBtnFirstChargeClick(engine::Ref*) { SdkManager::getInstance()->pay(kFirstTopUps[0]); }
void QMGiftDialog::onBtnSecondChargeClick(engine::Ref*) { SdkManager::getInstance()->pay(kFirstTopUps[1]); }
void QMGiftDialog::onBtnThirdChargeClick(engine::Ref*) { SdkManager::getInstance()->pay(kFirstTopUps[2]); }

void QMGiftDialog::onBtnGetShouChongClick(engine::Ref*) {
    HttpTool::getInstance()->send(pb::ReqGetShouchongRewards, nullptr, true);
}

void QMGiftDialog::showResult(const std::vector<Reward>& rewards) {
    for (engine::Node* page : pages_) page->setVisible(false);
    result_->setVisible(true);
    for (engine::Node* holder : holders_) holder->removeAllChildrenWithCleanup(true);
    if (rewards.size() > kHolders) {
        engine::logError("gift: %zu rewards, only the first %zu are shown", rewards.size(), kHolders);
    }
    // An icon that cannot be made leaves its holder empty, and later rewards keep their own
    // places. Rewards past the sixth are logged above and dropped.
    for (size_t i = 0; i < rewards.size() && i < kHolders; ++i) {
        if (QMAwardIconNode* icon = QMAwardIconNode::create(rewards[i])) holders_[i]->addChild(icon);
    }
}

void QMGiftDialog::onPayGiftResultEvent(int eventId, void* payload) {
    if (eventId != EVENT_PAY_RESULT || !payload) return;
    const int payCodeId = *static_cast<int*>(payload);
    if (payCodeId == kNewcomerPayCode || payCodeId == kAdvancedPayCode) {
        // The rewards are looked up locally: pay code, then its itemSubType as gift id, then the
        // gift's list. If either entry is absent, the result page opens empty.
        const PayCodeConfig* pay = QMDataManager::getInstance()->m_PayCodeInfo->getInfoById(payCodeId);
        const Gift_Info* gift = pay ? QMDataManager::getInstance()->m_GiftInfo->getInfoById(pay->itemSubType) : nullptr;
        showResult(gift ? gift->rewards : std::vector<Reward>{});
    }
    // Runs for every pay result, so a top-up made on page 3 unlocks the claim without reopening
    // the dialog. It only enables, and leaves the button alone otherwise.
    if (claim_ && firstTopUpClaimable()) claim_->setEnabled(true);
}

void QMGiftDialog::onReqGetShouchongRewards(const QMHttpResponse& response) {
    // A refused claim leaves the page as it is, while an accepted one without a body shows an
    // empty result page.
    if (response.rstCode != 0) return;
    std::vector<Reward> rewards;
    if (const auto* reply = response.body<pb::OnReqGetShouchongRewardsData>()) {
        for (const auto& r : reply->rewards()) rewards.push_back(Reward{r.maintype(), r.subtype(), r.count()});
    }
    showResult(rewards);
}
