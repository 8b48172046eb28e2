/*
 * Shows one stage by combining its table row with the player's record, and starts or sweeps it.
 * setInfo stores the three ids and fills the texts; later handlers look the row and record up
 * again by those ids instead of keeping pointers. A sweep goes out as a request, and its reply
 * writes the new counts into PlayerNetData, opens the result dialog and then raises
 * EVENT_INFO_CHANGE, which brings control back to onRefreshUI. Both observers live only between
 * onStaticEnter and onStaticExit.
 */
#include "Classes/Screens/Stage/QMStageInfoDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageAwardInfo.h"
#include "Classes/Data/QMStageInfo.h"
#include "Classes/Data/QMTipsInfo.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Screens/Stage/QMSweepResultDialog.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

#include <string>
#include <vector>

namespace pb = VevovOveDede::HttpMessage;

QMStageInfoDialog* QMStageInfoDialog::create() { return engine::makeAutoreleased<QMStageInfoDialog>(); }

bool QMStageInfoDialog::init() {
    if (!QMStaticLayer::init()) return false;
    m_root = addLayout(kLayoutFile);
    if (!m_root) return false;
    LayoutNodes nodes(m_root, kLayoutFile);
    m_topBanner = nodes.find("Node_TopBanner");
    m_award = nodes.find("Node_Award");
    // Lookups with a second argument search below that node, so the parent has to be found first.
    m_awards = nodes.find("Node_Awards", m_award);
    m_timeLimit = nodes.find("Node_TimeLimit");
    m_buyTimes = nodes.find<engine::ui::Button>("btn_buyTimes", m_timeLimit);
    m_times = nodes.find<engine::ui::Text>("lbl_times", m_timeLimit);
    m_maxTimes = nodes.find<engine::ui::Text>("lbl_maxTimes", m_timeLimit);
    m_sweep = nodes.find("Node_Sweep");
    m_sweepBtn = nodes.find<engine::ui::Button>("btn_sweep", m_sweep);
    m_ticket = nodes.find<engine::ui::Text>("lbl_ticket", m_sweep);
    m_power = nodes.find("Node_Power");
    m_powerCost = nodes.find<engine::ui::Text>("lbl_power_cost", m_power);
    m_return = nodes.find<engine::ui::Button>("btn_return");
    m_start = nodes.find<engine::ui::Button>("btn_start");
    m_stageIndex = nodes.find<engine::ui::Text>("lbl_stage_index");
    m_stageName = nodes.find<engine::ui::Text>("lbl_stage_name");
    m_stageDesc = nodes.find<engine::ui::Text>("lbl_stage_desc");
    m_tips = nodes.find<engine::ui::Text>("txt_tips");
    engine::Node* panel = nodes.find("img_white_panel");
    for (size_t i = 0; i < m_stars.size(); ++i) {
        // Array slots count from 0 and layout names from 1: slot 0 holds "sp_star1".
        m_stars[i] = nodes.find<engine::Sprite>("sp_star" + std::to_string(i + 1), panel);
    }
    // A single check for all the names above; the listeners below dereference the buttons without
    // testing them.
    if (!nodes.complete()) return false;

    m_return->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });
    m_sweepBtn->addClickEventListener([this](engine::Ref* sender) { onBtnSweepClick(sender); });
    m_start->addClickEventListener([this](engine::Ref* sender) { onBtnStartClick(sender); });
    m_buyTimes->setVisible(false);

    // Built once and kept as a hidden child above the rest of the dialog, then reused for each
    // sweep result.
    m_sweepResult = QMSweepResultDialog::create();
    if (!m_sweepResult) return false;
    m_sweepResult->setVisible(false);
    addChild(m_sweepResult, 10);
    return true;
}

void QMStageInfoDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addObserver(this, &QMStageInfoDialog::onRefreshUI, EVENT_INFO_CHANGE);
    ObserverCenter::getInstance()->addServerObserver(this, &QMStageInfoDialog::onGetSweepStory, pb::OnReqSweepStory, 0);
}

// Mirrors onStaticEnter; an observer added there needs its removal here, or it would still be
// registered after the dialog has left.
void QMStageInfoDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqSweepStory);
}

// Gives null when the table is not loaded or has no such row, so callers test the result before
// using it.
const Stage_Info* QMStageInfoDialog::stage() const {
    const auto& table = QMDataManager::getInstance()->m_StageInfo;
    return table ? table->getStageInfo(m_storyType, m_chapterId, m_stageId) : nullptr;
}

