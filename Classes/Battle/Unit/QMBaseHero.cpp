/*
 * Assembles a hero from its value and table row, and fires its normal attack as bullets.
 * onAttackEvent answers the attack event, and fireFunc, registered in init as the normal attack
 * callback, builds the bullet from the current state. The main skill is held in m_mainSkill and
 * not handed to addSkill, so freeze, unfreeze, onBorn and onDead each pass their change on to it
 * here, after the base class has run.
 */
#include "Classes/Battle/Unit/QMBaseHero.h"

#include "Classes/Battle/AI/QMAI.h"
#include "Classes/Battle/AI/QMAIManager.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Controller/QMHeroController.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMSkillManager.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/base/Log.h"

QMBaseHero::QMBaseHero() = default;
QMBaseHero::~QMBaseHero() = default;

QMBaseHero* QMBaseHero::create(const QMHeroValue& value) {
    return engine::makeAutoreleased<QMBaseHero>([&](QMBaseHero* hero) { return hero->init(value); });
}

bool QMBaseHero::init(const QMHeroValue& value) {
    if (!initUnit(UnitType::Hero, value.heroId)) return false;
    m_state->initWithCardValue(value);
    m_heroId = value.heroId;
    m_row = *QMDataManager::getInstance()->m_HeroInfo->getInfoById(value.heroId);
    setNormalAttackCallback([this] { fireFunc(); });

    // Skill levels are keyed from 1 while the row's skills are indexed from 0. With levels {1: 3,
    // 3: 1}, indexes 0 and 2 are created at levels 3 and 1, and index 1 is skipped for want of a
    // level.
    for (size_t i = 0; i < m_row.skills.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        auto level = value.skillLevels.find(slot);
        if (level == value.skillLevels.end() || level->second < 1) continue;
        QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(m_row.skills[i], this);
        if (skill == nullptr) continue;
        skill->setLevel(level->second);
        addChild(skill);
        if (skill->getType() == SkillType::Main) {
            if (auto* main = dynamic_cast<QMLuaMainSkill*>(skill)) m_mainSkill = main;
        } else {
            addSkill(skill);
        }
    }

    QMHeroController* controller = QMHeroController::create();
    setController(controller);
    controller->setUnit(this);
    controller->start();

    m_ai = QMAIManager::getInstance()->createAI(static_cast<int>(AIType::Hero));
    m_ai->setInfo(this);
    addChild(m_ai.get());
    scheduleUpdate();
    return true;
}

void QMBaseHero::fireFunc() {
    QMUnit* target = m_ai ? m_ai->getTarget() : nullptr;
    if (target == nullptr) return;
    QMAtkValue atk;
    atk.attackType = m_row.atkType;
    atk.attackValue = static_cast<int>(m_state->GetValue(StateType::Attack));
    atk.critRate = m_state->GetValue(StateType::CritRate);
    atk.critDamage = m_state->GetValue(StateType::CritDamage);
    // The payload carries only a bare pointer, so this reference must outlive the notify call
    // below.
    engine::RefPtr<QMBulletConfig> config = QMBulletConfig::createLock(m_row.bulletId, this, atk, target);
    const engine::Vec2 from = getFirePos();
    CreateBulletPayload payload{config.get(), from.x, from.y};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &payload);
}

void QMBaseHero::onAttackEvent(const std::string& name) {
    if (name != "e_atk") return;
    // The sound is raised before the attack, so it is heard even when fireFunc finds no target.
    int sound = m_row.atkSoundId;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    runNormalAttack();
}

void QMBaseHero::update(float dt) { QMUnit::update(dt); }

void QMBaseHero::freeze() {
    // Read before the base call, which changes the answer: a second freeze on a frozen hero must
    // not pause the main skill again.
    const bool first = !isFrozen();
    QMUnit::freeze();
    if (first && m_mainSkill) m_mainSkill->pause();
}

void QMBaseHero::unfreeze() {
    const bool wasFrozen = isFrozen();
    QMUnit::unfreeze();
    // Resumes only when this call really ended the freeze; while isFrozen() still holds, the main
    // skill stays paused.
    if (wasFrozen && !isFrozen() && m_mainSkill) m_mainSkill->resume();
}

void QMBaseHero::onBorn() {
    QMUnit::onBorn();
    if (m_mainSkill) m_mainSkill->onBorn();
}

void QMBaseHero::onDead() {
    QMUnit::onDead();
    if (m_mainSkill) m_mainSkill->onDead();
}

void QMBaseHero::addBuff(QMBaseBuff* buff) { QMUnit::addBuff(buff); }

void QMBaseHero::changeHpbar() {
    QMUnit::changeHpbar();
    // Only a hero at full HP has its bar hidden. The maximum is cut to an int to match getCurHp(),
    // so 100 counts as full for a maximum of 100.6.
    if (m_hpBar && m_state && m_state->getCurHp() >= static_cast<int>(m_state->GetValue(StateType::Hp)))
        m_hpBar->hideHpbarDelay(kFullBarHideDelay);
}
