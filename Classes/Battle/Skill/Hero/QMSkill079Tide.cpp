/*
 * Sets up a main skill that sends one bullet across the field and pushes back those it hits, with
 * the shared bullet base doing the launch.
 */
#include "Classes/Battle/Skill/Hero/QMSkill079Tide.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Direction comes from the owner's camp and the start from the field, so the cast needs no aim and
// the selection is none. sv2 sets the strength of the knock back.
const QMBulletSkill<QMLuaMainSkill>::Descriptor kSkill{QMSkillBulletDesc{.bulletId = 30050,
                                                                         .shape = QMBulletShape::Unlock,
                                                                         .aim = QMBulletAim::CampForward,
                                                                         .start = QMBulletStart::FieldLeftMiddle,
                                                                         .buffs = {QMSkillBuffDesc::knockBack(sv(2))}},
                                                       QMSkillSelection::none()};

const QMSkillFactory kFactory(QMSkill079Tide::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill079Tide::create(owner); });
} // namespace

QMSkill079Tide* QMSkill079Tide::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill079Tide>([owner](QMSkill079Tide* skill) { return skill->init(owner); });
}

bool QMSkill079Tide::init(QMUnit* owner) { return initBullet(kId, owner, kSkill); }
