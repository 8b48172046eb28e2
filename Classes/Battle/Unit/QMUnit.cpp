/*
 * Runs a fighting unit from its data row to its removal. initUnit turns the row into a collider, a
 * skeleton and parts; from then on hits, heals and auras come in through beHurt, beRecovery and
 * onHaloEvent and end in the stat block, the buff container and the bar. What blocks a unit is
 * kept in nesting counters, whose hooks run only on the step from 0 to 1 or back to 0. The
 * listeners installed for attacks and casts clear the attacking flag when their animation
 * completes.
 */
#include "Classes/Battle/Unit/QMUnit.h"

#include <algorithm>

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Controller/QMActionController.h"
#include "Classes/Battle/Controller/ActionState.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
const engine::Color3B kHitTint(255, 120, 120);
const engine::Color3B kWhite(255, 255, 255);
constexpr const char* kRoleFolder = "spine/role/";
} // namespace

QMUnit::QMUnit() = default;

QMUnit::~QMUnit() {
    // A unit that dies without a matching onExit is still registered with the hub, which would
    // then notify a destroyed object.
    if (m_observing) {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_HALO_SKILL_START);
        ObserverCenter::getInstance()->removeObserver(this, EVENT_HALO_SKILL_END);
    }
}

bool QMUnit::initUnit(UnitType type, int id) {
    m_unitType = type;
    const QMDataManager* data = QMDataManager::getInstance();
    int roleAniId = 0;
    if (type == UnitType::Hero) {
        const Hero_Info* row = data->m_HeroInfo ? data->m_HeroInfo->getInfoById(id) : nullptr;
        if (row == nullptr) {
            engine::logError("QMUnit: no hero row %d", id);
            return false;
        }
        roleAniId = row->roleAniId;
    } else if (type == UnitType::Enemy) {
        const Enemy_Info* row = data->m_EnemyInfo ? data->m_EnemyInfo->getInfoById(id) : nullptr;
        if (row == nullptr) {
            engine::logError("QMUnit: no enemy row %d", id);
            return false;
        }
        roleAniId = row->roleAniId;
    } else {
        engine::logError("QMUnit: unit type %d builds its own parts", static_cast<int>(type));
        return false;
    }
    const RoleAni_Info* role = data->m_RoleAniInfo ? data->m_RoleAniInfo->getInfoById(roleAniId) : nullptr;
    if (role == nullptr) {
        engine::logError("QMUnit: no role-animation row %d for unit %d", roleAniId, id);
        return false;
    }
    // The collider must exist before createParts, which sizes the bar from it. The anchor (0.5, 0)
    // centres the box on the unit's x and stands it on the unit's y.
    addCollider(type == UnitType::Hero ? ColliderGroup::HeroBody : ColliderGroup::EnemyBody,
                engine::Size(role->colliderWidth, role->colliderHeight), engine::Vec2(0.5f, 0.0f));
    QMEnity::init(kRoleFolder + role->jsonFile, kRoleFolder + role->atlasFile, role->scale, role->flipX);
    // Needs the skeleton that QMEnity::init has just been asked for; without one the attack
    // duration stays 0.
    readSkeleton();
    createParts();
    return true;
}

void QMUnit::readSkeleton() {
    if (m_skeleton == nullptr) return;
    if (const engine::AnimationData* atk = m_skeleton->findAnimation("atk")) m_atkAniDuration = atk->duration;
}

void QMUnit::createParts() {
    m_state = QMUnitState::create();
    addChild(m_state.get());
    m_hpBar = QMHpbarHud::create();
    m_hpBar->setSize(getBodyColliderSize());
    addChild(m_hpBar.get(), kHpBarZOrder);
    m_buffs = QMBuffContainer::create(this);
    addChild(m_buffs.get());
}

void QMUnit::setCamp(UnitCamp camp) {
    m_camp = camp;
    // Reaches the colliders present at the time of the call; one added later does not get its mask
    // here.
    for (QMCollider* collider : m_colliders) collider->setCampMask(static_cast<int>(camp));
}

QMCollider* QMUnit::getBodyCollider() const { return m_colliders.empty() ? nullptr : m_colliders.front(); }

engine::Size QMUnit::getBodyColliderSize() const {
    const QMCollider* body = getBodyCollider();
    return body ? body->getSize() : engine::Size();
}

engine::Vec2 QMUnit::getBodyColliderCenter() const {
    const QMCollider* body = getBodyCollider();
    const engine::Vec2 centre = body ? body->getCenter() : engine::Vec2();
    const engine::Size& size = getContentSize();
    // The collider's centre counts from the lower left corner of the content box, so the anchor
    // offset is taken off. At position (100, 50), with size 40 x 80, anchor (0.5, 0) and centre
    // (20, 40), the result is (100, 90).
    return getPosition() + centre - engine::Vec2(getAnchorPoint().x * size.width, getAnchorPoint().y * size.height);
}

