/*
 * Hits heroes around the owner once and stuns them with a buff built ahead of firing. initArea
 * builds the stun first, then onValuesChanged builds it again when the enemy's values arrive, and
 * Fire hands over the finished list.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill011Earthshaker.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The stun's duration is the enemy row's sv1, set after init.
const QMAreaSkill<QMLuaSubSkill>::Descriptor kSkill{
    .areas = {QMSkillAreaDesc{.aoeId = 40006,
                              .width = k(1500.0f),
                              .height = k(300.0f),
                              .damage = QMSkillDamage::factorOf(sv(0)),
                              .place = QMSkillPlace::OwnerPos,
                              .targetType = UnitType::Hero,
                              .buffs = {QMSkillBuffDesc::stun(sv(1), k(100.0f))},
                              .prepared = true}},
    .preparedFollowsValues = true};

const QMSkillFactory kFactory(QMEnemySkill011Earthshaker::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill011Earthshaker::create(owner); });
} // namespace

QMEnemySkill011Earthshaker* QMEnemySkill011Earthshaker::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill011Earthshaker>(
        [owner](QMEnemySkill011Earthshaker* skill) { return skill->init(owner); });
}

// preparedFollowsValues must stay set: without it the stun would keep the duration read during
// this call, before the enemy row's values were in place.
bool QMEnemySkill011Earthshaker::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
