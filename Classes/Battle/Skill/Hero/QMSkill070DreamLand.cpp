/*
 * Gives one Attack buff to opponents and then another to the caster. init turns target selection
 * off, and Fire resolves both constant buff descriptors against this skill before handing them
 * out.
 */
#include "Classes/Battle/Skill/Hero/QMSkill070DreamLand.h"

#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/AttackType.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"

namespace {
using namespace qmskill;

QMSkillBuffDesc opponentBuff() {
    QMSkillBuffDesc buff = QMSkillBuffDesc::prop(sv(2), {{StateBuffType::Attack, sv(1)}});
    buff.startAni = "buff_10";
    return buff;
}

// Made before any skill exists, so sv(1) and sv(2) only name values that build(*this) looks up
// later.
const QMSkillBuffDesc kOpponentBuff = opponentBuff();
const QMSkillBuffDesc kOwnerBuff = QMSkillBuffDesc::prop(sv(2), {{StateBuffType::Attack, sv(0)}}, "buff_11");

const QMSkillFactory kFactory(QMSkill070DreamLand::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill070DreamLand::create(owner); });
} // namespace

QMSkill070DreamLand* QMSkill070DreamLand::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill070DreamLand>(
        [owner](QMSkill070DreamLand* skill) { return skill->init(owner); });
}

bool QMSkill070DreamLand::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    // Passing the current size back changes the selection kind alone.
    setSelection(kSelectNone, getSelectionSize());
    return true;
}

void QMSkill070DreamLand::Fire() {
    const bool pve = QMSkillUnits::isPve();
    const QMBuffConfig opponent = kOpponentBuff.build(*this);
    for (QMUnit* unit : QMSkillUnits::opponents(getOwner(), true)) {
        if (pve) {
            // In PvE a unit that is not a QMBaseEnemy has no row to test, so it is skipped like a
            // non-magic enemy.
            auto* enemy = dynamic_cast<QMBaseEnemy*>(unit);
            if (enemy == nullptr || enemy->getRow().atkType != ATTACK_MAGIC) continue;
        }
        QMSkillEffects::giveBuff(*this, unit, opponent);
    }
    // Stands outside the loop, so the owner gets its buff even when no opponent qualified.
    QMSkillEffects::giveBuff(*this, getOwner(), kOwnerBuff.build(*this));
}
