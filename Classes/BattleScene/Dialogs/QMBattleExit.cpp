#include "Classes/BattleScene/Dialogs/QMBattleExit.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"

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

void QMBattleExit::go() const {
    QMUIManager* ui = QMUIManager::getInstance();
    switch (target) {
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