engine::Vec2 QMUnit::bonePosition(const char* name) const {
    if (m_skeleton == nullptr) return engine::Vec2();
    const engine::Bone* bone = m_skeleton->findBone(name);
    return bone ? engine::Vec2(bone->worldX, bone->worldY) : engine::Vec2();
}

engine::Vec2 QMUnit::getFirePos() const {
    // Tests the bone itself, because bonePosition answers (0, 0) for a missing bone and that could
    // also be a real position.
    if (m_skeleton == nullptr || m_skeleton->findBone("b_fire") == nullptr) return convertToWorldSpace(engine::Vec2());
    return m_skeleton->convertToWorldSpace(bonePosition("b_fire"));
}

engine::Vec2 QMUnit::getBodyCenter() const { return bonePosition("b_body"); }
engine::Vec2 QMUnit::getHeadPos() const { return bonePosition("b_head"); }

void QMUnit::setRoleAni(int track, const std::string& name, bool loop) {
    if (m_skeleton != nullptr) m_skeleton->setAnimation(track, name, loop);
}

bool QMUnit::ifBeAttackAble() const { return !m_dead && !m_destroyed && m_disappear == 0 && m_invulnerable == 0; }

bool QMUnit::ifCanUseSkill() const { return !m_dead && !m_destroyed && m_interrupt == 0 && m_timeStop == 0; }

void QMUnit::addInterrupt() {
    // The old count is tested, so a second interrupt on top of a running one does not run the hook
    // again. Lowering this counter has no hook.
    if (m_interrupt++ == 0) onInterrupt();
}

void QMUnit::reduceInterrupt() {
    if (m_interrupt > 0) --m_interrupt;
}

void QMUnit::addTimeStop() {
    // The count is already raised when the hook runs, so holdsSkeleton sees the new stop.
    if (m_timeStop++ == 0) onTimeStop();
}

void QMUnit::reduceTimeStop() {
    // A lowering without a raise is ignored; a negative count would make the next raise miss its
    // hook.
    if (m_timeStop == 0) return;
    if (--m_timeStop == 0) onTimeStopEnd();
}

void QMUnit::addDisappear() {
    if (m_disappear++ == 0) onDisappear();
}

void QMUnit::reduceDisappear() {
    if (m_disappear == 0) return;
    if (--m_disappear == 0) onDisappearEnd();
}

void QMUnit::reduceInvulnerable() {
    if (m_invulnerable > 0) --m_invulnerable;
}

void QMUnit::onBorn() {
    // Walks a copy of the list: a skill's hook may add skills, which could move the vector's
    // storage, and the copied references keep each skill alive meanwhile.
    for (const auto& skill : std::vector(m_skills)) skill->onBorn();
}

void QMUnit::onDead() {
    for (const auto& skill : std::vector(m_skills)) skill->onDead();
}

void QMUnit::onGameEnd() { m_active = false; }

void QMUnit::onInterrupt() {
    // Only an acting unit is stopped: one being born keeps its birth animation and the
    // listener that ends it (else it would never be born), one waiting or dying keeps its state.
    if (!m_controller || !m_controller->isInState(ActionState::Alive)) return;
    if (m_skeleton != nullptr) {
        m_skeleton->setAnimation(0, "idle", true);
        // Clears the listener so that the looping idle does not report its completions to the
        // stopped action.
        m_skeleton->setCompleteListener(nullptr);
    }
    if (m_controller) m_controller->reset();
}

void QMUnit::onTimeStop() { refreshSkeletonPause(); }

// A main skill's time stop may still hold the entity: the skeleton goes on only when nothing does.
void QMUnit::onTimeStopEnd() { refreshSkeletonPause(); }

void QMUnit::onDisappear() {
    for (QMCollider* collider : m_colliders) collider->setEnabled(false);
    for (engine::Node* child : getChildren()) child->setVisible(false);
    // The skeleton is hidden by the loop above if it is a child, so it is shown again afterwards:
    // the unit loses its colliders and bar but is still drawn.
    if (m_skeleton != nullptr) m_skeleton->setVisible(true);
}

void QMUnit::onDisappearEnd() {
    for (QMCollider* collider : m_colliders) collider->setEnabled(true);
    for (engine::Node* child : getChildren()) child->setVisible(true);
}

void QMUnit::addBuff(QMBaseBuff* buff) {
    if (buff != nullptr && m_buffs) m_buffs->addBuff(buff);
}

void QMUnit::removeBuff(QMBaseBuff* buff) {
    if (buff != nullptr && m_buffs) m_buffs->removeBuff(buff);
}

