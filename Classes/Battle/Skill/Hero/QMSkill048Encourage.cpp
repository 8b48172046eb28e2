/*
 * Configures a support skill that hands a timed buff to one unit; init passes the constant spec to
 * initSupport.
 */
#include "Classes/Battle/Skill/Hero/QMSkill048Encourage.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The duration comes first, then the stat and its amount: sv(1) = 5 and sv(0) = 20 mean +20
// AttackSpeed for 5 s.
const QMSupportSpec kSkill =
    QMSupportSpec{.receiver = QMSupportReceiver::RandomAlive,
                  .buff = QMSkillBuffDesc::prop(sv(1), {{StateBuffType::AttackSpeed, sv(0)}}, "buff_7")};

const QMSkillFactory kFactory(QMSkill048Encourage::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill048Encourage::create(owner); });
} // namespace

QMSkill048Encourage* QMSkill048Encourage::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill048Encourage>(
        [owner](QMSkill048Encourage* skill) { return skill->init(owner); });
}

bool QMSkill048Encourage::init(QMUnit* owner) { return initSupport(kId, owner, kSkill); }
