#include "Classes/Battle/Skill/QMSkillHalo.h"

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/base/Ref.h"

QMSkillHalo* QMSkillHalo::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMSkillHalo>([&](QMSkillHalo* s) { return s->init(id, owner); });
}

bool QMSkillHalo::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Halo;
    return true;
}

void QMSkillHalo::onBorn() {
    QMBaseSkill::onBorn();
    QMUnit* owner = getOwner();
    if (owner == nullptr) return;
    QMBuffConfig config = QMBuffConfig::propBuff(m_id, -1.0f);
    const float rate = getSkillValue(0);
    switch (m_id) {
        case 90003:
        case 90057: config.addProp(StateBuffType::Attack, rate); break;
        case 90009:
        case 90021: config.addProp(StateBuffType::Armor, rate); break;
        case 90042: config.addProp(StateBuffType::MagicResist, rate); break;
        default: break;
    }
    // Kept for the whole notification: the units take clones of it.
    engine::RefPtr<QMBaseBuff> prototype(QMBuffManager::getInstance()->createBuff(owner, config));
    HaloStartPayload start{static_cast<int>(UnitType::Hero), static_cast<int>(owner->getCamp()), false,
                           prototype.get()};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_START, &start);
}

void QMSkillHalo::onDead() {
    QMBaseSkill::onDead();
    HaloEndPayload end{getOwner(), m_id};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_END, &end);
}
