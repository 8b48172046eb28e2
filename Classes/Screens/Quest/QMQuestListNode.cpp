/*
 * Builds a quest row from its layout and fills it from two sources: the quest table gives kind,
 * text, target and rewards, and the player state gives the progress. setQuestId() does the filling
 * and sets complete_, which onBtnClick() later reads to choose between sending a claim and going
 * to a screen. The row keeps only the quest's id, so a click or a tap on the rewards looks the
 * table row up again.
 */
#include "Classes/Screens/Quest/QMQuestListNode.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "message.pb.h"

#include <algorithm>
#include <cstdio>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Callers check the result for null before they use it.
const Quest_Info* questRow(int id) { return QMDataManager::getInstance()->m_QuestInfo->getInfoById(id); }

bool isNavigatorName(const std::string& name) {
    return std::find(QMUIManager::kSceneNames.begin(), QMUIManager::kSceneNames.end(), name) !=
        QMUIManager::kSceneNames.end();
}

} // namespace

QMQuestListNode* QMQuestListNode::create() { return engine::makeAutoreleased<QMQuestListNode>(); }

// On success the node is autoreleased, so the caller has to add it to a parent or retain it to
// keep it. When init() fails the node has not been autoreleased yet, which is why it is deleted
// directly.
QMQuestListNode* QMQuestListNode::create(int questId) {
    auto* node = new QMQuestListNode();
    if (node->init(questId)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The layout has to be loaded first, because setQuestId() writes to the widgets found there. An id
// without a table row is logged but still gives true.
bool QMQuestListNode::init(int questId) {
    if (!init()) return false;
    setQuestId(questId);
    return true;
}

bool QMQuestListNode::init() {
    if (!Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    LayoutNodes nodes(root, kLayoutFile);
    type_ = nodes.find<engine::Sprite>("sp_type");
    flag_ = nodes.find<engine::Sprite>("sp_btn_flag");
    buttonText_ = nodes.find<engine::ui::TextBMFont>("lbl_btn_txt");
    desc_ = nodes.find<engine::ui::Text>("lbl_desc");
    progressText_ = nodes.find<engine::ui::Text>("lbl_progress");
    bar_ = nodes.find<engine::ui::LoadingBar>("bar_progress");
    rewardButton_ = nodes.find<engine::ui::Button>("btn_award");
    button_ = nodes.find<engine::ui::Button>("btn");
    rewards_ = nodes.find("NodeAwards");
    // One check covers all the lookups above, and it has to stand before the first use of a widget
    // pointer.
    if (!nodes.complete()) return false;
    // Both callbacks are attached once and read questId_ when they run, so a row reused for
    // another quest needs no new listeners.
    QMTapFilter::attach(rewardButton_, rewardTap_, [this] { showRewards(); });
    button_->addClickEventListener([this](engine::Ref* sender) { onBtnClick(sender); });
    return true;
}

// Clearing complete_ matters for a reused row: if its next id has no table row, setQuestId()
// returns early, and a click then sends no claim.
void QMQuestListNode::reset() {
    complete_ = false;
    rewards_->removeAllChildrenWithCleanup(true);
}

float QMQuestListNode::progressPercent(int progress, int target) {
    if (target <= 0) return 100.0f;
    // The cast comes before the multiplication, so there is neither integer division nor integer
    // overflow. Progress 3 of 8 gives 37.5; 12 of 10 gives 120, cut to 100; a negative progress
    // gives 0.
    return std::clamp(static_cast<float>(progress) * 100.0f / static_cast<float>(target), 0.0f, 100.0f);
}

void QMQuestListNode::setQuestId(int questId) {
    questId_ = questId;
    const Quest_Info* row = questRow(questId);
    if (!row) {
        engine::logError("quest list: no quest %d", questId);
        return;
    }
    if (row->type == 1) type_->setSpriteFrame("q_type_main.png");
    if (row->type == 2) type_->setSpriteFrame("q_type_daily.png");
    desc_->setString(row->desc);

    const int progress = PlayerNetData::getInstance()->getQuestProgress(questId);
    bar_->setPercent(progressPercent(progress, row->target));
    // Two ints of at most 11 characters each, the 3 characters between them and the terminator
    // need 26 bytes, so 48 is enough.
    char text[48];
    std::snprintf(text, sizeof text, "%d / %d", progress, row->target);
    progressText_->setString(text);

    // Both branches set the textures, size, flag visibility, text and enabled state, because a
    // reused row may still show the opposite state. A quest with progress 0 and target 0 counts as
    // complete, in step with its full bar.
    if (progress < row->target) {
        complete_ = false;
        bar_->loadTexture("q_bar_blue.png", engine::ui::TextureResType::PLIST);
        button_->loadTextures("old_c_btn_brown.png", "old_c_btn_brown_p.png", "old_c_btn_brown_d.png",
                              engine::ui::TextureResType::PLIST);
        button_->setContentSize(engine::Size(125, 73));
        if (row->hasJump) {
            flag_->setVisible(true);
            flag_->setSpriteFrame("q_jump_flag.png");
            buttonText_->setString("前往");
            buttonText_->setPositionX(870);
            button_->setEnabled(true);
        } else {
            // Without the flag the text sits 20 units further left, at 850 instead of 870.
            flag_->setVisible(false);
            buttonText_->setString("未完成");
            buttonText_->setPositionX(850);
            button_->setEnabled(false);
        }
    } else {
        complete_ = true;
        bar_->loadTexture("q_bar_green.png", engine::ui::TextureResType::PLIST);
        button_->loadTextures("c_btn_green2.png", "c_btn_green2_p.png", "c_btn_green2_d.png",
                              engine::ui::TextureResType::PLIST);
        button_->setContentSize(engine::Size(125, 70));
        flag_->setVisible(true);
        flag_->setSpriteFrame("q_complete_flag.png");
        buttonText_->setString("完成");
        buttonText_->setPositionX(870);
        button_->setEnabled(true);
    }

    // Emptied here as well as in reset(), so that calling setQuestId() twice on one node does not
    // pile up icons.
    rewards_->removeAllChildrenWithCleanup(true);
    for (size_t i = 0; i < row->rewards.size(); ++i) {
        QMAwardIconSimpleNode* icon = QMAwardIconSimpleNode::create(row->rewards[i]);
        // The position comes from the reward's index, so a missing icon leaves its slot empty and
        // the others keep their places: index 2 stays at x = 120.
        if (!icon) continue;
        icon->setScale(0.6f);
        icon->setPosition(60.0f * static_cast<float>(i), 0.0f);
        rewards_->addChild(icon);
    }
    // The tap area follows the 60-unit spacing of the icons: three rewards make it 180 wide, none
    // makes it 0.
    rewardButton_->setContentSize(engine::Size(60.0f * static_cast<float>(row->rewards.size()), 60.0f));
}

// A complete quest is claimed and never jumps, even if its table row has a screen. The claim
// leaves the row as it is; QMQuestListScene rebuilds its lists when the response arrives.
void QMQuestListNode::onBtnClick(engine::Ref*) {
    if (complete_) {
        auto body = std::make_unique<pb::ReqCompleteQuestData>();
        body->set_questid(questId_);
        HttpTool::getInstance()->send(pb::ReqCompleteQuest, std::move(body), true);
        return;
    }
    const Quest_Info* row = questRow(questId_);
    if (!row || !row->hasJump) return;
    // The quest data names the screen; only the navigator's own names lead anywhere.
    if (!isNavigatorName(row->scene)) {
        engine::logError("quest %d: jump to \"%s\", which is no screen of the game; ignored", questId_,
                         row->scene.c_str());
        return;
    }
    // The running scene is only known as an engine::Scene, which is unrelated to QMSceneStack, so
    // the cast has to be dynamic. It gives null for a scene that does not implement QMSceneStack,
    // and that null is passed on.
    auto* current = dynamic_cast<QMSceneStack*>(engine::Director::getInstance()->getRunningScene());
    QMUIManager::getInstance()->pushScene(current, row->scene, row->args);
}

void QMQuestListNode::showRewards() {
    const Quest_Info* row = questRow(questId_);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!row || !running) return;
    QMCommonDialog* box = QMCommonDialog::create(3);
    if (!box) return;
    // Each reward takes 80 units, and 50 more leave room for the title. Two rewards give a height
    // of 210, with the title at y = 195 and the rewards at 130 and 50.
    const float height = 80.0f * static_cast<float>(row->rewards.size()) + 50.0f;
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(280, height));
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Label* title = engine::Label::createWithTTF("任务奖励：", "fonts/heiti.ttf", 25);
    title->setPosition(140, height - 15);
    content->addChild(title);
    for (size_t i = 0; i < row->rewards.size(); ++i) {
        const Reward& reward = row->rewards[i];
        const float y = height - 80.0f * static_cast<float>(i) - 80.0f;
        // The icon is made with a fixed 1, and the reward's real count stands in the label. The
        // label is added even when no icon could be made.
        if (QMAwardIconSimpleNode* icon = QMAwardIconSimpleNode::create(reward.mainType, reward.subType, 1)) {
            icon->setScale(0.8f);
            icon->setPosition(50, y);
            content->addChild(icon);
        }
        char text[160];
        // Longer text is cut at 159 bytes, which loses the count at the end first. The pointer
        // from c_str() is used within this one statement, so it holds even if getItemName()
        // returns a temporary.
        std::snprintf(text, sizeof text, "%s X %d", VornTools::getItemName(reward.mainType, reward.subType).c_str(),
                      reward.count);
        engine::Label* label = engine::Label::createWithTTF(text, "fonts/heiti.ttf", 25);
        label->setTextColor(engine::Color4B(255, 255, 0, 255));
        label->setPosition(180, y);
        content->addChild(label);
    }
    box->setContent(content);
    // The box hangs on the running scene and not on this row, so recycling the row while the
    // player scrolls does not take the box away.
    running->addChild(box, 100);
}
