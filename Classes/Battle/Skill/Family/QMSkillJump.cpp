/*
 * Moves the owner out and back, using two flags so that the position is remembered and the
 * disappear counter raised only once per trip.
 */
#include "Classes/Battle/Skill/Family/QMSkillJump.h"

#include "Classes/Battle/Unit/QMUnit.h"

void QMSkillJump::leave(QMUnit* owner, engine::Vec2 to, bool hideOwner) {
    // A second leave before comeBack keeps the first origin.
    if (!away_) origin_ = owner->getPosition();
    away_ = true;
    if (hideOwner) hide(owner);
    owner->setPosition(to.x, to.y);
}

void QMSkillJump::hide(QMUnit* owner) {
    if (hidden_) return;
    owner->addDisappear();
    hidden_ = true;
}

void QMSkillJump::reveal(QMUnit* owner) {
    if (!hidden_) return;
    owner->reduceDisappear();
    hidden_ = false;
}

void QMSkillJump::comeBack(QMUnit* owner, engine::Vec2 home) {
    reveal(owner);
    away_ = false;
    owner->setPosition(home.x, home.y);
}
