/*
 * Answers the questions skills ask about the battlefield by combining the global game state with
 * the owner's AI. Point and enemy queries go through heroAI, while ally and opponent queries
 * filter the live unit lists by camp and condition. The lowest-health and random choices then pick
 * from the result of allies. No state is kept here, but randomAlly advances the game's shared
 * random generator.
 */
#include "Classes/Battle/Skill/QMSkillUnits.h"

#include "Classes/Battle/AI/QMAI.h"
#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/VornTools.h"

bool QMSkillUnits::isPve() { return QMGameState::getInstance()->mode == GameMode::Pve; }
bool QMSkillUnits::isPvp() { return QMGameState::getInstance()->mode == GameMode::Pvp; }

QMHeroAI* QMSkillUnits::heroAI(QMUnit* owner) {
    // dynamic_cast passes null through, so a null owner gives null here and the "none" answer in
    // the four queries built on this method.
    auto* hero = dynamic_cast<QMBaseHero*>(owner);
    return hero != nullptr ? dynamic_cast<QMHeroAI*>(hero->getAI()) : nullptr;
}

engine::Vec2 QMSkillUnits::smallSkillPoint(QMUnit* owner) {
    QMHeroAI* ai = heroAI(owner);
    return ai != nullptr ? ai->getPosBySmallSkill() : engine::Vec2();
}

engine::Vec2 QMSkillUnits::mainSkillPoint(QMUnit* owner) {
    QMHeroAI* ai = heroAI(owner);
    return ai != nullptr ? ai->getPosByMainSkill() : engine::Vec2();
}

QMUnit* QMSkillUnits::enemyBySmallSkill(QMUnit* owner) {
    QMHeroAI* ai = heroAI(owner);
    return ai != nullptr ? ai->getEnemyBySmallSkill() : nullptr;
}

QMUnit* QMSkillUnits::enemyByMainSkill(QMUnit* owner) {
    QMHeroAI* ai = heroAI(owner);
    return ai != nullptr ? ai->getEnemyByMainSkill() : nullptr;
}

QMUnit* QMSkillUnits::aiTarget(QMUnit* owner) {
    // A hero is settled on this line even when it has no AI; the enemy branch is never tried for
    // it.
    if (auto* hero = dynamic_cast<QMBaseHero*>(owner)) return hero->getAI() != nullptr ? hero->getAI()->getTarget() : nullptr;
    if (auto* enemy = dynamic_cast<QMBaseEnemy*>(owner)) {
        QMAI* ai = enemy->getAI();
        return ai != nullptr ? ai->getTarget() : nullptr;
    }
    return nullptr;
}

QMUnit* QMSkillUnits::shipUnit() { return QMGameState::getInstance()->ship.get(); }

std::vector<QMUnit*> QMSkillUnits::heroes() { return QMGameState::live(QMGameState::getInstance()->heroes); }

std::vector<QMUnit*> QMSkillUnits::enemies() { return QMGameState::live(QMGameState::getInstance()->enemies); }

std::vector<QMUnit*> QMSkillUnits::allies(QMUnit* owner, AllyFilter filter) {
    std::vector<QMUnit*> list;
    for (QMUnit* unit : heroes()) {
        if (unit->getCamp() != owner->getCamp()) continue;
        // NotDead looks only at death, while Attackable leaves the decision to the unit's own
        // ifBeAttackAble.
        const bool ok = filter == AllyFilter::NotDead ? !unit->isDead() : unit->ifBeAttackAble();
        if (ok) list.push_back(unit);
    }
    return list;
}

std::vector<QMUnit*> QMSkillUnits::opponents(QMUnit* owner, bool attackableOnly) {
    std::vector<QMUnit*> list;
    // In PvE the owner is not consulted, so every caller gets the same list; any other mode
    // compares camps among the heroes.
    if (isPve()) {
        list = enemies();
    } else {
        for (QMUnit* unit : heroes())
            if (unit->getCamp() != owner->getCamp()) list.push_back(unit);
    }
    if (attackableOnly) std::erase_if(list, [](QMUnit* unit) { return !unit->ifBeAttackAble(); });
    return list;
}

QMUnit* QMSkillUnits::lowestHealthAlly(QMUnit* owner, AllyFilter filter) {
    QMUnit* choice = owner;
    // Starting at 1.0 with a >= comparison, an ally at full health also replaces the initial
    // choice. The owner is therefore the fallback for when no ally passes the filter.
    float best = 1.0f;
    for (QMUnit* unit : allies(owner, filter)) {
        const QMUnitState* stats = unit->getState();
        const float maxHp = stats->GetValue(StateType::Hp);
        // A maximum of zero or less counts as full health, which avoids dividing by zero.
        const float ratio = maxHp > 0.0f ? static_cast<float>(stats->getCurHp()) / maxHp : 1.0f;
        // Equality lets the later ally win: with 50 of 100 followed by 30 of 60, both ratios are
        // 0.5 and the second unit is chosen.
        if (best >= ratio) {
            choice = unit;
            best = ratio;
        }
    }
    return choice;
}

QMUnit* QMSkillUnits::randomAlly(QMUnit* owner) {
    const std::vector<QMUnit*> list = allies(owner, AllyFilter::NotDead);
    // Returns before drawing, so an empty list does not advance the generator and shift later
    // random results.
    if (list.empty()) return nullptr;
    const double r = QMGameState::getInstance()->random.nextUnit();
    // Scales the draw to an index and cuts off the fraction: with four allies, 0.6 gives 2.4 and
    // so index 2.
    size_t index = static_cast<size_t>(r * static_cast<double>(list.size()));
    // Keeps the index within the list should the product reach its size, as a draw of 1.0 would.
    if (index >= list.size()) index = list.size() - 1;
    return list[index];
}

engine::Vec2 QMSkillUnits::gridPosition(QMUnit* unit) {
    auto* hero = dynamic_cast<QMBaseHero*>(unit);
    // A unit that is not a hero is dereferenced here, so null is not accepted.
    if (hero == nullptr) return unit->getPosition();
    const GameMode mode = QMGameState::getInstance()->mode;
    if (mode == GameMode::Pve) return VornTools::getHeroGridPos(hero->getSlot());
    // The PvP lookup needs the camp as well as the slot, since heroes of both sides are placed by
    // slot.
    if (mode == GameMode::Pvp) return VornTools::getPVPHeroGridPos(hero->getSlot(), static_cast<int>(hero->getCamp()));
    return unit->getPosition();
}

bool QMSkillUnits::attackableHeroInSlots(std::initializer_list<int> slots) {
    // Heroes of every camp are checked, not just one side; an empty slot list gives false.
    for (QMUnit* unit : heroes()) {
        auto* hero = dynamic_cast<QMBaseHero*>(unit);
        if (hero == nullptr || !hero->ifBeAttackAble()) continue;
        for (int slot : slots)
            if (hero->getSlot() == slot) return true;
    }
    return false;
}
