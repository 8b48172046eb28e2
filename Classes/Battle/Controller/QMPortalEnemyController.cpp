/*
 * Leads an enemy through a walk, a chant that grows a portal, one jump forward and then an
 * ordinary fight. Two flags carry the sequence: m_portalOpen lets Chant go on to Teleport, and
 * m_teleported lets Teleport go on to the fight and keeps Move from chanting again. Both are set
 * by the run step or by animation listeners and are read in Fsm_getNextState(), so the listeners
 * never change state themselves. After the jump, fightChoice() picks between skill, attack,
 * holding at the border and walking.
 */
#include "Classes/Battle/Controller/QMPortalEnemyController.h"

#include <algorithm>

#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
constexpr float kChantStartX = Constant::ENEMY_AREA_LEFT + 800.0f;
constexpr float kTeleportX = Constant::ENEMY_AREA_LEFT + 200.0f;
} // namespace

bool QMPortalEnemyController::init() {
    if (!QMActionController::init()) return false;
    for (int state : {PortalState::Move, PortalState::Chant, PortalState::Teleport, PortalState::Attack,
                      PortalState::ActiveSkill, PortalState::Hold})
        addState(state, ActionState::Alive);
    return true;
}

bool QMPortalEnemyController::nearBorder() const {
    QMBaseEnemy* e = enemy();
    // The body's front edge counts, not its centre: a body 100 wide is at the border from 50 units
    // before the area's left edge. Without an enemy the half width is 0.
    const float half = e ? e->getBodyColliderSize().width * 0.5f : 0.0f;
    return x() <= Constant::ENEMY_AREA_LEFT + half;
}

// The order is skill, target, border, walk. For example, called from Move with no skill, no target
// and open ground ahead, the choice is Move again, so it returns false and the walk goes on
// without being re-entered.
bool QMPortalEnemyController::fightChoice(int current) {
    int next;
    if (skillReady())
        next = PortalState::ActiveSkill;
    else if (hasTarget())
        next = PortalState::Attack;
    else if (nearBorder())
        next = PortalState::Hold;
    else
        next = PortalState::Move;
    // A ready skill casts again; anything else already current is a stay.
    if (next == current && next != PortalState::ActiveSkill) return false;
    changeState(next);
    return true;
}

bool QMPortalEnemyController::Fsm_getNextState(int stateId) {
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    switch (stateId) {
        case ActionState::Act:
        case PortalState::Move:
            // This test comes before the fight choice, so an enemy that has not yet jumped chants
            // inside this zone even with a target or a ready skill. Attack, ActiveSkill and Hold
            // do not test it: an enemy already fighting chants only after it has gone back to
            // Move.
            if (!m_teleported && x() <= kChantStartX) {
                changeState(PortalState::Chant);
                return true;
            }
            return fightChoice(stateId);
        case PortalState::Chant:
            // The flag is set when the portal's second animation completes, or straight after the
            // chant time if there is no portal, so reaching 6 s is not always enough.
            if (!m_portalOpen) return false;
            changeState(PortalState::Teleport);
            return true;
        case PortalState::Teleport:
            if (!m_teleported) return false;
            // Teleport is none of the four choices, so this always moves on once the jump is done.
            return fightChoice(stateId);
        case PortalState::Attack:
            if (busy()) return false;
            if (skillReady())
                changeState(PortalState::ActiveSkill);
            else if (!hasTarget())
                changeState(nearBorder() ? PortalState::Hold : PortalState::Move);
            else
                return false;
            return true;
        // Passing Act, which equals none of the choices, means that a finished skill always leads
        // to a new state, a second cast included.
        case PortalState::ActiveSkill: return busy() ? false : fightChoice(ActionState::Act);
        case PortalState::Hold:
            if (skillReady())
                changeState(PortalState::ActiveSkill);
            else if (hasTarget())
                changeState(PortalState::Attack);
            else if (!nearBorder())
                changeState(PortalState::Move);
            else
                return false;
            return true;
        default: return false;
    }
}

// Adds the portal as a named child of the enemy, so that the run step and the leave step can find
// it again without a stored pointer. If it cannot be made, the chant still runs its full time and
// then opens without it.
void QMPortalEnemyController::openPortal() {
    QMBaseEnemy* e = enemy();
    engine::SkeletonAnimation* s = skeleton();
    if (e == nullptr) return;
    engine::SkeletonAnimation* portal = SkeletonManager::getInstance()->createRoleAnimation(e->getRow().roleAniId);
    if (portal == nullptr) return;
    portal->setAnimation(0, "portal_born_1", true);
    e->addChild(portal, -1, kPortalName);
    if (s != nullptr) {
        // The bone's coordinates are relative to the skeleton, so the skeleton's own position is
        // added to get a place in the enemy's space. Without the bone the portal stays at the
        // enemy's origin.
        if (const engine::Bone* bone = s->findBone("b_portal"))
            portal->setPosition(s->getPosition() + engine::Vec2(bone->worldX, bone->worldY));
    }
    // Starts invisible; the Chant run step scales it up from here.
    portal->setScale(0.0f);
}

