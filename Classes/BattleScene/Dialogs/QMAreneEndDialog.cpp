/*
 * Shows the result of an arena fight in three stages. setResult stores the outcome and lays out
 * the rank labels, onOpen picks title, caption and music from that outcome and plays the "show"
 * clip, and the clip's end callback calls show(). From there countTick runs on a schedule until
 * showEnd, which a touch or a result without a gain reaches early. showEnd is the one place that
 * enables the button, so each of these paths has to end there.
 */
#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Scheduler.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace {

constexpr int kNoRank = -1;
constexpr int kMusicWin = 3;
constexpr int kMusicLose = 4;

std::string rankText(int rank) { return rank == kNoRank ? "----" : std::to_string(rank); }

} // namespace

QMAreneEndDialog* QMAreneEndDialog::create() { return engine::makeAutoreleased<QMAreneEndDialog>(); }

bool QMAreneEndDialog::init() {
    if (!QMStaticLayer::init()) return false;
    m_root = addLayout(kLayoutFile);
    m_timeline = getLayoutTimeline();
    LayoutNodes nodes(m_timeline ? m_root : nullptr, kLayoutFile);
    m_rewardNode = nodes.find("Node_Reward");
    m_aniNode = nodes.find("Node_Ani");
    engine::Node* center = nodes.find("Node_Center");
    m_rankLabel = center ? nodes.find<engine::ui::TextBase>("lbl_rank", center) : nullptr;
    m_gainLabel = center ? nodes.find<engine::ui::TextBase>("lbl_addRank", center) : nullptr;
    m_arrow = center ? nodes.find<engine::Sprite>("c_arrow", center) : nullptr;
    m_button = nodes.find<engine::ui::Button>("btn_blue");
    m_btnText = m_button ? nodes.find<engine::ui::TextBase>("txt", m_button) : nullptr;
    // Must precede the listener below, which dereferences m_button without a check of its own.
    if (!nodes.complete()) return false;
    m_button->addClickEventListener([this](engine::Ref*) { onButton(); });
    // A title that does not load leaves the dialog without it, not without its result.
    m_resultAni = SkeletonManager::getInstance()->createAnimation("spine/ui/jiesuan.json", "spine/ui/jiesuan.atlas");
    if (m_resultAni != nullptr) m_aniNode->addChild(m_resultAni);
    return true;
}

bool QMAreneEndDialog::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Ends the count first; the touch still goes on to the base layer.
    if (m_counting) showEnd();
    return QMStaticLayer::onTouchBegan(touch, event);
}

// Call after a successful init and before open(): onOpen reads m_win, and show() reads the rewards
// and the gain. Icons of an earlier result are removed here.
void QMAreneEndDialog::setResult(bool win, int oldRank, int newRank, const std::vector<Reward>& rewards) {
    m_win = win;
    for (QMAwardIconNode* icon : m_awardIcons) icon->removeFromParent();
    m_awardIcons.clear();
    m_rankShow = static_cast<float>(oldRank);
    m_rankTarget = static_cast<float>(newRank);
    m_rewards = rewards;
    // A lower number is the better rank: a win that moves 120 to 100 gains 20. A loss, an old rank
    // of -1 or an unimproved rank gives 0, which hides the arrow and makes show() skip the count.
    m_rankGain = win && oldRank != kNoRank && oldRank > newRank ? static_cast<float>(oldRank - newRank) : 0.0f;
    m_rankLabel->setString(rankText(oldRank));
    const bool gained = m_rankGain > 0.0f;
    m_arrow->setVisible(gained);
    m_gainLabel->setVisible(gained);
    if (gained) {
        m_gainLabel->setString(std::to_string(oldRank - newRank));
        // Measured after the old rank was written into the label, since the width depends on its
        // digits. The arrow stays put while the number shrinks.
        m_arrow->setPositionX(m_rankLabel->getPositionX() + m_rankLabel->getContentSize().width + 20.0f);
        m_gainLabel->setPositionX(m_arrow->getPositionX() + 10.0f);
    }
    m_counting = false;
}

float QMAreneEndDialog::onOpen() {
    m_backdrop.take(this, kBlurKey);
    // Locked until showEnd, so the dialog cannot be left by its button during the clip or the
    // count.
    m_button->setTouchEnabled(false);
    if (m_resultAni != nullptr) {
        m_resultAni->setAnimation(0, m_win ? "shangli1" : "shibai1", false);
        // Queued on the same track behind the single run above, so the loop starts when that one
        // ends.
        m_resultAni->addAnimation(0, m_win ? "shangli2" : "shibai2", true);
    }
    m_btnText->setString(m_win ? "确定" : "返回");
    int track = m_win ? kMusicWin : kMusicLose;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_MUSIC, &track);
    if (m_timeline == nullptr) return 0.0f;
    m_timeline->setAnimationEndCallFunc("show", [this] { show(); });
    return playAnimation(m_timeline, "show");
}

float QMAreneEndDialog::onClose() {
    m_backdrop.release();
    // Stops the ticks if the dialog closes while the rank is still counting.
    unschedule(kCountKey);
    return 0.0f;
}

void QMAreneEndDialog::show() {
    QMResultBackdrop::placeRewardIcons(m_rewardNode, m_rewards, m_awardIcons);
    m_counting = true;
    // With no gain countTick would never move the number, so the end state is set at once and no
    // tick is scheduled.
    if (m_rankGain <= 0.0f) {
        showEnd();
        return;
    }
    schedule([this](float dt) { countTick(dt); }, 1.0f / 60.0f, engine::Scheduler::kRepeatForever, 0.0f, kCountKey);
}

// Scaling by dt makes the whole gain take one second at any frame rate. With a gain of 20 and a
// tick of 1/60 s, 120 becomes about 119.67 and is shown as 119, because the cast cuts the
// fraction.
void QMAreneEndDialog::countTick(float dt) {
    m_rankShow -= dt * m_rankGain;
    m_rankLabel->setString(std::to_string(static_cast<int>(m_rankShow)));
    // A long frame can carry the value past the target, hence the comparison and the reset to the
    // exact rank.
    if (m_rankTarget >= m_rankShow) {
        m_rankShow = m_rankTarget;
        showEnd();
    }
}

void QMAreneEndDialog::showEnd() {
    m_button->setTouchEnabled(true);
    const PlayerNetData* player = PlayerNetData::getInstance();
    // The player's stored rank only decides between dashes and a number; the number itself is the
    // target given to setResult.
    const int ownRank = player->m_BaseInfo ? player->m_BaseInfo->pvprank() : kNoRank;
    m_rankLabel->setString(ownRank == kNoRank ? "----" : std::to_string(static_cast<int>(m_rankTarget)));
    m_counting = false;
    unschedule(kCountKey);
}

void QMAreneEndDialog::onButton() {
    close();
    QMUIManager::getInstance()->EnterPvp();
}
