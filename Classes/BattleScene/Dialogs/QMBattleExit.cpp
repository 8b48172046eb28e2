/*
 * Turns a finished or abandoned battle into a destination and then goes there. The three static
 * functions only fill in a value, while go() alone calls the navigator and raises the guide event.
 * afterResult depends on more than the battle state it is given: it also asks for the tutorial's
 * progress and the stage table.
 */
#include "Classes/BattleScene/Dialogs/QMBattleExit.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/UI/QMGuideState.h"

QMBattleExit QMBattleExit::leaveBattle(const QMGameState& state) {
    QMBattleExit exit;
    if (state.mode == GameMode::Pve && state.pveKind == PveKind::Dungeon) {
        exit.target = Target::Dungeons;
    } else {
        exit.target = Target::WorldMap;
        exit.storyType = state.storyType;
        exit.chapterId = state.chapterId;
    }
    return exit;
}

QMBattleExit QMBattleExit::afterResult(const QMGameState& state) {
    QMBattleExit exit;
    if (state.mode == GameMode::Pvp) {
        // Any other PvP result keeps the default Stay, for which go() does nothing.
        if (state.pvpKind == PvpKind::Tower) exit.target = Target::Tower;
        return exit;
    }
    if (state.pveKind == PveKind::Dungeon) {
        exit.target = Target::Dungeons;
        return exit;
    }
    exit.target = Target::WorldMap;
    exit.storyType = state.storyType;
    exit.chapterId = state.chapterId;
    if (!state.passNewStage) return exit;
    // Tested before the other groups, so it wins if several are running, and it keeps the world
    // map as target where those below switch to the main menu.
    if (QMGuideState::isInGuide(13)) {
        exit.resumeGuideGroup = 13;
        return exit;
    }
    for (int group : {1, 5, 9, 11}) {
        if (QMGuideState::isInGuide(group)) {
            exit.target = Target::MainMenu;
            exit.resumeGuideGroup = group;
            return exit;
        }
    }
    // Only the chapter is taken from the next stage, so the map moves on when that stage lies in
    // another chapter. Without a table or a next stage it opens at the chapter just fought.
    const QMStageInfo* stages = QMDataManager::getInstance()->m_StageInfo.get();
    if (const Stage_Info* next =
            stages ? stages->getNextStage(state.storyType, state.chapterId, state.stageId) : nullptr) {
        exit.chapterId = next->chapterId;
    }
    return exit;
}

QMBattleExit QMBattleExit::shortcut(int button) {
    QMBattleExit exit;
    switch (button) {
        case 1:
        case 3: exit.target = Target::HeroList; break;
        case 2: exit.target = Target::Gacha; break;
        case 4:
            exit.target = Target::WorldMap;
            exit.storyType = STORY_HARD;
            // Chapter ids are built as tag * 1000 + number; a tag of 2, for example, would give
            // 2001.
            exit.chapterId = Constant::ID_TAG_CHAPTER_HARD * 1000 + 1;
            break;
        default: break;
    }
    return exit;
}

void QMBattleExit::go() const {
    QMUIManager* ui = QMUIManager::getInstance();
    switch (target) {
        // Returns instead of breaking, so staying skips the guide event as well.
        case Target::Stay: return;
        case Target::Dungeons: ui->EnterFB(); break;
        case Target::WorldMap: ui->EnterWorldMap(storyType, chapterId); break;
        case Target::MainMenu: ui->EnterMainMenu(); break;
        case Target::Tower: ui->EnterTower(); break;
        case Target::HeroList: ui->EnterHouse(); break;
        case Target::Gacha: ui->EnterGashapon(); break;
    }
    if (resumeGuideGroup != 0) {
        ResumeGuidePayload resume{resumeGuideGroup, 1};
        ObserverCenter::getInstance()->notify(EVENT_RESUME_GUIDE, &resume);
    }
}