void QMPortalEnemyController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    QMBaseEnemy* e = enemy();
    switch (stateId) {
        case PortalState::Move: leaveMove(); break;
        case PortalState::Attack: leaveAttack(); break;
        case PortalState::ActiveSkill: leaveActiveSkill(); break;
        case PortalState::Chant:
            // Needed when the chant is cut short by the base rules: the portal removes itself only
            // after its second animation has completed.
            if (e != nullptr) e->removeChildByName(kPortalName);
            break;
        case PortalState::Teleport:
            // Pairs with the addInvulnerable() made on entry. Being in the leave step, it also
            // runs when the teleport is interrupted.
            if (e != nullptr) e->reduceInvulnerable();
            break;
        default: break;
    }
}

void QMPortalEnemyController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    QMBaseEnemy* e = enemy();
    engine::SkeletonAnimation* s = skeleton();
    // The listeners below sit on the skeleton and may fire after this controller is gone; the
    // handle then gives null and they do nothing.
    QMHandle<QMPortalEnemyController> self(this);
    switch (stateId) {
        case PortalState::Move: enterMove(); break;
        case PortalState::Attack: enterAttack(); break;
        case PortalState::ActiveSkill: enterActiveSkill(); break;
        case PortalState::Hold: enterIdle(); break;
        case PortalState::Chant:
            if (s != nullptr) {
                s->setAnimation(0, "chanting", true);
                // Listeners left by an earlier state would otherwise still react to the chanting
                // animation.
                s->setCompleteListener(nullptr);
                s->setEventListener(nullptr);
            }
            openPortal();
            // The chant counts up from 0, so one that was interrupted starts over with its full 6
            // s.
            m_timer = 0.0f;
            break;
        case PortalState::Teleport:
            if (e == nullptr) break;
            e->addInvulnerable();
            // With no skeleton there is no animation to wait for, so the move and the flag are set
            // at once and the next query can leave Teleport.
            if (s == nullptr) {
                e->setPosition(kTeleportX, e->getPositionY());
                m_teleported = true;
                break;
            }
            s->setAnimation(0, "tran", false);
            // The jump itself happens at the event inside the animation, while m_teleported waits
            // for the animation's end. Between the two the enemy already stands at the new place
            // but stays in Teleport. Only x changes.
            s->setEventListener([self](engine::TrackEntry*, const engine::SkeletonEvent& event) {
                QMPortalEnemyController* c = self.get();
                QMBaseEnemy* unit = c ? c->enemy() : nullptr;
                if (unit != nullptr && event.name() == "e_tran") unit->setPosition(kTeleportX, unit->getPositionY());
            });
            s->setCompleteListener([self](engine::TrackEntry* entry) {
                if (QMPortalEnemyController* c = self.get(); c && entry->getAnimationName() == "tran")
                    c->m_teleported = true;
            });
            break;
        default: break;
    }
}

bool QMPortalEnemyController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    switch (stateId) {
        case PortalState::Move: runMove(dt); break;
        case PortalState::Attack: runAttack(); break;
        case PortalState::Chant: {
            // Once the full time is reached this step does nothing more, so the second portal
            // animation is started only once per chant.
            if (m_timer >= kChantSeconds) break;
            // The clamp makes the last step land exactly on 6: at 5.9 s with a dt of 0.2 the timer
            // becomes 6.0 and the scale 1, not 1.017. After 1.5 s the scale is 0.25.
            m_timer = std::min(m_timer + dt, kChantSeconds);
            QMBaseEnemy* e = enemy();
            auto* portal = e ? e->getChildByName<engine::SkeletonAnimation>(kPortalName) : nullptr;
            if (portal != nullptr) portal->setScale(m_timer / kChantSeconds);
            if (m_timer < kChantSeconds) break;
            // No portal means no completion to wait for; without this the enemy would stay in
            // Chant for good.
            if (portal == nullptr) {
                m_portalOpen = true;
                break;
            }
            portal->setAnimation(0, "portal_born_2", false);
            QMHandle<QMPortalEnemyController> self(this);
            // The flag is set only if the controller still exists, but the portal takes itself off
            // the enemy in either case.
            portal->setCompleteListener([self, portal](engine::TrackEntry* entry) {
                if (entry->getAnimationName() != "portal_born_2") return;
                if (QMPortalEnemyController* c = self.get()) c->m_portalOpen = true;
                portal->removeFromParent();
            });
            break;
        }
        default: break;
    }
    return false;
}
