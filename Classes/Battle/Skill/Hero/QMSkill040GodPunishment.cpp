/*
 * Configures a main skill that repeats one instant area several times; the timing and the area
 * live in one descriptor, which init gives to initAreaVolley.
 */
#include "Classes/Battle/Skill/Hero/QMSkill040GodPunishment.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Strikes land at AiPoint, so nothing has to be aimed: the selection kind is kSelectNone, though
// it still carries the size sv(2) by sv(3).
const QMAreaVolleySkill::Descriptor kSkill{
    {"QMSkill040GodPunishment", sv(4), 2.0, true, QMSkillSelection{QMLuaMainSkill::kSelectNone, sv(2), sv(3)}},
    QMSkillAreaDesc{.aoeId = 40015, .place = QMSkillPlace::AiPoint}};

const QMSkillFactory kFactory(QMSkill040GodPunishment::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill040GodPunishment::create(owner); });
} // namespace

QMSkill040GodPunishment* QMSkill040GodPunishment::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill040GodPunishment>(
        [owner](QMSkill040GodPunishment* skill) { return skill->init(owner); });
}

bool QMSkill040GodPunishment::init(QMUnit* owner) { return initAreaVolley(kId, owner, kSkill); }
