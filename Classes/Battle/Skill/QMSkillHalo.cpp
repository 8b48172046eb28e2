/*
 * Implements the generic aura skill, whose effect is a property buff spread and withdrawn through
 * two events. Birth builds a prototype buff from the skill id and the skill's first value and
 * announces it; death announces the owner and the id, by which the buff can be found again. The
 * skill keeps no list of the units it reached and no reference to the buff.
 */
#include "Classes/Battle/Skill/QMSkillHalo.h"

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Skill/SkillType.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

namespace {
// The attribute each aura id raises; other ids raise nothing.
bool haloProperty(int id, StateBuffType& type) {
    // The default case leaves type unwritten, so a caller may read it only after a true result.
    switch (id) {
    case 90003:
    case 90057:
        type = StateBuffType::Attack;
        return true;
    case 90009:
    case 90021:
        type = StateBuffType::Armor;
        return true;
    case 90042:
        type = StateBuffType::MagicResist;
        return true;
    default:
        return false;
    }
}
} // namespace

QMSkillHalo* QMSkillHalo::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMSkillHalo>([id, owner](QMSkillHalo* skill) { return skill->init(id, owner); });
}

bool QMSkillHalo::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Halo;
    return true;
}

void QMSkillHalo::onBorn() {
    QMBaseSkill::onBorn();
    QMBuffConfig config = QMBuffConfig::propBuff(m_id, -1.0f);
    StateBuffType property;
    // For id 90009 this adds Armor with the skill's first value; an id outside the switch still
    // sends out its buff, with no property added here.
    if (haloProperty(m_id, property)) config.addProp(property, getSkillValue(0));
    // The prototype lives for this call only: every unit keeps a clone.
    engine::RefPtr<QMBaseBuff> prototype(QMBuffManager::getInstance()->createBuff(getOwner(), config));
    // Without a prototype there is nothing to clone, so no start event goes out.
    if (!prototype) return;
    // The payload is a local and borrows the prototype's pointer, so an observer must not keep
    // either one after notify returns.
    HaloStartPayload payload{static_cast<int>(UnitType::Hero), static_cast<int>(getOwner()->getCamp()), false,
                             prototype.get()};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_START, &payload);
}

void QMSkillHalo::onDead() {
    QMBaseSkill::onDead();
    // The aura id goes along with the owner because the prototype is long released and cannot
    // identify the buff.
    HaloEndPayload payload{getOwner(), m_id};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_END, &payload);
}
