/*
 * Replaces the hero's normal attack with a shot that carries a burn. onBorn installs a callback on
 * the hero, and from then on the hero's attacks lead to fireFunc, which builds the bullet from the
 * hero's current row and fires it.
 */
#include "Classes/Battle/Skill/Hero/QMSkill027Burn.h"

#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMBaseHero.h"

namespace {
using namespace qmskill;

// Built in a lambda because the tick's attack type is set after dot returns, while the result
// stays const. With Attack 10, sv0 = 0.05 and sv1 = 0 a tick is int(0.5) = 0, raised to 1.
const QMSkillBuffDesc kBurn = [] {
    QMSkillBuffDesc burn =
        QMSkillBuffDesc::dot(QMSkillBuffKind::Burn, sv(2), QMSkillDamage::of(QMDamageRule::AtLeastOne), sv(3));
    burn.tick.attackType = 2;
    return burn;
}();

const QMSkillFactory kFactory(QMSkill027Burn::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill027Burn::create(owner); });
} // namespace

QMSkill027Burn* QMSkill027Burn::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill027Burn>([owner](QMSkill027Burn* skill) { return skill->init(owner); });
}

bool QMSkill027Burn::init(QMUnit* owner) { return QMPossiveSkill::init(kId, owner); }

void QMSkill027Burn::onBorn() {
    QMPossiveSkill::onBorn();
    auto* hero = dynamic_cast<QMBaseHero*>(getOwner());
    if (hero == nullptr) return;
    // By handle: the hero keeps the callback, and the skill is the hero's child.
    QMHandle<QMBaseSkill> self(this);
    hero->setNormalAttackCallback([self] {
        // The handle gives null once the skill is gone, and the callback then does nothing.
        if (auto* skill = static_cast<QMSkill027Burn*>(self.get())) skill->fireFunc();
    });
}

void QMSkill027Burn::fireFunc() {
    auto* hero = dynamic_cast<QMBaseHero*>(getOwner());
    if (hero == nullptr) return;
    QMUnit* target = QMSkillUnits::aiTarget(hero);
    // Without a target no bullet is fired for this attack.
    if (target == nullptr) return;
    QMSkillBulletDesc shot{.bulletId = hero->getRow().bulletId,
                           .shape = QMBulletShape::Lock,
                           .aim = QMBulletAim::AiTarget,
                           .damage = QMSkillDamage::factorOf(k(1.0f))};
    // The attack type follows the hero's row, unlike the burn, which has its own.
    shot.damage.attackType = hero->getRow().atkType;
    shot.buffs = {kBurn};
    QMSkillEffects::fireBullets(*this, shot, QMBulletAimInput{});
}
