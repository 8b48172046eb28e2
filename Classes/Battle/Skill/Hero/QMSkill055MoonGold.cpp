/*
 * Configures a main skill that places a ticking damage area at the aimed point; init gives
 * initArea a descriptor with the area and its selection.
 */
#include "Classes/Battle/Skill/Hero/QMSkill055MoonGold.h"

#include "Classes/Battle/Skill/QMSkillFactory.h"

namespace {
using namespace qmskill;

// The divisor follows from the timing: 2.0 / 0.4 = 5 ticks, so damage of 100 gives 20 per tick and
// 100 for a target that stays throughout. Keep the three numbers in step. splitFloat divides in
// float, unlike split with its double argument.
const QMAreaSkill<QMLuaMainSkill>::Descriptor kSkill{{QMSkillAreaDesc{.aoeId = 40019,
                                                                      .interval = true,
                                                                      .duration = k(2.0f),
                                                                      .every = k(0.4f),
                                                                      .damage = QMSkillDamage::splitFloat(5.0f),
                                                                      .place = QMSkillPlace::CastPoint}},
                                                     QMSkillSelection::area()};

const QMSkillFactory kFactory(QMSkill055MoonGold::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill055MoonGold::create(owner); });
} // namespace

QMSkill055MoonGold* QMSkill055MoonGold::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill055MoonGold>(
        [owner](QMSkill055MoonGold* skill) { return skill->init(owner); });
}

bool QMSkill055MoonGold::init(QMUnit* owner) { return initArea(kId, owner, kSkill); }
