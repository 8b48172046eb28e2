#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/QMSingletons.h"

#include <algorithm>

#include "Classes/Battle/Entity/QMEnity.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"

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
    ship.reset();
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
    autoAI.reset();
    stageController = nullptr;
    pvpAutoAI.reset();
    opponentEnergy = 0.0f;
    pvpTimeLeft = 0.0f;
    opponent.reset();
}

float QMGameState::recoverEnergy(float pool, float recoverPerSecond, float dt) {
    const float sum = pool + dt * recoverPerSecond;
    return sum < kMaxEnergy ? sum : kMaxEnergy;
}

QMBaseShip* QMGameState::getShip() const { return ship.get(); }
std::vector<QMUnit*> QMGameState::liveHeroes() const { return live(heroes); }
std::vector<QMUnit*> QMGameState::liveEnemies() const { return live(enemies); }

namespace {
// True when the entry leaves its list: its object is gone, or destroyed (then it also
// leaves the field, which frees it once nothing else holds it).
template <class T>
bool sweepEntry(const QMHandle<T>& entry, std::vector<engine::RefPtr<QMEnity>>& leaving) {
    T* object = entry.get();
    if (object == nullptr) return true;
    auto* entity = static_cast<QMEnity*>(object);
    if (!entity->isDestroyed()) return false;
    leaving.emplace_back(entity);
    return true;
}

template <class T>
size_t sweepList(std::vector<QMHandle<T>>& list, std::vector<engine::RefPtr<QMEnity>>& leaving) {
    const size_t before = list.size();
    std::erase_if(list, [&](const QMHandle<T>& entry) { return sweepEntry(entry, leaving); });
    return before - list.size();
}
} // namespace

size_t QMGameState::sweep() {
    // Everything that leaves is collected first and only then taken off the field, so a
    // removal that frees an object cannot disturb a list being walked. Heroes and the ship
    // are never taken: a fallen hero lies on the field in its death pose, and the HUD's
    // skill buttons find their heroes by their place in the list.
    std::vector<engine::RefPtr<QMEnity>> leaving;
    const size_t removed = sweepList(bullets, leaving) + sweepList(aoes, leaving) + sweepList(enemies, leaving);
    for (const auto& entity : leaving) entity->removeFromParent();
    return removed;
}

void QMGameState::forget(const QMEnity* entity) {
    const auto same = [entity](const auto& entry) { return static_cast<const QMEnity*>(entry.get()) == entity; };
    std::erase_if(heroes, same);
    std::erase_if(enemies, same);
    std::erase_if(bullets, same);
    std::erase_if(aoes, same);
    if (same(ship)) ship.reset();
}
// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMGameState", QMSingletons::kBattle, &QMGameState::resetInstance};
