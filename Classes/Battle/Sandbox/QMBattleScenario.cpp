#include "Classes/Battle/Sandbox/QMBattleScenario.h"

#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/QMStageEnemyInfo.h"

namespace {
EnemyValue enemy(int enemyId, int hp, float atk) {
    EnemyValue v;
    v.enemyId = enemyId;
    v.enemyLv = 3;
    v.enemyHp = hp;
    v.enemyAtk = atk;
    return v;
}

void addHeroes(QMBattleSandbox* field, const int (*heroes)[2], int count, int level) {
    for (int i = 0; i < count; ++i) {
        QMHeroValue value;
        value.setInfo(heroes[i][0], level, 3);
        field->addHero(value, heroes[i][1]);
    }
}
} // namespace

void QMBattleScenario::build(QMBattleSandbox* field, Kind kind, long seed) {
    QMGameState* state = QMGameState::getInstance();
    state->mode = GameMode::Pve;
    state->random.seed(seed);
    field->addShip();
    if (kind == Kind::SeededFight) {
        // Ranged heroes: the sample tables give the melee rows no bullet.
        const int heroes[][2] = {{10002, 0}, {10003, 1}, {10005, 3}};
        addHeroes(field, heroes, 3, 20);
        // A melee and a ranged enemy at the ship, a beetle, a plant and a front-row hunter.
        field->addEnemy(enemy(20001, 900, 40), {1150, 260});
        field->addEnemy(enemy(20004, 700, 35), {1250, 420});
        field->addEnemy(enemy(20003, 800, 45), {1300, 330});
        field->addEnemy(enemy(20009, 600, 30), {1100, 500});
        field->addEnemy(enemy(20002, 900, 40), {1350, 380});
    } else {
        const int heroes[][2] = {{10002, 0}, {10003, 1}, {10005, 2}, {10006, 3}, {10008, 4}, {10009, 5}};
        addHeroes(field, heroes, 6, 40);
        // Forty enemies of the fifteen rows, eight columns of five rows, entering from the right.
        for (int i = 0; i < 40; ++i) {
            const int enemyId = 20001 + i % 15;
            // Plants never walk: they are rooted inside the heroes' reach.
            const bool plant = enemyId == 20009 || enemyId == 20010;
            const float x = plant ? 1000.0f : 1150.0f + 90.0f * static_cast<float>(i / 5);
            const float y = 230.0f + 70.0f * static_cast<float>(i % 5);
            field->addEnemy(enemy(enemyId, 300, 20), {x, y});
        }
    }
    field->startFight();
}

bool QMBattleScenario::isOver() {
    const QMGameState* state = QMGameState::getInstance();
    const QMBaseShip* ship = state->getShip();
    return state->liveEnemies().empty() || ship == nullptr || ship->isDead();
}

bool QMBattleScenario::isWon() {
    const QMGameState* state = QMGameState::getInstance();
    const QMBaseShip* ship = state->getShip();
    return state->liveEnemies().empty() && ship != nullptr && !ship->isDead();
}
