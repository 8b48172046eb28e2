/*
 * Runs the ship as a unit whose look follows its HP. beHurt and beRecovery change the HP, and
 * Fsm_getNextState compares it with two thresholds fixed in init to choose the next state.
 * Fsm_enterNextState then shows that state's animation, or calls onDead for Destroyed. A timed
 * shield runs beside this: it blocks beHurt entirely and uses skeleton track 1, leaving track 0 to
 * the damage states.
 */
#include "Classes/Battle/Unit/QMBaseShip.h"

#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/app/actions/TintTo.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
const engine::Color3B kShipTint(255, 150, 150);
constexpr float kTintBackSeconds = 0.15f;
constexpr float kTintSeconds = 0.5f;
} // namespace

bool QMBaseShip::init() {
    m_unitType = UnitType::Ship;
    if (!QMEnity::init(kJson, kAtlas, 1.0f, false)) return false;
    addCollider(ColliderGroup::ShipBody, engine::Size(Constant::SHIP_WIDTH, Constant::SHIP_HEIGHT),
                engine::Vec2(0.5f, 0.5f));
    readSkeleton();
    createParts();
    m_state->initShip();
    const int hp = m_state->getCurHp();
    // Taken from the HP right after initShip, with fractions dropped: 1000 HP gives 666 and 333.
    // reset() does not recompute them.
    m_twoThirds = static_cast<int>(hp * 0.6666666666666666);
    m_oneThird = static_cast<int>(hp * 0.3333333333333333);
    for (int state : {ShipState::Intact, ShipState::Damaged, ShipState::Wrecked, ShipState::Destroyed}) addState(state);
    startFsm(ShipState::Intact);
    scheduleUpdate();
    return true;
}

void QMBaseShip::setWudiState(float seconds) {
    // A shield of no time is no shield: it must not stand for ever.
    if (seconds <= 0.0f) {
        if (m_invincible) endShield();
        return;
    }
    // A new shield replaces the running one and its time is not added: 5 seconds given with 2 left
    // makes 5.
    m_invincible = true;
    m_invincibleElapsed = 0.0f;
    m_invincibleDuration = seconds;
    if (m_skeleton != nullptr) m_skeleton->setAnimation(1, "hudun_display", true);
}

void QMBaseShip::endShield() {
    m_invincible = false;
    m_invincibleElapsed = 0.0f;
    // A duration of 0 also stops the count in update().
    m_invincibleDuration = 0.0f;
    if (m_skeleton != nullptr) m_skeleton->setAnimation(1, "hudun_hide", false);
}

void QMBaseShip::reset() {
    m_state->reset();
    m_dead = false;
    startFsm(ShipState::Intact);
}

// The frame time is ignored: each call advances the ship by kStep, so shield time is counted in
// calls.
void QMBaseShip::update(float) {
    QMUnit::update(kStep);
    updateFsm(kStep);
    if (m_invincibleDuration != 0.0f) {
        m_invincibleElapsed += kStep;
        if (m_invincibleElapsed > m_invincibleDuration) endShield();
    }
}

void QMBaseShip::beHurt(QMAtkValue& atk, QMUnit*, engine::Vec2 point) {
    if (m_invincible) return;
    // The roll works on a copy, so the caller's attack record stays unchanged.
    const QMAtkValue roll = atk;
    const auto [kind, damage] = m_state->getDamgeByAtkValue(roll);
    raiseNumber(1, kind, point, damage);
    raiseHitEffect("hit_ship", point);
    m_state->addCurHp(-static_cast<float>(damage));
    // The tint is set at once and fades back to white; while m_tinted is set, further hits do not
    // restart it.
    if (m_skeleton != nullptr && !m_tinted) {
        m_skeleton->setColor(kShipTint);
        m_skeleton->runAction(engine::TintTo::create(kTintBackSeconds, 255, 255, 255));
        m_tintTime = kTintSeconds;
        m_tinted = true;
    }
    if (m_state->getCurHp() < 1) m_dead = true;
}

void QMBaseShip::beRecovery(int amount) {
    // The number shows the amount passed in, raised before the HP changes.
    raiseNumber(2, 0, getBodyColliderCenter() + engine::Vec2(kNumberOffsetX, 0.0f), amount);
    m_state->addCurHp(static_cast<float>(amount));
}

// The comparisons are strict, so HP equal to a threshold keeps the current state. With thresholds
// 666 and 333, an Intact ship at 500 becomes Damaged and at 200 Wrecked, but at 666 stays Intact.
// Destroyed falls to the default and has no way out; reset() restarts the machine.
bool QMBaseShip::Fsm_getNextState(int stateId) {
    const int h = m_state->getCurHp();
    const int t2 = m_twoThirds, t3 = m_oneThird;
    int next = stateId;
    switch (stateId) {
        case ShipState::Intact:
            if (h < 1)
                next = ShipState::Destroyed;
            else if (t3 < h && h < t2)
                next = ShipState::Damaged;
            else if (h < t3)
                next = ShipState::Wrecked;
            break;
        case ShipState::Damaged:
            if (h < 1)
                next = ShipState::Destroyed;
            else if (h > t2)
                next = ShipState::Intact;
            else if (h < t3)
                next = ShipState::Wrecked;
            break;
        case ShipState::Wrecked:
            if (h < 1)
                next = ShipState::Destroyed;
            else if (h > t2)
                next = ShipState::Intact;
            else if (t3 < h && h < t2)
                next = ShipState::Damaged;
            break;
        default: return false;
    }
    if (next == stateId) return false;
    changeState(next);
    return true;
}

void QMBaseShip::Fsm_enterNextState(int stateId) {
    switch (stateId) {
        case ShipState::Intact: setRoleAni(0, "changjing1", false); break;
        case ShipState::Damaged: setRoleAni(0, "changjing2", false); break;
        case ShipState::Wrecked: setRoleAni(0, "changjing3", false); break;
        case ShipState::Destroyed: onDead(); break;
        default: break;
    }
}
