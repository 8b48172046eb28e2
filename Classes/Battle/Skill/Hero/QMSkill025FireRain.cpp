/*
 * Describes a volley of short-lived damaging areas. The volley part of the descriptor sets how
 * many are placed and how far apart, the area part sets what each one does, and the base runs both
 * after init.
 */
#include "Classes/Battle/Skill/Hero/QMSkill025FireRain.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// An area lasts 0.8 s with a hit every 0.2 s, so about four quarter hits add up to one full
// damage. Areas start 0.5 s apart, so neighbours overlap for 0.3 s.
const QMAreaVolleySkill::Descriptor kSkill{{"QMSkillFireRain", k(3.0f), 0.5, false, QMSkillSelection::none()},
                                           QMSkillAreaDesc{.aoeId = 40007,
                                                           .interval = true,
                                                           .duration = k(0.8f),
                                                           .every = k(0.2f),
                                                           .damage = QMSkillDamage::of(QMDamageRule::Quarter),
                                                           .place = QMSkillPlace::AiPoint},
                                           QMAreaVolleySkill::Aim::RowSweep};

const QMSkillFactory kFactory(QMSkill025FireRain::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill025FireRain::create(owner); });
} // namespace

QMSkill025FireRain* QMSkill025FireRain::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill025FireRain>(
        [owner](QMSkill025FireRain* skill) { return skill->init(owner); });
}

bool QMSkill025FireRain::init(QMUnit* owner) { return initAreaVolley(kId, owner, kSkill); }
