#include "Classes/Battle/Skill/QMLuaMainSkill.h"

#include <cmath>

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

QMLuaMainSkill* QMLuaMainSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMLuaMainSkill>([&](QMLuaMainSkill* s) { return s->init(id, owner); });
}

bool QMLuaMainSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Main;
    const QMDataManager* data = QMDataManager::getInstance();
    m_cooldown = data->m_GameConfig ? static_cast<float>(data->m_GameConfig->getInt32("MainSkillInitCd")) : 0.0f;
    return true;
}

void QMLuaMainSkill::onBorn() {
    QMBaseSkill::onBorn();
    scheduleUpdate();
}

void QMLuaMainSkill::onDead() {
    QMBaseSkill::onDead();
    unscheduleUpdate();
}

void QMLuaMainSkill::update(float dt) {
    if (m_cooldown > 0.0f) m_cooldown = std::max(0.0f, m_cooldown - dt);
}

void QMLuaMainSkill::pay() {
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    owner->unfreeze();
    QMGameState* state = QMGameState::getInstance();
    if (owner->getCamp() == UnitCamp::Player)
        state->energy -= getCost();
    else if (owner->getCamp() == UnitCamp::Opponent)
        state->opponentEnergy -= getCost();
    m_cooldown = m_row ? m_row->cd : 0.0f;
    m_ready = true;
}

void QMLuaMainSkill::active(engine::Vec2 point) {
    pay();
    if (point == engine::Vec2()) {
        m_angle = 0.0f;
    } else if (const engine::Node* parent = getParent()) {
        const engine::Vec2 from = parent->getPosition();
        m_angle = std::atan2(point.y - from.y, point.x - from.x) * kDegreesPerRadian;
    }
    m_targetPos = point;
    ObserverCenter::getInstance()->notify(EVENT_ACTIVE_MAIN_SKILL);
}

void QMLuaMainSkill::active(QMUnit* target) {
    pay();
    m_targetUnit = target;
    ObserverCenter::getInstance()->notify(EVENT_ACTIVE_MAIN_SKILL);
}

void QMLuaMainSkill::onCast() {
    playSkillSound();
    m_ready = false;
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    if (engine::SkeletonAnimation* skeleton = owner->getSkeleton()) {
        skeleton->setAnimation(0, m_row ? m_row->aniName : std::string(), false);
        owner->setSpineScale(kCastScale);
        QMHandle<QMLuaMainSkill> self(this);
        skeleton->setEventListener([self](engine::TrackEntry*, const engine::SkeletonEvent& event) {
            if (QMLuaMainSkill* skill = self.get()) skill->onCastEvent(event.name());
        });
    }
    m_casting = true;
    owner->addInvulnerable();
    owner->setZOrderOffset(kCastZOrderOffset);
    ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_START, owner);
}

void QMLuaMainSkill::onCastEvent(const std::string& name) {
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    owner->setSpineScale(1.0f);
    onAnimationEvent(name);
    Fire();
    if (m_casting) {
        owner->reduceInvulnerable();
        m_casting = false;
    }
    owner->setZOrderOffset(0.0f);
    ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_FIRE, owner);
}