engine::ui::Text* QMStageInfoDialog::getText(const char* name) const {
    return m_root ? m_root->findDescendantByName<engine::ui::Text>(name) : nullptr;
}

// m_stageId keeps its value after closing, hence the test of isOpen().
int QMStageInfoDialog::getStageIdx() const { return isOpen() ? m_stageId : 0; }

bool QMStageInfoDialog::setInfo(StoryType storyType, int chapterId, int stageId) {
    // The ids are stored even if the lookup then fails. stage() gives null for them afterwards, so
    // Start and onRefreshUI do nothing instead of acting on the stage shown before.
    m_storyType = storyType;
    m_chapterId = chapterId;
    m_stageId = stageId;
    const Stage_Info* info = stage();
    const pb::PBStageRecord* record = PlayerNetData::getInstance()->getStageRecord(storyType, chapterId, stageId);
    if (!info) {
        engine::logError("StageInfoDialog: no stage row for %d/%d/%d; the dialog stays shut", storyType, chapterId,
                         stageId);
        clearInfo();
        return false;
    }
    // A stage without a record counts as never run and locked: no runs used, no stars, no sweep
    // panel.
    const int dailyCount = record ? record->dailycount() : 0;
    const int state = record ? record->stagestate() : STAGE_LOCKED;

    // Only the last three digits of the chapter id are displayed: chapter 2003, stage 5 reads
    // "3-5".
    m_stageIndex->setString(std::to_string(chapterId % 1000) + "-" + std::to_string(stageId));
    // A limit below 1 means unlimited runs. The run counter is hidden, and the power and award
    // panels move up by 55 to close the gap; the other branch sets both positions back, since the
    // dialog is reused between stages.
    if (info->dailyLimit < 1) {
        m_timeLimit->setVisible(false);
        m_power->setPositionY(285);
        m_award->setPositionY(230);
    } else {
        m_timeLimit->setVisible(true);
        // Shows the runs left, not the runs used: a limit of 3 with 1 run made reads 2 of 3.
        m_times->setString(std::to_string(info->dailyLimit - dailyCount));
        m_maxTimes->setString(std::to_string(info->dailyLimit));
        m_power->setPositionY(230);
        m_award->setPositionY(175);
    }
    m_sweep->setVisible(state == STAGE_PASSED);
    m_stageName->setString(info->name);
    m_stageDesc->setString(info->desc);
    m_ticket->setString(std::to_string(PlayerNetData::getInstance()->getSpecial(SPECIAL_SWEEP_TICKET)));
    m_powerCost->setString(std::to_string(info->powerCost));
    const auto& tips = QMDataManager::getInstance()->m_TipsInfo;
    m_tips->setString(std::string("温馨小贴士:") + (tips ? tips->getRandomTip() : std::string()));
    const std::array<bool, 3> stars = {record && record->star1(), record && record->star2(), record && record->star3()};
    for (size_t i = 0; i < m_stars.size(); ++i) m_stars[i]->setVisible(stars[i]);
    refreshDrops(*info, state == STAGE_PASSED);
    return true;
}

void QMStageInfoDialog::clearInfo() {
    // Nothing of the stage shown before may stay behind for the one that failed.
    for (engine::ui::Text* text : {m_stageIndex, m_stageName, m_stageDesc, m_times, m_maxTimes, m_powerCost})
        text->setString("");
    for (engine::Sprite* star : m_stars) star->setVisible(false);
    // Hiding the panel also covers the ticket count inside it, which is why m_ticket is not
    // emptied above.
    m_sweep->setVisible(false);
    m_awards->removeAllChildren();
}

// Lists what can drop on the next run: a passed stage is judged by secondProb, one not yet passed
// by firstProb, and entries at 0 or below are left out. Experience is left out as well, as are
// rewards without a table row.
void QMStageInfoDialog::refreshDrops(const Stage_Info& info, bool passed) {
    m_awards->removeAllChildren();
    const auto& awards = QMDataManager::getInstance()->m_StageAwardInfo;
    int shown = 0;
    for (const StageReward& entry : info.rewards) {
        const StageAward_Info* row = awards ? awards->getAwardInfo(entry.rewardId) : nullptr;
        if (!row || row->itemType == REWARD_EXP) continue;
        if ((passed ? entry.secondProb : entry.firstProb) <= 0) continue;
        QMAwardIconNode* icon = QMAwardIconNode::create(row->itemType, row->itemSubType, 1);
        if (!icon) continue;
        // The position follows the icons placed so far, not the entry's place in the list, so
        // skipped entries leave no gap: x = 50, 150, 250.
        icon->setPosition(static_cast<float>(shown * 100 + 50), 0.0f);
        m_awards->addChild(icon);
        ++shown;
    }
}

