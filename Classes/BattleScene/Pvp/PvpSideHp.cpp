/*
 * Sums current and maximum HP over one camp's units in the shared hero list; two heroes at
 * 300/1000 and 500/1000 give 800/2000, a share of 0.4.
 */
#include "Classes/BattleScene/Pvp/PvpSideHp.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"

PvpSideHp PvpSideHp::of(UnitCamp camp) {
    PvpSideHp side;
    QMGameState::forEachLive(QMGameState::getInstance()->heroes, [&](const QMUnit* unit) {
        const QMUnitState* stats = unit->getState();
        if (stats == nullptr || unit->getCamp() != camp) return;
        side.cur += stats->getCurHp();
        side.max += stats->GetValue(StateType::Hp);
    });
    return side;
}
