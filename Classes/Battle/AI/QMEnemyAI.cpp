/*
 * Decides whether an enemy can attack and whom, from its strategy number. Reach is tested in
 * isHaveTarget only; getTarget returns a unit however far away the enemy stands. A number outside
 * EnemyAtkPriority, such as the initial 0, yields no target from either.
 */
#include "Classes/Battle/AI/QMEnemyAI.h"

#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
std::vector<QMUnit*> attackableHeroes(bool frontRow) {
    std::vector<QMUnit*> picked;
    for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) {
        auto* hero = dynamic_cast<QMBaseHero*>(unit);
        if (hero == nullptr || !hero->ifBeAttackAble()) continue;
        // Keeps the heroes whose row matches the flag: slot 4 passes with frontRow true, slot 1
        // with frontRow false.
        if ((hero->getSlot() >= 3) == frontRow) picked.push_back(hero);
    }
    return picked;
}
} // namespace

bool QMEnemyAI::inReach() const {
    QMUnit* unit = m_unit.get();
    const QMCollider* body = unit ? unit->getBodyCollider() : nullptr;
    if (body == nullptr) return false;
    const float range = unit->getState()->GetValue(StateType::AttackRange);
    // With the border at 360 and a range of 300, a left edge at 650 is in reach (290) and one at
    // 660 is not (300).
    return body->getBoundingRect().getMinX() - Constant::ENEMY_AREA_LEFT < range;
}

bool QMEnemyAI::isHaveTarget() {
    switch (static_cast<EnemyAtkPriority>(m_strategy)) {
        case EnemyAtkPriority::Ship: {
            QMBaseShip* ship = QMGameState::getInstance()->getShip();
            return ship != nullptr && !ship->isDead() && inReach();
        }
        case EnemyAtkPriority::FrontHero:
        case EnemyAtkPriority::BackHero: {
            if (!inReach()) return false;
            bool any = false;
            // An attackable hero of either row is enough, because getTarget falls back to the
            // other row.
            QMGameState::forEachLive(QMGameState::getInstance()->heroes,
                                     [&any](QMUnit* hero) { any = any || hero->ifBeAttackAble(); });
            return any;
        }
    }
    return false;
}

QMUnit* QMEnemyAI::getTarget() {
    switch (static_cast<EnemyAtkPriority>(m_strategy)) {
        case EnemyAtkPriority::Ship: {
            QMBaseShip* ship = QMGameState::getInstance()->getShip();
            return ship != nullptr && !ship->isDead() ? ship : nullptr;
        }
        case EnemyAtkPriority::FrontHero:
        case EnemyAtkPriority::BackHero: {
            const bool frontFirst = static_cast<EnemyAtkPriority>(m_strategy) == EnemyAtkPriority::FrontHero;
            std::vector<QMUnit*> pool = attackableHeroes(frontFirst);
            if (pool.empty()) pool = attackableHeroes(!frontFirst);
            if (pool.empty()) return nullptr;
            // Drawn anew on each call and not remembered, so two calls in a row may name different
            // heroes.
            return pool[static_cast<size_t>(QMGameState::getInstance()->random.pick(static_cast<int>(pool.size())))];
        }
    }
    return nullptr;
}
