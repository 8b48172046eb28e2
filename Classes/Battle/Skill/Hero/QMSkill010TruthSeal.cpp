/*
 * Buffs the owner's living allies from a main skill by borrowing the support family's static
 * action.
 */
#include "Classes/Battle/Skill/Hero/QMSkill010TruthSeal.h"

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// A function builds the buff because aniZOrder is changed after prop has made it.
QMSkillBuffDesc sealBuff() {
    QMSkillBuffDesc buff =
        QMSkillBuffDesc::prop(sv(2), {{StateBuffType::AttackSpeed, sv(1)}, {StateBuffType::Attack, sv(0)}}, "buff_16");
    buff.aniZOrder = -1;
    return buff;
}

const QMSupportSpec kSkill{.receiver = QMSupportReceiver::AllAlive, .buff = sealBuff()};

const QMSkillFactory kFactory(QMSkill010TruthSeal::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill010TruthSeal::create(owner); });
} // namespace

QMSkill010TruthSeal* QMSkill010TruthSeal::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill010TruthSeal>(
        [owner](QMSkill010TruthSeal* skill) { return skill->init(owner); });
}

bool QMSkill010TruthSeal::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    // Changes only the mode and passes back the current size, so it must follow the base init.
    setSelection(kSelectNone, getSelectionSize());
    return true;
}

// Null means no prepared buff, so each ally's is built from the values at fire time.
void QMSkill010TruthSeal::Fire() { QMSupportSkill::fireSupport(*this, kSkill, nullptr); }
