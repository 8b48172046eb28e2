/*
 * Configures a main skill that shoots a stunning bullet in a chosen direction; the descriptor
 * holds both the bullet and the selection, and init passes it to initBullet.
 */
#include "Classes/Battle/Skill/Hero/QMSkill046RhythmMaster.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// CastAngle takes its heading from the cast, so the selection must be a direction; a selection of
// none would leave the bullet without a chosen angle.
const QMBulletSkill<QMLuaMainSkill>::Descriptor kSkill{
    QMSkillBulletDesc{.bulletId = 30034,
                      .shape = QMBulletShape::Unlock,
                      .aim = QMBulletAim::CastAngle,
                      .buffs = {QMSkillBuffDesc::stun(sv(2), k(0.0f))}},
    QMSkillSelection::direction(100.0f, 50.0f)};

const QMSkillFactory kFactory(QMSkill046RhythmMaster::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill046RhythmMaster::create(owner); });
} // namespace

QMSkill046RhythmMaster* QMSkill046RhythmMaster::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill046RhythmMaster>(
        [owner](QMSkill046RhythmMaster* skill) { return skill->init(owner); });
}

bool QMSkill046RhythmMaster::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