void QMStageInfoDialog::onBtnReturnClick(engine::Ref*) { close(); }

void QMStageInfoDialog::onBtnBuyTimesClick(engine::Ref*) {}

// Power is tested before the daily runs, so a player short of both gets the offer to buy power and
// not the toast. A missing power entry counts as 0, and nothing is deducted here.
void QMStageInfoDialog::onBtnStartClick(engine::Ref*) {
    const Stage_Info* info = stage();
    if (!info) return;
    const auto* power = PlayerNetData::getInstance()->getPower(POWER_STORY);
    if ((power ? power->count() : 0) < info->powerCost) {
        QMSharedInterface::getInstance()->addBuyPowerDialog(POWER_STORY);
        return;
    }
    const auto* record = PlayerNetData::getInstance()->getStageRecord(m_storyType, m_chapterId, m_stageId);
    const int dailyCount = record ? record->dailycount() : 0;
    if (info->dailyLimit < 1 || dailyCount < info->dailyLimit) {
        QMUIManager::getInstance()->EnterGame(m_storyType, m_chapterId, m_stageId);
        return;
    }
    QMSharedInterface::getInstance()->addToast("关卡剩余次数不足。");
}

// Sends without testing tickets, power or runs on this side, always for a single run;
// onGetSweepStory picks up the answer.
void QMStageInfoDialog::onBtnSweepClick(engine::Ref*) {
    auto body = std::make_unique<pb::ReqSweepStoryData>();
    body->set_storytype(m_storyType);
    body->set_chapterid(m_chapterId);
    body->set_stageid(m_stageId);
    body->set_times(1);
    HttpTool::getInstance()->send(pb::ReqSweepStory, std::move(body), true);
}

void QMStageInfoDialog::onGetSweepStory(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqSweepStoryData>();
    if (!reply) return;
    PlayerNetData* player = PlayerNetData::getInstance();
    if (auto* record = player->getStageRecord(m_storyType, m_chapterId, m_stageId)) {
        // The server's count replaces the stored one and is not added to it, and the same goes for
        // the tickets below.
        record->set_dailycount(reply->dailycount());
    }
    player->setSpecial(SPECIAL_SWEEP_TICKET, reply->leftticket());

    std::vector<Reward> rewards;
    int gained = 0;
    for (const auto& r : reply->rewards()) {
        rewards.push_back(Reward{r.maintype(), r.subtype(), r.count()});
        // Experience stays in the reward list and is also summed, because the old level has to be
        // worked out from it.
        if (r.maintype() == REWARD_EXP) gained += r.count();
    }
    const int newLevel = player->m_BaseInfo ? player->m_BaseInfo->level() : 0;
    const int totalExp = player->m_BaseInfo ? player->m_BaseInfo->exp() : 0;
    // The level before the sweep is derived by taking the gain off the stored total, which
    // therefore has to include that gain already. With a total of 1200 and a gain of 50, the old
    // level is the one for 1150.
    const int oldLevel = QMUpgradeFunc::getPlayerLevelByExp(totalExp - gained);
    m_sweepResult->setResult(oldLevel, newLevel, std::move(rewards));
    m_sweepResult->open();
    // Comes after the record and tickets are stored, because onRefreshUI reads both from
    // PlayerNetData.
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
}

// Updates only the two numbers a sweep changes in this dialog. The drops and the random tip are
// left alone, so the tip does not change with each event. For a stage without a limit the run
// count is written into a panel that setInfo has hidden.
void QMStageInfoDialog::onRefreshUI(int, void*) {
    const Stage_Info* info = stage();
    if (!info) return;
    const auto* record = PlayerNetData::getInstance()->getStageRecord(m_storyType, m_chapterId, m_stageId);
    m_times->setString(std::to_string(info->dailyLimit - (record ? record->dailycount() : 0)));
    m_ticket->setString(std::to_string(PlayerNetData::getInstance()->getSpecial(SPECIAL_SWEEP_TICKET)));
}