void QMUnit::raiseNumber(int numType, int style, engine::Vec2 point, int amount) const {
    // The payload lives on the stack and is gone when this method returns, so an observer must
    // copy what it wants to keep.
    FloatingNumberPayload number{numType, style, point.x, point.y, amount};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_NUMS, &number);
}

void QMUnit::raiseHitEffect(const std::string& aniName, engine::Vec2 point) const {
    HitEffectPayload effect{aniName, point.x, point.y};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_HIT_EFFECT, &effect);
}

// Rolls the hit in the stat block, shows it, then takes the hit points. The number shows the
// rolled damage, not the points lost: with 30 left and a roll of 45 it shows 45, the hit points
// stop at 0 and the unit is marked dead. A dodge comes through here too, with damage 0 and its own
// kind. Only the flag is set; onDead is left to the caller's side.
void QMUnit::beHurt(QMAtkValue& atk, QMUnit*) {
    if (m_invulnerable > 0 || !m_state) return;
    const QMAtkValue roll = atk;
    const auto [kind, damage] = m_state->getDamgeByAtkValue(roll);
    const engine::Vec2 centre = getBodyColliderCenter();
    raiseNumber(1, kind, centre + engine::Vec2(kNumberOffsetX, 0.0f), damage);
    if (!atk.hitAniName.empty()) raiseHitEffect(atk.hitAniName, centre);
    m_state->addCurHp(-static_cast<float>(damage));
    if (m_skeleton != nullptr) {
        m_skeleton->setColor(kHitTint);
        // A new hit restarts the tint time rather than adding to it; update puts the white back.
        m_tintTime = kTintSeconds;
        m_tinted = true;
    }
    if (m_state->getCurHp() < 1) m_dead = true;
    changeHpbar();
}

void QMUnit::beHurt(QMAtkValue&, QMUnit*, engine::Vec2) {}

void QMUnit::beRecovery(int amount) {
    if (!m_state) return;
    // The number shows the full amount even if less fits: healing 20 at 95 of 100 shows 20 and
    // ends at 100. The dead flag is not touched.
    raiseNumber(2, 0, getBodyColliderCenter() + engine::Vec2(kNumberOffsetX, 0.0f), amount);
    m_state->addCurHp(static_cast<float>(amount));
    changeHpbar();
}

void QMUnit::changeHpbar() {
    if (!m_hpBar || !m_state) return;
    const float maxHp = m_state->GetValue(StateType::Hp);
    // 45 of 60 hit points give 75. A maximum of 0 would divide by zero, so it shows an empty bar.
    m_hpBar->setHpPercent(maxHp > 0.0f ? static_cast<float>(m_state->getCurHp()) * 100.0f / maxHp : 0.0f);
    m_hpBar->showHpbar();
}

void QMUnit::setSpineSpeedByMoveSpeed() {
    if (m_skeleton == nullptr || !m_state) return;
    // Heroes stand: a base speed of 0 plays the skeleton at its own pace.
    const float base = m_state->GetBaseValue(StateType::MoveSpeed);
    // With base 100 and current 60 the skeleton plays at 0.6; a move lock reads as 0 and holds it
    // still.
    m_skeleton->setTimeScale(base > 0.0f ? m_state->GetValue(StateType::MoveSpeed) / base : 1.0f);
}

void QMUnit::setSpineSpeedByAtkSpeed() {
    if (m_skeleton == nullptr || !m_state) return;
    const float interval = m_state->GetValue(StateType::AttackInterval);
    // GetValue returns exactly -1 while attacks are locked, so the equality test holds. This case
    // must come first, since -1 is also below the animation's length.
    if (interval == -1.0f)
        m_skeleton->setTimeScale(0.0f);
    else if (interval < m_atkAniDuration)
        m_skeleton->setTimeScale(m_atkAniDuration / interval);
    else
        m_skeleton->setTimeScale(1.0f);
}

void QMUnit::freeze() {
    // Read before the base call, which changes the answer. Freezes can overlap, and buffs and
    // skills are paused only by the first.
    const bool first = !isFrozen();
    QMEnity::freeze();
    if (!first) return;
    if (m_buffs) m_buffs->pauseBuff();
    for (const auto& skill : m_skills) skill->pause();
}

void QMUnit::unfreeze() {
    if (!isFrozen()) return;
    QMEnity::unfreeze();
    // Still frozen means another freeze is holding the unit; buffs and skills go on only after the
    // last one ends.
    if (isFrozen()) return;
    if (m_buffs) m_buffs->resumeBuff();
    for (const auto& skill : m_skills) skill->resume();
}

void QMUnit::destroy() {
    QMEnity::destroy();
    if (m_buffs) m_buffs->removeAllBuff();
    if (m_hpBar) m_hpBar->onUnitDestroy();
}

