#pragma once
// What a skill produces, in one place: area effects and bullets asked of the
// battle scene (EVENT_CREATE_AOE / EVENT_CREATE_BULLET with a request on the
// stack; the scene builds the object during the call), buffs given to units,
// and the heal visual.

#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Skill/Family/QMSkillAreaDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillBulletDesc.h"
#include "Classes/Battle/Unit/QMAtkValue.h"
#include "engine/base/Geometry.h"

#include <vector>

class QMAoeConfig;
class QMBaseSkill;
class QMBulletConfig;
class QMUnit;

// What a bullet skill aims with, resolved by its cast base.
struct QMBulletAimInput {
    engine::Vec2 aiPoint; // the sub skill's AI point
    engine::Vec2 castPoint; // the main skill's target point
    float castAngle = 0.0f; // the main skill's angle
};

class QMSkillEffects {
public:
    // angle = atan2 of the offset, in degrees counter-clockwise from +x.
    static float angleTo(engine::Vec2 from, engine::Vec2 to);

    // Where an area of `spec` goes; `aim` is the cast's point or the AI point.
    static engine::Vec2 place(const QMBaseSkill& skill, const QMSkillAreaDesc& spec, engine::Vec2 aim);
    // Places one area of `spec` at `at`, with `record` when given (else the
    // descriptor's damage now) and the `prepared` buffs when given (else the descriptor's
    // buffs now).
    static void placeArea(const QMBaseSkill& skill, const QMSkillAreaDesc& spec, engine::Vec2 at,
                          const std::vector<QMBuffConfig>* prepared = nullptr, const QMAtkValue* record = nullptr);
    // Fires the bullets of `spec`; false when it needs a target and has none.
    static bool fireBullets(const QMBaseSkill& skill, const QMSkillBulletDesc& spec, const QMBulletAimInput& aim,
                            const std::vector<QMBuffConfig>* prepared = nullptr);

    static void requestArea(QMAoeConfig* config, engine::Vec2 at);
    static void requestBullet(QMBulletConfig* config, engine::Vec2 from);

    // A buff from `config`, the skill's owner as its caster, added to `unit`.
    static void giveBuff(const QMBaseSkill& skill, QMUnit* unit, const QMBuffConfig& config);
    // The healing flash on a unit: plays once, then removes itself.
    static void showHeal(QMUnit* unit);
};
