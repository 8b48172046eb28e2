/*
 * Describes an instant area as data in kSkill and leaves the cast to the area base.
 */
#include "Classes/Battle/Skill/Hero/QMSkill012Judgement.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// Only the id and the place are named, so size and timing stay at the descriptor's defaults.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40003, .place = QMSkillPlace::AiPoint}}};

const QMSkillFactory kFactory(QMSkill012Judgement::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill012Judgement::create(owner); });
} // namespace

QMSkill012Judgement* QMSkill012Judgement::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill012Judgement>(
        [owner](QMSkill012Judgement* skill) { return skill->init(owner); });
}

bool QMSkill012Judgement::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
