/*
 * Builds a stage enemy and turns its attacks, wounds and boss status into events. init fills the
 * state and copies the table row first, because the skills, the controller choice and the AI
 * strategy are read from that row. The normal attack callback leads to baseFireFun, which chooses
 * a bullet or a direct strike by action type. Damage comes in through beHurt, which lets QMUnit
 * apply it and then notifies the observers. Event payloads are locals passed by address, so they
 * hold only during notify.
 */
#include "Classes/Battle/Unit/QMBaseEnemy.h"

#include "Classes/Battle/AI/QMAIManager.h"
#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Controller/QMEnemyController.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMSkillManager.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/base/Log.h"

QMBaseEnemy::QMBaseEnemy() = default;
QMBaseEnemy::~QMBaseEnemy() = default;

QMBaseEnemy* QMBaseEnemy::create(const EnemyValue& value) {
    return engine::makeAutoreleased<QMBaseEnemy>([&](QMBaseEnemy* enemy) { return enemy->init(value); });
}

bool QMBaseEnemy::init(const EnemyValue& value) {
    if (!initUnit(UnitType::Enemy, value.enemyId)) return false;
    if (!m_state->initWithEnemyValue(value)) return false;
    m_row = *QMDataManager::getInstance()->m_EnemyInfo->getInfoById(value.enemyId);
    m_enemyId = value.enemyId;
    m_coin = value.enemyCoin;
    m_exp = value.enemyExp;
    m_level = value.enemyLv;
    m_hpBar->setLvLabel(m_level);
    setNormalAttackCallback([this] { baseFireFun(); });

    // A skill that cannot be created is skipped and the rest still load. Enemy skills are set to
    // level 1; the row's params are written after setLevel, so they are applied last, and only the
    // first value of each pair is used.
    for (const EnemySkillInfo& entry : m_row.skills) {
        QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(entry.skillId, this);
        if (skill == nullptr) continue;
        addChild(skill);
        addSkill(skill);
        skill->setLevel(1);
        for (const auto& [index, values] : entry.params) skill->setBaseValue(index, values.first);
    }

    // The controller is given its unit before start(). Without a controller the enemy is still
    // created: a warning is logged, and isMoving() then answers false.
    if (QMActionController* controller = QMEnemyController::createFor(getActionType())) {
        controller->setUnit(this);
        setController(controller);
        controller->start();
    } else {
        engine::logWarning("QMBaseEnemy: enemy %d has action type %d and no controller", m_enemyId, m_row.actionType);
    }

    m_ai = static_cast<QMEnemyAI*>(QMAIManager::getInstance()->createAI(static_cast<int>(AIType::Enemy)));
    m_ai->setInfo(this);
    addChild(m_ai.get());
    m_ai->SetStrategy(m_row.atkPriority);
    scheduleUpdate();
    if (getActionType() == EnemyActionType::Plant) addImmune(BuffType::KnockBack);
    return true;
}

void QMBaseEnemy::setBoss() {
    m_isBoss = true;
    m_hpBar->setHpBarInvisible();
    BossPayload boss{m_enemyId, static_cast<int>(m_state->GetValue(StateType::Hp)), m_level};
    ObserverCenter::getInstance()->notify(EVENT_ENEMY_SET_AS_BOSS, &boss);
}

void QMBaseEnemy::enemyMove(float dt) {
    setPosition(getPositionX() - dt * m_state->GetValue(StateType::MoveSpeed), getPositionY());
}

// Reads the state at each call, so an attack carries the values of the moment it is made. The cast
// drops the fraction: an attack of 12.9 goes out as 12.
QMAtkValue QMBaseEnemy::normalAttack() const {
    QMAtkValue atk;
    atk.attackType = m_row.atkType;
    atk.attackValue = static_cast<int>(m_state->GetValue(StateType::Attack));
    atk.critRate = m_state->GetValue(StateType::CritRate);
    atk.critDamage = m_state->GetValue(StateType::CritDamage);
    return atk;
}

void QMBaseEnemy::baseFireFun() {
    switch (getActionType()) {
        case EnemyActionType::Range:
        case EnemyActionType::Plant:
        case EnemyActionType::Portal: {
            QMUnit* target = m_ai ? m_ai->getTarget() : nullptr;
            if (target == nullptr) return;
            // The payload holds a bare pointer, so this reference keeps the config alive until
            // notify returns.
            engine::RefPtr<QMBulletConfig> config =
                QMBulletConfig::createLock(m_row.bulletId, this, normalAttack(), target);
            const engine::Vec2 from = getFirePos();
            CreateBulletPayload payload{config.get(), from.x, from.y};
            ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &payload);
            return;
        }
        case EnemyActionType::Melee:
        case EnemyActionType::Beetle:
            if (QMBaseShip* ship = QMGameState::getInstance()->getShip()) {
                QMAtkValue atk = normalAttack();
                // The hit point is fixed at x = SHIP_WIDTH - 30 and takes only its height from the
                // enemy, wherever the enemy stands in x.
                ship->beHurt(atk, this, engine::Vec2(Constant::SHIP_WIDTH - 30.0f, getPositionY()));
            }
            return;
    }
}

void QMBaseEnemy::update(float dt) { QMUnit::update(dt); }

void QMBaseEnemy::onDead() {
    QMUnit::onDead();
    onDrop();
}

// The damage reported is the HP lost, measured around the base call instead of taken from
// attackValue: a drop from 100 to 70 reports 30. Observers hear of the hurt first, then the boss
// hit, then the kill.
void QMBaseEnemy::beHurt(QMAtkValue& atk, QMUnit* attacker) {
    const int before = m_state->getCurHp();
    QMUnit::beHurt(atk, attacker);
    int damage = before - m_state->getCurHp();
    EnemyHurtPayload hurt{damage, attacker};
    ObserverCenter::getInstance()->notify(EVENT_ENEMY_BE_HURT, &hurt);
    if (m_isBoss) ObserverCenter::getInstance()->notify(EVENT_BOSS_BE_HURT, &damage);
    if (m_state->getCurHp() <= 0) {
        UnitKilledPayload killed{attacker, this};
        ObserverCenter::getInstance()->notify(EVENT_UNIT_KILLED, &killed);
    }
}

void QMBaseEnemy::changeHpbar() {
    QMUnit::changeHpbar();
    if (m_hpBar) m_hpBar->hideHpbarDelay(kBarHideDelay);
}

bool QMBaseEnemy::isMoving() const { return m_controller && m_controller->isMovingState(); }
