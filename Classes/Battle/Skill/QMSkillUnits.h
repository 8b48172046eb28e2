#pragma once
// How skills find units: the owner's AI answers, the ally and opponent sets of
// the battle state, the lowest-health and random ally choices, and where a hero
// stands in its formation. Everything is read at the moment of the call; keep
// none of the pointers across frames (hold a QMHandle instead).

#include "engine/base/Geometry.h"

#include <initializer_list>
#include <vector>

class QMHeroAI;
class QMUnit;

class QMSkillUnits {
public:
    enum class AllyFilter { NotDead, Attackable };

    static bool isPve();
    static bool isPvp();

    // The hero AI of a hero owner; null for any other unit.
    static QMHeroAI* heroAI(QMUnit* owner);
    // (0, 0) when the owner has no hero AI, as the AI answers "none".
    static engine::Vec2 smallSkillPoint(QMUnit* owner);
    static engine::Vec2 mainSkillPoint(QMUnit* owner);
    static QMUnit* enemyBySmallSkill(QMUnit* owner);
    static QMUnit* enemyByMainSkill(QMUnit* owner);
    // The owner's AI's current target (heroes and enemies).
    static QMUnit* aiTarget(QMUnit* owner);

    // The PvE ship as a unit; null in PvP.
    static QMUnit* shipUnit();
    static std::vector<QMUnit*> heroes();
    static std::vector<QMUnit*> enemies();
    // Heroes of the owner's camp passing the filter, in list order (the owner
    // among them).
    static std::vector<QMUnit*> allies(QMUnit* owner, AllyFilter filter);
    // PvE: the enemy list; PvP: the heroes of another camp. Attackable only when asked.
    static std::vector<QMUnit*> opponents(QMUnit* owner, bool attackableOnly);

    // The ally with the lowest share of its hit points (the owner when none is
    // lower than full); ties go to the later ally.
    static QMUnit* lowestHealthAlly(QMUnit* owner, AllyFilter filter);
    // One of the owner's not-dead allies, drawn from the game's generator.
    static QMUnit* randomAlly(QMUnit* owner);

    // Whether an attackable hero of the battle's hero list stands in one of the slots.
    static bool attackableHeroInSlots(std::initializer_list<int> slots);

    // PvE and PvP formation place of a hero by its slot and camp; any other unit
    // or mode: where it stands now.
    static engine::Vec2 gridPosition(QMUnit* unit);
};
