/*
 * Shows a chapter's reward box with its conditions and award icons, and claims it from the server.
 * setInfo stores the chapter and the condition flags, then redraws everything from the chapter
 * table and the player's box record. A click only sends the request. The reply handler, registered
 * while the dialog is entered, stores the new claim state, shows the awards, tells the other
 * observers and closes the dialog.
 */
#include "Classes/Screens/WorldMap/QMChapterAwardDialog.h"

#include "Classes/Data/QMChapterInfo.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "message.pb.h"

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Sets the colour and the check mark in both cases, because the same nodes are used again on each
// refresh: green with a check when met, white without one otherwise.
void showCondition(engine::ui::Text* text, engine::Sprite* check, const std::string& line, bool met) {
    text->setString(line);
    check->setVisible(met);
    text->setTextColor(met ? engine::Color4B(0, 255, 0, 255) : engine::Color4B(255, 255, 255, 255));
}

} // namespace

QMChapterAwardDialog* QMChapterAwardDialog::create() { return engine::makeAutoreleased<QMChapterAwardDialog>(); }

bool QMChapterAwardDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* win = nodes.find("Node_Win");
    auto* frame = nodes.find<engine::ui::ImageView>("img_kuang", win);
    m_condition1 = nodes.find<engine::ui::Text>("txt_tiaojian1", win);
    m_condition2 = nodes.find<engine::ui::Text>("txt_tiaojian2", win);
    m_check1 = nodes.find<engine::Sprite>("sp_check1", win);
    m_check2 = nodes.find<engine::Sprite>("sp_check2", win);
    m_claim = nodes.find<engine::ui::Button>("btn_green", win);
    m_awards = nodes.find("Node_Awards", win);
    // Has to pass before frame and m_claim are used below.
    if (!nodes.complete()) return false;
    // The frame takes its own touches, so only a touch outside it closes.
    frame->setTouchEnabled(true);
    m_claim->addClickEventListener([this](engine::Ref* sender) { onBtnClick(sender); });
    return true;
}

// The position is not examined: any touch that reaches this layer closes the dialog.
void QMChapterAwardDialog::onTouchEnded(engine::Touch*, engine::Event*) { close(); }

void QMChapterAwardDialog::onStaticEnter() {
    ObserverCenter::getInstance()->addServerObserver(this, &QMChapterAwardDialog::onGetChapterBox,
                                                     pb::OnReqGetChapterBox, 0);
}

// Takes back the registration made in onStaticEnter, which handed out this dialog's pointer.
void QMChapterAwardDialog::onStaticExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqGetChapterBox);
}

// Null when the table is not loaded or has no such chapter, so each caller checks the result.
const Chapter_Info* QMChapterAwardDialog::chapter() const {
    const auto& table = QMDataManager::getInstance()->m_ChapterInfo;
    return table ? table->GetChapterInfo(m_storyType, m_chapterId) : nullptr;
}

// conditions is either null, which counts as both unmet, or points to at least two flags. They are
// copied here, so the caller's array need not outlive the call. The fields must be set before the
// two refreshes, which read them.
void QMChapterAwardDialog::setInfo(StoryType storyType, int chapterId, bool* conditions) {
    m_storyType = storyType;
    m_chapterId = chapterId;
    m_condition1Met = conditions && conditions[0];
    m_condition2Met = conditions && conditions[1];
    refreshUI();
    refreshAwards();
}

void QMChapterAwardDialog::refreshUI() {
    const Chapter_Info* info = chapter();
    const std::string a = info ? info->rewardConditionA : std::string();
    const std::string b = info ? info->rewardConditionB : std::string();
    showCondition(m_condition1, m_check1, "1." + a, m_condition1Met);
    // Hard chapters show a single condition, so the second line is emptied and its check mark
    // hidden.
    if (m_storyType == STORY_HARD) {
        m_condition2->setString("");
        m_check2->setVisible(false);
    } else {
        showCondition(m_condition2, m_check2, "2." + b, m_condition2Met);
    }
    const auto* box = PlayerNetData::getInstance()->getChapterBoxRecord(m_chapterId);
    // A chapter without a box record counts as not yet claimed, so the button stays on until a
    // record says otherwise.
    m_claim->setEnabled(!(box && box->isgot()));
}

// Removes only the icons it added itself, and clears the list with them so that no removed icon is
// touched next time. This happens before the chapter lookup, so an unknown chapter ends with an
// empty panel.
void QMChapterAwardDialog::refreshAwards() {
    for (engine::Node* icon : m_icons) icon->removeFromParent();
    m_icons.clear();
    const Chapter_Info* info = chapter();
    if (!info) return;
    for (size_t i = 0; i < info->reward.size(); ++i) {
        const Reward& reward = info->reward[i];
        QMAwardIconNode* icon = QMAwardIconNode::create(reward.mainType, reward.subType, reward.count);
        if (!icon) continue;
        // Four icons to a row, 100 units apart both ways: index 5 lands at (100, 100). The index
        // counts skipped rewards too, so a reward without an icon leaves its cell empty.
        icon->setPosition(static_cast<float>((i % 4) * 100), static_cast<float>((i / 4) * 100));
        m_awards->addChild(icon);
        m_icons.push_back(icon);
    }
}

// Nothing changes locally at the click; the record and the dialog wait for onGetChapterBox.
void QMChapterAwardDialog::onBtnClick(engine::Ref*) {
    auto body = std::make_unique<pb::ReqGetChapterBoxData>();
    body->set_storytype(m_storyType);
    body->set_chapterid(m_chapterId);
    HttpTool::getInstance()->send(pb::ReqGetChapterBox, std::move(body), true);
}

// A failed or empty reply leaves the dialog open and the record untouched.
void QMChapterAwardDialog::onGetChapterBox(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqGetChapterBoxData>();
    if (!reply) return;
    // Stored before the notification below, so that observers of EVENT_INFO_CHANGE already find
    // the new claim state. The story type and chapter come from the reply.
    PlayerNetData::getInstance()->setChapterBoxRecord(static_cast<StoryType>(reply->storytype()), reply->chapterid(),
                                                      reply->isgot());
    // The awards shown come from the local chapter table, not from the reply; without a table row
    // this step is skipped and the dialog still closes.
    if (const Chapter_Info* info = chapter()) QMSharedInterface::getInstance()->showAwards(info->reward);
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE);
    close();
}
