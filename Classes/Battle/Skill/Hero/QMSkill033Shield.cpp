/*
 * Describes a self-buff that raises Armor for a time. The support base applies it from kSkill, and
 * as the receiver is the owner, no other unit is involved.
 */
#include "Classes/Battle/Skill/Hero/QMSkill033Shield.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The first argument of prop is the time, the list holds the stat changes.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::Owner,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::Armor, sv(0)}}, "buff_6"),
                  .prepared = true};

const QMSkillFactory kFactory(QMSkill033Shield::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill033Shield::create(owner); });
} // namespace

QMSkill033Shield* QMSkill033Shield::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill033Shield>([owner](QMSkill033Shield* skill) { return skill->init(owner); });
}

bool QMSkill033Shield::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
