/*
 * Configures a main skill that drops a series of instant areas; init passes initAreaVolley a
 * descriptor holding the strike count, the time span and the area.
 */
#include "Classes/Battle/Skill/Hero/QMSkill049PrincessFury.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The count sv(4) can change while the span stays at 2.0 s, so a higher count packs the strikes
// closer together instead of lengthening the skill.
const QMAreaVolleySkill::Descriptor kSkill{
    {"QMSkill049PrincessFury", sv(4), 2.0, true, QMSkillSelection{QMLuaMainSkill::kSelectNone, sv(2), sv(3)}},
    QMSkillAreaDesc{.aoeId = 40018, .place = QMSkillPlace::AiPoint}};

const QMSkillFactory kFactory(QMSkill049PrincessFury::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill049PrincessFury::create(owner); });
} // namespace

QMSkill049PrincessFury* QMSkill049PrincessFury::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill049PrincessFury>(
        [owner](QMSkill049PrincessFury* skill) { return skill->init(owner); });
}

bool QMSkill049PrincessFury::init(QMUnit* owner) { return initAreaVolley(kId, owner, kSkill); }
