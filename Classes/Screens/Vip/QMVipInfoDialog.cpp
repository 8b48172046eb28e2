/*
 * Drives two separate panels: a gift panel worked out from the claimed-gift record and the
 * player's VIP level, and a benefits page chosen by level_. A successful init binds the layout and
 * its buttons; setInfo(1) must follow it to fill both panels and the embedded vipNode_. The arrows
 * rebuild only the benefits page, through switchLevel. A claim is sent at the click, but the gift
 * panel is redrawn only when a successful reply comes back.
 */
#include "Classes/Screens/Vip/QMVipInfoDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Vip/QMVipInfoNode.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

#include <cstdio>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// The pattern must take exactly one int. snprintf cuts text beyond 63 bytes instead of overrunning
// the buffer.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

int claimedGiftLevel() { return PlayerNetData::getInstance()->getGameRecord(GAME_VIP_GIFT_LEVEL); }

// Missing base info counts as VIP 0, so callers need no null check.
int playerVipLevel() {
    const auto& info = PlayerNetData::getInstance()->m_BaseInfo;
    return info ? info->viplevel() : 0;
}

// The VIP table must be loaded before any call, as the pointer is dereferenced directly.
const QMVipConfig& vipTable() { return *QMDataManager::getInstance()->m_VipConfig; }

} // namespace

QMVipInfoDialog* QMVipInfoDialog::create() { return engine::makeAutoreleased<QMVipInfoDialog>(); }

bool QMVipInfoDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* window = nodes.find("Window");
    rewardTitle_ = nodes.find<engine::ui::Text>("lbl_reward_title", window);
    benefitTitle_ = nodes.find<engine::ui::Text>("lbl_benefit_title", window);
    auto* left = nodes.find<engine::ui::Button>("btn_left", window);
    auto* right = nodes.find<engine::ui::Button>("btn_right", window);
    rewardButton_ = nodes.find<engine::ui::Button>("btn_reward", window);
    auto* closeButton = nodes.find<engine::ui::Button>("btn_close", window);
    rewardHolder_ = nodes.find("NodeReward", window);
    benefitHolder_ = nodes.find("NodeBenefit", window);
    engine::Node* vipHolder = nodes.find("NodeVip", window);
    // One check covers all the lookups above and must come before the first use of a found node,
    // here the listeners.
    if (!nodes.complete()) return false;

    left->addClickEventListener([this](engine::Ref* sender) { onClickBtnLeft(sender); });
    right->addClickEventListener([this](engine::Ref* sender) { onClickBtnRight(sender); });
    rewardButton_->addClickEventListener([this](engine::Ref* sender) { onClickBtnReward(sender); });
    closeButton->addClickEventListener([this](engine::Ref* sender) { onClickBtnClose(sender); });

    vipNode_ = QMVipInfoNode::create();
    if (!vipNode_) return false;
    vipHolder->addChild(vipNode_);
    return true;
}

void QMVipInfoDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMVipInfoDialog::onReqGetVipGiftReward,
                                                     pb::OnReqGetVipGiftReward, 0);
}

// Must undo onStaticEnter, since the observer was registered with this dialog's own pointer.
void QMVipInfoDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqGetVipGiftReward);
}

// Any type other than 1 is stored but leaves the panels unfilled. The dialog passes itself as
// owner so that the button of vipNode_ can close it.
void QMVipInfoDialog::setInfo(int type) {
    type_ = type;
    if (type != 1) return;
    vipNode_->setInfo(QMVipInfoNode::kModeInDialog, this);
    setVipGift();
    const int level = playerVipLevel();
    // Pages start at 1, so a VIP 0 player opens on page 1, while a VIP 5 player opens on page 5.
    switchLevel(level == 0 ? 1 : level);
}

