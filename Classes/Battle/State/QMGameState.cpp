#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Tools/QMSingletons.h"

#include <algorithm>

std::unique_ptr<QMGameState>& QMGameState::slot() {
    // Destroyed at process exit; never while the game runs.
    static std::unique_ptr<QMGameState> instance;
    return instance;
}

QMGameState* QMGameState::getInstance() {
    auto& instance = slot();
    if (!instance) instance.reset(new QMGameState());
    return instance.get();
}

void QMGameState::resetInstance() { slot().reset(); }

void QMGameState::addAwards(RewardMainType mainType, int subType, int count) {
    auto same = std::find_if(awards.begin(), awards.end(), [&](const Reward& award) {
        return award.mainType == mainType && award.subType == subType;
    });
    if (same != awards.end())
        same->count += count;
    else
        awards.push_back(Reward{mainType, subType, count});
}

void QMGameState::reset() {
    result = BattleResult::None;
    paused = false;
    mainSkillCount = 0;
    timeStop = false;
    ship = nullptr;
    energy = 0.0f;
    heroes.clear();
    bullets.clear();
    aoes.clear();
    enemies.clear();
    awards.clear();
    chapterId = 0;
    stageId = 0;
    dungeonType = 1;
    dungeonDifficult = 2;
    autoAI = nullptr;
    stageController = nullptr;
    pvpAutoAI = nullptr;
    opponentEnergy = 0.0f;
    pvpTimeLeft = 0.0f;
    opponent.reset();
}

float QMGameState::recoverEnergy(float pool, float recoverPerSecond, float dt) {
    const float sum = pool + dt * recoverPerSecond;
    return sum < kMaxEnergy ? sum : kMaxEnergy;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMGameState", QMSingletons::kBattle, &QMGameState::resetInstance};
