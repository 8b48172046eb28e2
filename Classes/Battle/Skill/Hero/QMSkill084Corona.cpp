/*
 * Sets up a support skill that toughens one random living ally, with the support base choosing the
 * receiver.
 */
#include "Classes/Battle/Skill/Hero/QMSkill084Corona.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Both stats sit in one buff, so they share the duration sv2 and go to the same ally.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::RandomAlive,
                  .buff = QMSkillBuffDesc::prop(
                      sv(2), {{StateBuffType::MagicResist, sv(0)}, {StateBuffType::Armor, sv(1)}}, "buff_6")};

const QMSkillFactory kFactory(QMSkill084Corona::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill084Corona::create(owner); });
} // namespace

QMSkill084Corona* QMSkill084Corona::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill084Corona>([owner](QMSkill084Corona* skill) { return skill->init(owner); });
}

bool QMSkill084Corona::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
