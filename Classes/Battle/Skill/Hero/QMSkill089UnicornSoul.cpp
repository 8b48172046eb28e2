/*
 * Sets up a sub skill that places area 40033 at the AI point and adds no buffs to it. The factory
 * object's lambda leads to create, then init, which passes the constant descriptor to initArea.
 */
#include "Classes/Battle/Skill/Hero/QMSkill089UnicornSoul.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40033, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill089UnicornSoul::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill089UnicornSoul::create(owner); });
} // namespace

QMSkill089UnicornSoul* QMSkill089UnicornSoul::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill089UnicornSoul>(
        [owner](QMSkill089UnicornSoul* skill) { return skill->init(owner); });
}

bool QMSkill089UnicornSoul::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
