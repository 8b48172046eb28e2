/*
 * Adds the PvE parts to the shared team panel: the ship preview, the top panel, the start request
 * and the way back. The battle chosen earlier is read from QMGameState, whose pveKind splits the
 * title, the request and the return into a story and a dungeon branch. Nothing about the choice is
 * stored here, so the game state must be set before the panel opens and stay unchanged until the
 * start is sent.
 */
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include "message.pb.h"

#include <memory>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Dungeons use the story team too. The last value is false because the top panel shows the level
// and the ship, neither of which changes with the team.
const QMPrepareMenuBase::Kind kStoryKind{QMPvePrepareMenu::kLayoutFile, TEAM_STORY, &VornTools::getHeroGridPos, false};

int playerLevel() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
}

} // namespace

QMPvePrepareMenu* QMPvePrepareMenu::create() { return engine::makeAutoreleased<QMPvePrepareMenu>(); }

QMPvePrepareMenu::QMPvePrepareMenu() : QMPrepareMenuBase(kStoryKind) {}

bool QMPvePrepareMenu::init() {
    if (!QMPrepareMenuBase::init()) return false;
    engine::SkeletonAnimation* ship =
        SkeletonManager::getInstance()->createAnimation("spine/role/10000.json", "spine/role/10000.atlas");
    if (ship != nullptr) ship->setAnimation(0, "changjing1", true);
    // A plain node takes the place of a missing skeleton, so onOpen and onClose can use m_ship
    // without a test.
    m_ship = ship != nullptr ? static_cast<engine::Node*>(ship) : engine::Node::create();
    m_ship->setPosition(engine::Vec2(Constant::SHIP_WIDTH * 0.5f, Constant::SHIP_HEIGHT * 0.5f));
    m_ship->setVisible(false);
    // The ship hangs on the menu itself, not on the layout, and the negative order draws it
    // behind. It therefore has to be shown and hidden by hand in onOpen and onClose.
    addChild(m_ship, -1);
    return true;
}

// Pointers are not tested here, because misses are collected in nodes; refrestTop relies on all of
// them being found.
void QMPvePrepareMenu::findTopNodes(LayoutNodes& nodes, engine::Node* top) {
    m_title = nodes.find<engine::Sprite>("txt_title", top);
    m_stageLabel = nodes.find<engine::ui::TextBase>("lbl_stage", top);
    m_shipHpBar = nodes.find<engine::ui::LoadingBar>("bar_ship_hpbar", top);
    m_shipHpText = nodes.find<engine::ui::TextBase>("lbl_ship_hp", top);
    m_levelLabel = nodes.find<engine::ui::TextBase>("lbl_lv", top);
    m_expBar = nodes.find<engine::ui::LoadingBar>("bar_expbar", top);
}

float QMPvePrepareMenu::onOpen() {
    m_ship->setVisible(true);
    return QMPrepareMenuBase::onOpen();
}

float QMPvePrepareMenu::onClose() {
    m_ship->setVisible(false);
    return QMPrepareMenuBase::onClose();
}

void QMPvePrepareMenu::refrestTop() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->pveKind == PveKind::Story) {
        m_title->setSpriteFrame("txt_dijiguan.png");
        m_stageLabel->setString(std::to_string(state->stageId));
    } else {
        // A dungeon of another type keeps the title picture it had.
        if (state->dungeonType == DUNGEON_GOLD) m_title->setSpriteFrame("txt_jinqianfuben.png");
        if (state->dungeonType == DUNGEON_EXP) m_title->setSpriteFrame("txt_jingyanfuben.png");
        // Clears a stage number that a story stage may have left.
        m_stageLabel->setString("");
    }
    const int level = playerLevel();
    const QMPlayerLevelConfig* levels = QMDataManager::getInstance()->m_PlayerLevelConfig.get();
    const PlayerLevel_Info* row = levels ? levels->getInfo(level) : nullptr;
    // The ship does not exist yet, so its hit points come from the level table. A row with 800
    // shows "800/800", a missing table or row "0/0".
    const int hp = row ? row->hp : 0;
    m_shipHpText->setString(std::to_string(hp) + "/" + std::to_string(hp));
    m_shipHpBar->setPercent(100.0f);
    m_levelLabel->setString(std::to_string(level));
    const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(level);
    const int exp = PlayerNetDataHelper::getInstance()->getCurLevelExp();
    // No experience needed means a full bar, as in the battle HUD.
    m_expBar->setPercent(need > 0 ? static_cast<float>(exp) * 100.0f / static_cast<float>(need) : 100.0f);
}

// Fills the request from the game state and hands the body over to HttpTool, which owns it from
// then on. The reply is not handled here.
void QMPvePrepareMenu::sendStart() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->pveKind == PveKind::Story) {
        auto body = std::make_unique<pb::ReqStartStoryData>();
        body->set_storytype(state->storyType);
        body->set_chapterid(state->chapterId);
        body->set_stageid(state->stageId);
        HttpTool::getInstance()->send(pb::ReqStartStory, std::move(body), true);
    } else {
        auto body = std::make_unique<pb::ReqStartDungeonData>();
        body->set_dungeontype(state->dungeonType);
        body->set_difficult(state->dungeonDifficult);
        HttpTool::getInstance()->send(pb::ReqStartDungeon, std::move(body), true);
    }
}

void QMPvePrepareMenu::onBtnReturnCallback() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->pveKind == PveKind::Story) {
        // Goes back to the chapter the stage belongs to, not to a default one.
        QMUIManager::getInstance()->EnterWorldMap(state->storyType, state->chapterId);
    } else {
        QMUIManager::getInstance()->EnterFB();
    }
}
