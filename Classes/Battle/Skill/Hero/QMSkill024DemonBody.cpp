/*
 * Gives its owner two defensive bonuses through the stat passive base. kSkill lists the stats, and
 * init passes the list on with the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill024DemonBody.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The values are separate: Armor reads sv0, MagicResist sv1.
const std::vector<QMSkillBuffProp> kSkill = {{StateBuffType::Armor, sv(0)}, {StateBuffType::MagicResist, sv(1)}};

const QMSkillFactory kFactory(QMSkill024DemonBody::kId, [](QMUnit* owner) -> QMBaseSkill* { return QMSkill024DemonBody::create(owner); });
} // namespace

QMSkill024DemonBody* QMSkill024DemonBody::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill024DemonBody>([owner](QMSkill024DemonBody* skill) { return skill->init(owner); });
}

bool QMSkill024DemonBody::init(QMUnit* owner) { return initPassive(kId, owner, kSkill); }
