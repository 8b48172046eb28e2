/*
 * Describes a single bullet shot at the point chosen by the AI. The bullet base fires it from
 * kSkill, and init binds that descriptor to the id and owner.
 */
#include "Classes/Battle/Skill/Hero/QMSkill023ShockWave.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Fields not named here keep the defaults of QMSkillBulletDesc.
const QMBulletSkill<QMLuaSubSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30066, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::AiPoint}};

const QMSkillFactory kFactory(QMSkill023ShockWave::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill023ShockWave::create(owner); });
} // namespace

QMSkill023ShockWave* QMSkill023ShockWave::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill023ShockWave>(
        [owner](QMSkill023ShockWave* skill) { return skill->init(owner); });
}

bool QMSkill023ShockWave::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
