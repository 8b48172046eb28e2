/*
 * Draws one stage flag and passes its clicks on. create builds the node from its layout and picks
 * the flag style from the stage table; the owner then calls setState, which sets the button, the
 * stars, the marker and the flag animation together. playUnlock comes after setState, because both
 * play on the same animation track.
 */
#include "Classes/Screens/WorldMap/QMChapterMapStageNode.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageInfo.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"

#include <string>

// Names are listed in the order locked, open, unlock. Types other than 2 and 3, including the 0
// used when the stage has no table row, get the "a" set.
QMChapterMapStageNode::Flags QMChapterMapStageNode::flagsOf(int stageType) {
    switch (stageType) {
        case 2: return {"qizhi_b2", "qizhi_b3", "qizhi_b1"};
        case 3: return {"qizhi_c2", "qizhi_c3", "qizhi_c1"};
        default: return {"qizhi_a2", "qizhi_a3", "qizhi_a1"};
    }
}

QMChapterMapStageNode* QMChapterMapStageNode::create(StoryType storyType, int chapterId, int stageId,
                                                     Callback callback) {
    auto* node = new QMChapterMapStageNode();
    // The node joins the autorelease pool only after init succeeds, so a failed one can be deleted
    // directly. The caller gets null then, and must otherwise add the node to a parent to keep it.
    if (node->init(storyType, chapterId, stageId, std::move(callback))) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool QMChapterMapStageNode::init(StoryType storyType, int chapterId, int stageId, Callback callback) {
    if (!Node::init()) return false;
    m_storyType = storyType;
    m_chapterId = chapterId;
    m_stageId = stageId;
    m_state = STAGE_LOCKED;
    m_marker = nullptr;
    m_callback = std::move(callback);

    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    if (m_timeline) root->runAction(m_timeline);

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* flagHolder = nodes.find("Node_Flag");
    m_starBg = nodes.find<engine::Sprite>("sp_star_bg");
    for (size_t i = 0; i < m_stars.size(); ++i) {
        // The star nodes count from 1 while the array counts from 0: m_stars[0] is "sp_star_1".
        m_stars[i] = nodes.find<engine::Sprite>("sp_star_" + std::to_string(i + 1), m_starBg);
    }
    m_qidian = nodes.find<engine::Sprite>("sp_qidian");
    m_btn = nodes.find<engine::ui::Button>("btn");
    if (!nodes.complete()) return false;

    m_flag =
        SkeletonManager::getInstance()->createAnimation("spine/ui/chapter_flag.json", "spine/ui/chapter_flag.atlas");
    if (m_flag) flagHolder->addChild(m_flag);
    // The start sign belongs to the first stage of a chapter.
    m_qidian->setVisible(stageId == 1);
    m_btn->addClickEventListener([this](engine::Ref*) {
        // Passes the node instead of the button, because the receiver casts the sender to
        // QMChapterMapStageNode to read its ids.
        if (m_callback) m_callback(this);
    });

    const auto& stages = QMDataManager::getInstance()->m_StageInfo;
    const Stage_Info* row = stages ? stages->getStageInfo(storyType, chapterId, stageId) : nullptr;
    m_stageType = row ? row->type : 0;
    // A first look only; createMap calls setState straight after to match the player's record.
    playFlag(flagsOf(m_stageType).open);
    return true;
}

// The name is recorded even when the skeleton could not be created, so getFlagAnimation still
// tells what was asked for.
void QMChapterMapStageNode::playFlag(const char* name) {
    m_lastFlag = name;
    if (m_flag) m_flag->setAnimation(0, name, false);
}

void QMChapterMapStageNode::setEnable(bool enable) { m_btn->setEnabled(enable); }

void QMChapterMapStageNode::setState(int state) {
    // The marker belongs to the open states. Removing it first keeps repeated calls from stacking
    // markers and clears it when the stage becomes passed or locked.
    if (m_marker) {
        m_marker->removeFromParent();
        m_marker = nullptr;
    }
    m_state = state;
    const Flags flags = flagsOf(m_stageType);
    switch (state) {
        case STAGE_LOCKED:
            m_btn->setEnabled(false);
            m_starBg->setVisible(false);
            playFlag(flags.locked);
            break;
        case STAGE_PASSED: {
            m_btn->setEnabled(true);
            m_starBg->setVisible(true);
            const int stars = PlayerNetDataHelper::getInstance()->getStageStar(m_storyType, m_chapterId, m_stageId);
            // With 2 stars, indexes 0 and 1 are shown and index 2 is hidden.
            for (size_t i = 0; i < m_stars.size(); ++i) m_stars[i]->setVisible(static_cast<int>(i) < stars);
            playFlag(flags.open);
            break;
        }
        case STAGE_OPEN:
        case STAGE_NEWLY_OPENED:
            m_btn->setEnabled(true);
            m_starBg->setVisible(false);
            playFlag(flags.open);
            m_marker = engine::Sprite::createWithSpriteFrameName("cm_cur_stage.png");
            if (m_marker) {
                m_marker->setPosition(0, 140);
                addChild(m_marker, 1);
                // The two moves cancel out, so the marker swings between y 140 and 130 every half
                // second without drifting.
                m_marker->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::MoveBy::create(0.25f, engine::Vec2(0, -10)),
                                             engine::MoveBy::create(0.25f, engine::Vec2(0, 10)))));
            }
            break;
        // Any other state is stored and loses the marker, but the button, stars and flag stay as
        // they were.
        default: break;
    }
}

void QMChapterMapStageNode::playUnlock() { playFlag(flagsOf(m_stageType).unlock); }
