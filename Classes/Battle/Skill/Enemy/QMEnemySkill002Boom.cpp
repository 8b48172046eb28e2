/*
 * Runs a one-time attack in which the enemy spends itself. init arms the skill, isActive waits for
 * the AI to hold a target, and onCast disarms it and plays the animation. Events during the
 * animation lead to hitShip, and its completion leads to blowUp, which announces the death and
 * then destroys the owner.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill002Boom.h"

#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/Skill/Family/QMSkillDamage.h"
#include "Classes/Battle/Skill/QMSkillCast.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using namespace qmskill;

// Built during static initialization, before there is a skill to read from, so sv(0) only names
// the value; record(*this) in hitShip works out the damage for the skill that strikes.
const QMSkillDamage kBlast = [] {
    QMSkillDamage damage = QMSkillDamage::factorOf(sv(0));
    damage.noCrit = true;
    return damage;
}();

const QMSkillFactory kFactory(QMEnemySkill002Boom::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill002Boom::create(owner); });
} // namespace

QMEnemySkill002Boom* QMEnemySkill002Boom::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill002Boom>([owner](QMEnemySkill002Boom* skill) { return skill->init(owner); });
}

bool QMEnemySkill002Boom::init(QMUnit* owner) {
    if (!QMBaseSkill::init(kId, owner)) return false;
    m_ready = true;
    return true;
}

bool QMEnemySkill002Boom::isActive() {
    auto* enemy = dynamic_cast<QMBaseEnemy*>(getOwner());
    // An owner that is not a QMBaseEnemy, or one without an AI, keeps the skill inactive instead
    // of failing.
    return m_ready && enemy != nullptr && enemy->getAI() != nullptr && enemy->getAI()->isHaveTarget();
}

void QMEnemySkill002Boom::onCast() {
    playSkillSound();
    // Cleared before the animation starts, so isActive refuses a second cast while the first is
    // still playing.
    m_ready = false;
    engine::TrackEntry* entry = QMSkillCast::play(
        this, [](QMBaseSkill* skill, const std::string&) { static_cast<QMEnemySkill002Boom*>(skill)->hitShip(); });
    // Without a track entry no completion would ever arrive, so the enemy has to be removed here
    // or it would live on with its only attack spent.
    if (entry == nullptr) {
        blowUp();
        return;
    }
    // The entry's own listener: the controller sets the skeleton's completion
    // listener for its own use after the cast starts.
    QMHandle<QMBaseSkill> self(this);
    // The listener holds a handle, not a bare pointer: if the skill is gone when the track
    // completes, get() gives null and nothing is done.
    getOwner()->getSkeleton()->setTrackCompleteListener(entry, [self](engine::TrackEntry*) {
        if (auto* skill = static_cast<QMEnemySkill002Boom*>(self.get())) skill->blowUp();
    });
}

void QMEnemySkill002Boom::hitShip() {
    QMBaseShip* ship = QMGameState::getInstance()->ship.get();
    if (ship == nullptr) return;
    QMAtkValue atk = kBlast.record(*this);
    ship->beHurt(atk, getOwner(), engine::Vec2(Constant::SHIP_WIDTH - 30, getPositionY()));
}

void QMEnemySkill002Boom::blowUp() {
    QMUnit* owner = getOwner();
    // An owner already destroyed by other means must not be reported as killed a second time.
    if (owner == nullptr || owner->isDestroyed()) return;
    UnitKilledPayload killed{nullptr, owner};
    // Notified before destroy, so observers receive the unit while it still stands. The payload
    // lives on this stack frame and is valid only during the call.
    ObserverCenter::getInstance()->notify(EVENT_UNIT_KILLED, &killed);
    owner->destroy();
}