void QMUnit::update(float dt) {
    // The controller runs before the cooldown is lowered, so it sees the value left by the
    // previous frame. The cooldown may end slightly below 0, so test it with <= 0.
    if (m_controller) m_controller->update(dt);
    if (m_cooldown > 0.0f) m_cooldown -= dt;
    if (m_tinted) {
        m_tintTime -= dt;
        if (m_tintTime <= 0.0f) {
            m_tinted = false;
            if (m_skeleton != nullptr) m_skeleton->setColor(kWhite);
        }
    }
}

void QMUnit::onEnter() {
    QMEnity::onEnter();
    // Keeps a repeated enter from registering twice; onExit clears the flag, so the unit registers
    // again when it comes back.
    if (m_observing) return;
    m_observing = true;
    ObserverCenter::getInstance()->addObserver(this, &QMUnit::onHaloEvent, EVENT_HALO_SKILL_START);
    ObserverCenter::getInstance()->addObserver(this, &QMUnit::onHaloEvent, EVENT_HALO_SKILL_END);
}

void QMUnit::onExit() {
    if (m_observing) {
        m_observing = false;
        ObserverCenter::getInstance()->removeObserver(this, EVENT_HALO_SKILL_START);
        ObserverCenter::getInstance()->removeObserver(this, EVENT_HALO_SKILL_END);
    }
    QMEnity::onExit();
}

void QMUnit::onHaloEvent(int eventId, void* data) {
    if (data == nullptr) return;
    if (eventId == EVENT_HALO_SKILL_START) {
        const auto* start = static_cast<const HaloStartPayload*>(data);
        if (start->buff == nullptr || start->unitType != static_cast<int>(m_unitType) ||
            start->camp != static_cast<int>(m_camp))
            return;
        // Each unit takes its own clone, because the buff in the payload is offered to every
        // matching unit.
        addBuff(start->buff->clone());
    } else if (eventId == EVENT_HALO_SKILL_END) {
        const auto* end = static_cast<const HaloEndPayload*>(data);
        // No kind or side test here: owner and skill id together say which buff ends.
        if (m_buffs) m_buffs->removeBuff(end->owner, end->skillId);
    }
}

void QMUnit::addSkill(QMBaseSkill* skill) {
    if (skill == nullptr) return;
    // A skill that already has a parent stays there and is only referenced from the list.
    if (skill->getParent() == nullptr) addChild(skill);
    m_skills.emplace_back(skill);
}

// Skills are asked in the order they were added, so an earlier one wins when several are ready. If
// none is, the index keeps its last value, and getActiveSkill still returns that skill; go by the
// result first.
bool QMUnit::checkActiveSkill() {
    for (size_t i = 0; i < m_skills.size(); ++i) {
        if (m_skills[i]->isActive()) {
            m_activeSkillIndex = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

QMBaseSkill* QMUnit::getActiveSkill() const {
    if (m_activeSkillIndex < 0 || m_activeSkillIndex >= static_cast<int>(m_skills.size())) return nullptr;
    return m_skills[static_cast<size_t>(m_activeSkillIndex)].get();
}

void QMUnit::setController(QMActionController* controller) {
    // Setting the same controller again must not detach it, hence the comparison. Null detaches
    // the old one and leaves the unit without a controller.
    if (m_controller && m_controller.get() != controller) m_controller->removeFromParent();
    m_controller = controller;
    if (controller != nullptr && controller->getParent() == nullptr) addChild(controller);
}

void QMUnit::listenToAttackEnd() {
    if (m_skeleton == nullptr) return;
    // The callback may fire after the unit is gone, so it holds a handle and asks it each time
    // instead of capturing this.
    QMHandle<QMUnit> self(this);
    m_skeleton->setCompleteListener([self](engine::TrackEntry* entry) {
        if (QMUnit* unit = self.get()) unit->onAttackAniEnd(entry->getAnimationName());
    });
}

void QMUnit::listenToCastEnd(const QMBaseSkill* skill) {
    const Skill_Info* row = skill ? skill->getRow() : nullptr;
    // Without a skill or row the name is empty, and only the fixed attack animations end the cast.
    m_castAnimation = row ? row->aniName : std::string();
    listenToAttackEnd();
}

void QMUnit::listenToAttack() {
    // Forgets the last cast's animation, so that its name cannot end a normal attack.
    m_castAnimation.clear();
    listenToAttackEnd();
    if (m_skeleton == nullptr) return;
    QMHandle<QMUnit> self(this);
    m_skeleton->setEventListener([self](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        if (QMUnit* unit = self.get()) unit->onAttackEvent(event.name());
    });
}

void QMUnit::onAttackEvent(const std::string& name) {
    if (name == "e_atk") runNormalAttack();
}

void QMUnit::onAttackAniEnd(const std::string& name) {
    if (name == "ult" || name == "atk" || name == "atk2" || name == "atk3" ||
        (!m_castAnimation.empty() && name == m_castAnimation))
        m_normalAttacking = false;
}
