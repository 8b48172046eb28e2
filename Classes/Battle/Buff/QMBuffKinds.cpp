/*
 * Adds to the shared buff life what each kind does: holds on the owner, ticks of damage and the
 * push. The start and end overrides call the base first, and each hold taken in onStart is given
 * back in onEnd. Ticking kinds set up a QMBuffTicks in init and ask it every frame whether damage
 * is due. The knock-back runs on its own clock instead of the shared countdown.
 */
#include "Classes/Battle/Buff/QMBuffKinds.h"

#include <algorithm>

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/app/actions/JumpBy.h"

void QMBuffFreeze::onStart() {
    QMBaseBuff::onStart();
    if (QMUnit* owner = getOwner()) owner->addTimeStop();
}

void QMBuffFreeze::onEnd() {
    QMBaseBuff::onEnd();
    if (QMUnit* owner = getOwner()) owner->reduceTimeStop();
}

void QMBuffStun::onStart() {
    QMBaseBuff::onStart();
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    // The jump has no sideways offset, so it lands where it began. A height of 0.001 or less skips
    // it.
    if (m_config.value > 0.001f)
        owner->runAction(engine::JumpBy::create(kJumpSeconds, engine::Vec2(), m_config.value, 1));
    owner->addInterrupt();
}

void QMBuffStun::onEnd() {
    QMBaseBuff::onEnd();
    if (QMUnit* owner = getOwner()) owner->reduceInterrupt();
}

void QMBuffTicks::setUp(const QMBuffConfig& config) {
    // 3 s with 6 ticks gives 0.5 s. A tick count of 0 avoids the division, and a zero or negative
    // duration gives an interval that advance refuses.
    m_interval = config.tickCount > 0 ? config.duration / static_cast<float>(config.tickCount) : 0.0f;
    m_elapsed = 0.0f;
}

bool QMBuffTicks::advance(float dt) {
    if (m_interval <= 0.0f) return false;
    m_elapsed += dt;
    if (m_elapsed < m_interval) return false;
    // Keeps the remainder so ticks do not drift: with frames of 0.2 s and an interval of 0.5 the
    // tick comes at 0.6 and 0.1 carries over. After a frame of 1.2 s one tick is given and 0.7
    // stays for the next frame.
    m_elapsed -= m_interval;
    return true;
}

namespace {
void tick(QMBuffTicks& ticks, QMBaseBuff& buff, float dt) {
    if (!ticks.advance(dt)) return;
    if (QMUnit* owner = buff.getOwner()) {
        // Each tick hands over a fresh copy, so the stored damage stays the same for the next one.
        QMAtkValue atk = buff.getConfig().atkValue;
        owner->beHurt(atk, buff.getCaster());
    }
}
} // namespace

bool QMBuffDot::init(QMUnit* caster, const QMBuffConfig& config) {
    if (!QMBaseBuff::init(caster, config)) return false;
    m_ticks.setUp(config);
    return true;
}

void QMBuffDot::update(float dt) {
    // Ticks before the countdown, because the last tick falls due as the duration runs out and
    // would be lost if the buff were removed first.
    tick(m_ticks, *this, dt);
    reduceTime(dt);
}

bool QMBuffVine::init(QMUnit* caster, const QMBuffConfig& config) {
    if (!QMBaseBuff::init(caster, config)) return false;
    m_ticks.setUp(config);
    return true;
}

void QMBuffVine::update(float dt) {
    tick(m_ticks, *this, dt);
    reduceTime(dt);
}

void QMBuffVine::onStart() {
    QMBaseBuff::onStart();
    // The interrupt is a hold separate from the damage; it lasts until onEnd even with no ticks
    // set.
    if (QMUnit* owner = getOwner()) owner->addInterrupt();
}

void QMBuffVine::onEnd() {
    QMBaseBuff::onEnd();
    if (QMUnit* owner = getOwner()) owner->reduceInterrupt();
}

bool QMBuffKnockBack::init(QMUnit* caster, const QMBuffConfig& config) {
    if (!QMBaseBuff::init(caster, config)) return false;
    // Covers value points in the push time, slowing evenly to rest.
    m_deceleration = 2.0f * config.value / 0.09f;
    // For 90 points the deceleration is 180 / 0.09 = 2000 and the start speed 0.3 * 2000 = 600.
    // The 0.09 is the push time squared and must change together with kPushSeconds.
    m_startSpeed = kPushSeconds * m_deceleration;
    return true;
}

void QMBuffKnockBack::onStart() {
    QMBaseBuff::onStart();
    // A hero goes back to its own place in the formation of the battle being fought.
    if (auto* hero = dynamic_cast<QMBaseHero*>(getOwner())) {
        m_hasHome = true;
        m_home = QMGameState::getInstance()->mode == GameMode::Pve
            ? VornTools::getHeroGridPos(hero->getSlot())
            : VornTools::getPVPHeroGridPos(hero->getSlot(), static_cast<int>(hero->getCamp()));
    }
}

void QMBuffKnockBack::onEnd() {
    QMBaseBuff::onEnd();
    // A hero is put back in its place however the push ended; other units stay where they were
    // pushed.
    if (m_hasHome)
        if (QMUnit* owner = getOwner()) owner->setPosition(m_home.x, m_home.y);
}

void QMBuffKnockBack::update(float dt) {
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    const auto travelled = [this](float t) { return m_startSpeed * t - m_deceleration * t * t / 2.0f; };
    // Past the push time the curve would turn back; the push ends at rest instead.
    const float next = std::min(m_elapsed + dt, kPushSeconds);
    // Moving by the difference of two points on the curve makes the steps add up to the full
    // distance at any frame rate: for 90 points, frames of 0.1 s move 50, 30 and 10.
    const float step = travelled(next) - travelled(m_elapsed);
    m_elapsed = next;
    // Player units are pushed towards lower x, all others towards higher x.
    const float dx = owner->getCamp() == UnitCamp::Player ? -step : step;
    owner->setPosition(owner->getPositionX() + dx, owner->getPositionY());
    // Ends the buff here, not through reduceTime, which would end a zero duration on the first
    // frame.
    if (m_elapsed >= kPushSeconds) owner->removeBuff(this);
}
