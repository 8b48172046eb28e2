/*
 * Throws three cards per cast, one for each cast event. onCast starts the count, onCardEvent fixes
 * the aim on the first card, and Fire derives each card's bullet and angle from the count. The
 * cooldown restarts after the third.
 */
#include "Classes/Battle/Skill/Hero/QMSkill062PowerCard.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Unit/QMUnit.h"

namespace {
using namespace qmskill;

const QMSkillBuffDesc kSlow = QMSkillBuffDesc::slow(sv(3), sv(2));

const QMSkillFactory kFactory(QMSkill062PowerCard::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill062PowerCard::create(owner); });
} // namespace

QMSkill062PowerCard* QMSkill062PowerCard::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill062PowerCard>(
        [owner](QMSkill062PowerCard* skill) { return skill->init(owner); });
}

bool QMSkill062PowerCard::init(QMUnit* owner) {
    if (!QMLuaSubSkill::init(kId, owner)) return false;
    cards_ = 0;
    aim_ = 0.0f;
    return true;
}

void QMSkill062PowerCard::onCast() {
    startCast([](QMBaseSkill* skill, const std::string&) { static_cast<QMSkill062PowerCard*>(skill)->onCardEvent(); });
    // A cast cut short leaves a count of 1 or 2; zeroing it makes the next cast aim afresh.
    cards_ = 0;
}

void QMSkill062PowerCard::onCardEvent() {
    // Aimed once, so the fan keeps its shape even if the AI point moves between cards.
    if (cards_ == 0) aim_ = QMSkillEffects::angleTo(getOwner()->getFirePos(), aiPoint());
    Fire();
    if (cards_ >= 3) {
        restartCooldown();
        cards_ = 0;
    }
}

void QMSkill062PowerCard::Fire() {
    QMSkillBulletDesc card{
        .bulletId = 30038 - cards_, .shape = QMBulletShape::Unlock, .aim = QMBulletAim::CastAngle, .hitLimit = 1};
    card.buffs = {kSlow};
    QMBulletAimInput aim;
    // Counts 0, 1 and 2 give the aim plus 3, plus 0 and minus 3 degrees, with bullets 30038, 30037
    // and 30036.
    aim.castAngle = aim_ - static_cast<float>(3 * cards_ - 3);
    QMSkillEffects::fireBullets(*this, card, aim);
    ++cards_;
}
