/*
 * Sets up a support skill that speeds up the attacks of the whole living team, with the support
 * base applying the buff.
 */
#include "Classes/Battle/Skill/Hero/QMSkill075TigerJump.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The time comes before the stat list: sv1 is the duration and sv0 the AttackSpeed amount.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::AllAlive,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::AttackSpeed, sv(0)}}, "buff_13")};

const QMSkillFactory kFactory(QMSkill075TigerJump::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill075TigerJump::create(owner); });
} // namespace

QMSkill075TigerJump* QMSkill075TigerJump::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill075TigerJump>(
        [owner](QMSkill075TigerJump* skill) { return skill->init(owner); });
}

bool QMSkill075TigerJump::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
