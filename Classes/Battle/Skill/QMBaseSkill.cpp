#include "Classes/Battle/Skill/QMBaseSkill.h"

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/base/Log.h"

QMBaseSkill* QMBaseSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMBaseSkill>([&](QMBaseSkill* s) { return s->init(id, owner); });
}

bool QMBaseSkill::init(int id, QMUnit* owner) { return init(id, 1, owner); }

bool QMBaseSkill::init(int id, int level, QMUnit* owner) {
    if (!Node::init()) return false;
    const QMDataManager* data = QMDataManager::getInstance();
    const Skill_Info* row = data->m_SkillInfo ? data->m_SkillInfo->getInfoById(id) : nullptr;
    if (row == nullptr) {
        engine::logError("QMBaseSkill: no skill row %d", id);
        return false;
    }
    m_id = id;
    m_level = level;
    m_owner = owner;
    m_row = *row;
    m_baseValues.clear();
    m_values.clear();
    for (const SkillAttribute& attribute : row->attributes) {
        m_baseValues.push_back(attribute.baseVal);
        m_values.push_back(attribute.baseVal + static_cast<float>(level - 1) * attribute.stepVal);
    }
    if (!row->luaName.empty()) createLuaSkill();
    return true;
}

float QMBaseSkill::stepOf(size_t index) const {
    return m_row && index < m_row->attributes.size() ? m_row->attributes[index].stepVal : 0.0f;
}

void QMBaseSkill::setLevel(int level) {
    m_level = level;
    for (size_t i = 0; i < m_values.size() && i < m_baseValues.size(); ++i)
        m_values[i] = m_baseValues[i] + static_cast<float>(level - 1) * stepOf(i);
}

void QMBaseSkill::setBaseValue(int index, float value) {
    if (index < 1) return;
    const size_t i = static_cast<size_t>(index - 1);
    // An enemy row may name a parameter the skill row does not list.
    if (i >= m_baseValues.size()) {
        m_baseValues.resize(i + 1, 0.0f);
        m_values.resize(i + 1, 0.0f);
    }
    m_baseValues[i] = value;
    m_values[i] = value + static_cast<float>(m_level - 1) * stepOf(i);
}

float QMBaseSkill::getSkillValue(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_values.size() ? m_values[static_cast<size_t>(index)] : 0.0f;
}

void QMBaseSkill::playSkillSound() const {
    if (!m_row || m_row->soundId == 0) return;
    int sound = m_row->soundId;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
}

// The script bridge belongs to the skill scripts' own classes; without it a skill works
// from its table row alone.
void QMBaseSkill::createLuaSkill() {}

void QMBaseSkill::onBorn() {}
void QMBaseSkill::onCast() {}
void QMBaseSkill::onDead() {}
void QMBaseSkill::onSkillEnd() {}
void QMBaseSkill::onAnimationEvent(const std::string&) {}
bool QMBaseSkill::isActive() { return m_ready; }
