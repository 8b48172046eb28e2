/*
 * Runs the life that all buff kinds share: start, countdown, pause and end, with the attribute
 * changes and the effect animation. The owner must be set before onStart, because createEffect and
 * applyProps do nothing without one. When the time is up, reduceTime does not end the buff itself
 * but asks the owner to remove it, and the removal calls onEnd. onEnd undoes what onStart did, so
 * the two must run as a pair.
 */
#include "Classes/Battle/Buff/QMBaseBuff.h"

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
// Scale of a start effect by its animation: the art was drawn for bodies of these sizes.
float startEffectScale(const std::string& ani, const engine::Size& body) {
    // Body size divided by the size the art was drawn for: "buff_6" on a body 290 wide is drawn at
    // 2.0. Unlisted names keep their own size.
    if (ani == "buff_6") return body.width / 145.0f;
    if (ani == "buff_7") return body.height / 200.0f;
    if (ani == "buff_8") return body.width / 155.0f;
    if (ani == "buff_9" || ani == "buff_10") return body.width / 140.0f;
    if (ani == "buff_11") return body.width / 160.0f;
    if (ani == "buff_13") return body.height / 170.0f;
    if (ani == "buff_14") return body.width / 100.0f;
    return 1.0f;
}

// Unlike a start effect, an unlisted loop animation is still scaled, by width against 80: a body
// 120 wide gives 1.5.
float loopEffectScale(const std::string& ani, const engine::Size& body) {
    if (ani == "buff_15") return body.width / 70.0f;
    if (ani == "buff_2" || ani == "aoe_10") return body.width / 150.0f;
    if (ani == "buff_5" || ani == "buff_3" || ani == "buff_4") return body.width / 100.0f;
    return body.width / 80.0f;
}
} // namespace

QMBaseBuff::QMBaseBuff() = default;
QMBaseBuff::~QMBaseBuff() = default;

bool QMBaseBuff::init(QMUnit* caster, const QMBuffConfig& config) {
    if (!Node::init()) return false;
    m_config = config;
    m_caster = caster;
    m_remaining = config.duration;
    return true;
}

void QMBaseBuff::setOwner(QMUnit* owner) { m_owner = owner; }

// Duration and rates are not compared. A second buff with other numbers still counts as the same,
// and the running one is then refreshed with its own duration.
bool QMBaseBuff::same(const QMBaseBuff* other) const {
    return other != nullptr && other->m_config.id == m_config.id && other->m_caster == m_caster &&
        other->m_config.type == m_config.type;
}

void QMBaseBuff::resetTime() { m_remaining = m_config.duration; }

// A negative duration is counted down too but fails the first test, so it runs until removed.
// Removal comes last because it detaches this buff and may release it; read no member after it.
void QMBaseBuff::reduceTime(float dt) {
    m_remaining -= dt;
    if (m_config.duration >= 0.0f && m_remaining <= 0.0f) {
        m_remaining = 0.0f;
        if (QMUnit* owner = m_owner.get()) owner->removeBuff(this);
    }
}

// Pausing the node stops its frame update and so its countdown. The effect is a child of the
// owner, not of the buff, and has to be paused separately.
void QMBaseBuff::buffPause() {
    pause();
    if (m_effect) m_effect->pause();
}

void QMBaseBuff::buffResume() {
    resume();
    if (m_effect) m_effect->resume();
}

void QMBaseBuff::createEffect() {
    QMUnit* owner = m_owner.get();
    if (owner == nullptr || (m_config.startAni.empty() && m_config.loopAni.empty())) return;
    engine::SkeletonAnimation* effect = SkeletonManager::getInstance()->createAnimation(kEffectJson, kEffectAtlas);
    if (effect == nullptr) return;
    const engine::Size body = owner->getBodyColliderSize();
    if (!m_config.startAni.empty()) {
        effect->setAnimation(0, m_config.startAni, false);
        // Queued behind the start animation on the same track, so the loop begins when that one is
        // done. The scale chosen for the start animation stays in force during the loop.
        if (!m_config.loopAni.empty()) effect->addAnimation(0, m_config.loopAni, true);
        effect->setScale(startEffectScale(m_config.startAni, body));
    } else {
        effect->setAnimation(0, m_config.loopAni, true);
        effect->setScale(loopEffectScale(m_config.loopAni, body));
    }
    if (m_config.aniPos == 1) {
        effect->setPosition(owner->getHeadPos());
    } else {
        // Any position other than 1 is stored as 2 in this buff's own config, so a config built
        // with 3 reads 2 from here on.
        m_config.aniPos = 2;
        effect->setPosition(owner->getBodyCenter());
    }
    // Attached to the owner so that the z-order counts among the owner's children: -1 draws behind
    // those at 0, 1 in front. onEnd must therefore remove it explicitly.
    owner->addChild(effect, m_config.aniZOrder);
    m_effect = effect;
}

void QMBaseBuff::onStart() {
    m_started = true;
    scheduleUpdate();
    createEffect();
    applyProps(false);
}

// Must run once for each onStart: a second call would take the attribute rates off again.
void QMBaseBuff::onEnd() {
    m_started = false;
    unscheduleUpdate();
    if (m_effect) {
        m_effect->removeFromParent();
        m_effect = nullptr;
    }
    applyProps(true);
}

void QMBaseBuff::applyProps(bool remove) {
    QMUnit* owner = m_owner.get();
    if (owner == nullptr || owner->getState() == nullptr) return;
    QMUnitState* state = owner->getState();
    for (const auto& [key, rate] : m_config.props) {
        // Read before each key is changed, so the ratio below covers this key alone.
        const float intervalBefore = state->attackIntervalWithoutLock();
        if (remove)
            state->RemoveBuffSkills(key, rate);
        else
            state->AddBuffSkills(key, rate);
        if (key == StateBuffType::AttackSpeed) {
            // The pending normal attack waits in proportion to the interval it now has, so
            // the wait shortens with a haste, lengthens with a slow and comes back when the
            // buff ends. An attack lock leaves the wait as it is and does not hide the
            // changes made under it: a haste that ends during a lock still gives back.
            const float intervalAfter = state->attackIntervalWithoutLock();
            // With 0.6 s left to wait, an interval going from 1.0 to 0.5 leaves 0.3 s; the way
            // back doubles what is then left. The checks for positive intervals prevent a division
            // by zero and a wait wiped out by a zero interval.
            if (owner->getCooldown() > 0.0f && intervalBefore > 0.0f && intervalAfter > 0.0f)
                owner->setCooldown(owner->getCooldown() * intervalAfter / intervalBefore);
        }
        // Comes after the state change, because the owner works out its animation speed from the
        // new attributes.
        if (key == StateBuffType::MoveSpeed || key == StateBuffType::AttackSpeed) refreshSpineSpeed(key, rate, remove);
    }
}

void QMBaseBuff::refreshSpineSpeed(StateBuffType, float rate, bool ending) {
    QMUnit* owner = m_owner.get();
    if (owner == nullptr) return;
    // A moving or attacking owner takes its speed from its attributes. For any other owner only
    // the extremes count: a rate of -1 or lower freezes the pose and an ending buff restores
    // normal speed, while a rate of -0.4 leaves the animation as it is.
    if (owner->isMoving()) {
        owner->setSpineSpeedByMoveSpeed();
    } else if (owner->isNormalAttacking()) {
        owner->setSpineSpeedByAtkSpeed();
    } else if (engine::SkeletonAnimation* skeleton = owner->getSkeleton()) {
        if (ending)
            skeleton->setTimeScale(1.0f);
        else if (rate <= -1.0f)
            skeleton->setTimeScale(0.0f);
    }
}