// Shows the gift after the last claimed one, held at the top level: with a top of 10, 3 claimed
// shows gift 4 and 10 claimed still shows gift 10. It runs again after each successful claim, so
// the old icons are removed before new ones are added.
void QMVipInfoDialog::setVipGift() {
    const int top = vipTable().getMaxLevel();
    const int claimed = claimedGiftLevel();
    const int shown = claimed >= top ? top : claimed + 1;
    rewardTitle_->setString(format("贵族%d礼包：", shown));

    rewardHolder_->removeAllChildrenWithCleanup(true);
    if (const Vip_Info* row = vipTable().getInfoByLevel(shown)) {
        for (size_t i = 0; i < row->giftRewards.size(); ++i) {
            QMAwardIconSimpleNode* icon = QMAwardIconSimpleNode::create(row->giftRewards[i]);
            if (!icon) continue;
            // Icons stand 80 units apart by reward index, so a reward without an icon leaves a gap
            // in the row.
            icon->setPosition(static_cast<float>(i) * 80.0f, 0.0f);
            icon->setScale(0.8f);
            rewardHolder_->addChild(icon);
        }
    }
    // With 3 gifts claimed, a VIP 4 player can claim gift 4; a VIP 3 player sees it with the
    // button off.
    rewardButton_->setEnabled(claimed < playerVipLevel());
}

// Works on level - 1, where a remainder of 0 stands for the top page. With a top of 10, level 1
// gives 0 and so page 10, and level 7 gives 6. Adding top before the second remainder keeps the
// result from going negative for levels below 1.
int QMVipInfoDialog::previousLevel(int level, int top) {
    if (top <= 0) return 1;
    const int page = ((level - 1) % top + top) % top;
    return page == 0 ? top : page;
}

// With a top of 10, level 9 gives remainder 0 and so page 10, and level 10 gives 11 % 10 = 1, back
// to the first page.
int QMVipInfoDialog::nextLevel(int level, int top) {
    if (top <= 0) return 1;
    const int page = (level + 1) % top;
    return page == 0 ? top : page;
}

// Builds a new RichText for each page instead of emptying the old one. benefit_ is null before the
// first page, and it is cleared on removal so that it does not point at the removed node.
void QMVipInfoDialog::switchLevel(int level) {
    if (benefit_) {
        benefit_->removeFromParent();
        benefit_ = nullptr;
    }
    level_ = level;
    benefitTitle_->setString(format("贵族%d特权", level));

    benefit_ = engine::ui::RichText::create();
    benefit_->ignoreContentAdaptWithSize(false);
    benefit_->setContentSize(engine::Size(300, 200));
    benefit_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    benefit_->setPosition(0, 0);
    benefitHolder_->addChild(benefit_);
    const Vip_Info* row = vipTable().getInfoByLevel(level);
    // A level without a table row keeps its title above an empty text.
    if (!row) return;
    int tag = 0;
    for (const RichTextPart& part : row->descParts) {
        if (part.kind == RichTextPart::Text) {
            benefit_->pushBackElement(
                engine::ui::RichElementText::create(tag++, part.color, 255, part.text, "fonts/heiti.ttf", 23));
        } else if (part.kind == RichTextPart::LineBreak) {
            benefit_->pushBackElement(engine::ui::RichElementNewLine::create(tag++));
        }
    }
    // Lays the text out once, after all the parts are in.
    benefit_->formatText();
}

void QMVipInfoDialog::onClickBtnLeft(engine::Ref*) { switchLevel(previousLevel(level_, vipTable().getMaxLevel())); }

void QMVipInfoDialog::onClickBtnRight(engine::Ref*) { switchLevel(nextLevel(level_, vipTable().getMaxLevel())); }

// Asks for the level after the last claimed one and changes nothing locally; the panel waits for
// onReqGetVipGiftReward.
void QMVipInfoDialog::onClickBtnReward(engine::Ref*) {
    auto body = std::make_unique<pb::ReqGetVipGiftRewardData>();
    body->set_giftlevel(claimedGiftLevel() + 1);
    HttpTool::getInstance()->send(pb::ReqGetVipGiftReward, std::move(body), true);
}

void QMVipInfoDialog::onClickBtnClose(engine::Ref*) { close(); }

// A failed reply leaves the panel as it was. The claimed level is not written here: setVipGift
// reads it again from PlayerNetData, so that record must already be up to date for the next gift
// to appear.
void QMVipInfoDialog::onReqGetVipGiftReward(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    std::vector<Reward> rewards;
    if (const auto* reply = response.body<pb::OnReqGetVipGiftRewardData>()) {
        for (const auto& r : reply->rewards()) rewards.push_back(Reward{r.maintype(), r.subtype(), r.count()});
    }
    QMSharedInterface::getInstance()->showAwards(rewards);
    setVipGift();
}
