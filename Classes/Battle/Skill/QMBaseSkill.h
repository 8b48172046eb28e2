#pragma once
// A skill of a unit, hero or enemy: its table row, level, owner and level-scaled values,
// and the hooks its unit and controller call (born, cast, dead, end, animation event).
// A child node of its unit; the owner is held by handle (as the skill scripts do).
//
// The skill keeps its own copy of the table row, so a table reload on the next server
// entry never leaves it reading freed memory.

#include <optional>
#include <string>
#include <vector>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Skill/SkillType.h"
#include "Classes/Data/QMSkillInfo.h"
#include "engine/scene/Node.h"

class QMBaseSkill : public engine::Node, public QMHandleTarget {
public:
    static QMBaseSkill* create(int id, QMUnit* owner);

    using Node::init;
    // Level 1, through the virtual table so a class's own three-argument init runs.
    virtual bool init(int id, QMUnit* owner);
    // False (logged) when the id has no row.
    virtual bool init(int id, int level, QMUnit* owner);
    virtual void onBorn();
    virtual void onCast();
    virtual void onDead();
    virtual void onSkillEnd();
    virtual void onAnimationEvent(const std::string& name);
    virtual bool isActive();

    void setLevel(int level);
    // index counted from 1, as the enemy rows list them.
    void setBaseValue(int index, float value);
    void setValue(std::vector<float> values) { m_values = std::move(values); }
    // index counted from 0; 0 past the end.
    float getSkillValue(int index) const;
    void playSkillSound() const;
    // Loads the skill's script when its row names one.
    void createLuaSkill();

    int getId() const { return m_id; }
    int getLevel() const { return m_level; }
    const Skill_Info* getRow() const { return m_row ? &*m_row : nullptr; }
    SkillType getType() const { return m_type; }
    void setType(SkillType type) { m_type = type; }
    bool getReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    QMUnit* getOwner() const { return m_owner.get(); }
    const std::vector<float>& getBaseValues() const { return m_baseValues; }
    const std::vector<float>& getValues() const { return m_values; }

protected:
    int m_id = 0;
    int m_level = 1;
    std::optional<Skill_Info> m_row;
    SkillType m_type = SkillType::None;
    bool m_ready = false;
    QMHandle<QMUnit> m_owner;
    std::vector<float> m_baseValues;
    std::vector<float> m_values;

    float stepOf(size_t index) const;
};
