#pragma once
// A unit's skill: a scene-graph node (a child of its owner) that knows its skill
// row, level, owner and level-scaled values, and may carry a Lua script whose
// hooks it calls at fixed moments.
//
// Values: one per attribute of the row, value = base value + (level - 1) x step.
// getSkillValue counts from 0 (0 past the end); setBaseValue from 1, as the
// enemy rows write them. The skill keeps its own copy of the row, so a table
// reload on the next server entry never leaves it reading freed memory.
//
// Script: "lua/skills/" + luaName + ".lua" from the packaged tree, run once per
// skill object. The name must be [A-Za-z0-9_]+. The chunk returns the skill's
// instance table, kept in the global Skills under the skill's script handle
// until the skill is destroyed. A script that fails, or returns no table,
// leaves the skill working without it. Every call into Lua is protected and
// leaves the stack as it found it.
//
// Handles: "skillRef" and "ownerRef" are QMScriptRef handles, not addresses, so
// a stale or forged one is refused by the bridge. The owner is held by handle.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Skill/SkillType.h"
#include "Classes/Data/QMSkillInfo.h"
#include "engine/scene/Node.h"

class QMUnit;

class QMBaseSkill : public engine::Node, public QMHandleTarget {
public:
    static QMBaseSkill* create(int id, QMUnit* owner);
    ~QMBaseSkill() override;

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
    void setValue(std::vector<float> values) {
        m_values = std::move(values);
        onValuesChanged();
    }
    // index counted from 0; 0 past the end.
    float getSkillValue(int index) const;
    size_t getValueCount() const { return m_values.size(); }
    void playSkillSound() const;
    // Loads the skill's script when its row names one.
    void createLuaSkill();
    // Runs `text` as this skill's script (what createLuaSkill does with the
    // packaged file): protected, the stack balanced, an error or a chunk that
    // returns no table logged and the skill left without a script (false). A
    // harness feeding scripts from elsewhere (a fuzzer) calls it on a real
    // skill and then the hooks.
    bool attachScript(std::string_view text, const std::string& chunkName);

    int getId() const { return m_id; }
    int getLevel() const { return m_level; }
    const Skill_Info* getRow() const { return m_row ? &*m_row : nullptr; }
    SkillType getType() const { return m_type; }
    void setType(SkillType type) { m_type = type; }
    bool getReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    QMUnit* getOwner() const;
    const std::vector<float>& getBaseValues() const { return m_baseValues; }
    const std::vector<float>& getValues() const { return m_values; }
    bool hasScript() const { return m_scriptLoaded; }
    // The light userdata scripts hold for this skill.
    void* luaRef() const;

protected:
    // After every change of level or values. Prepared buffs keep their level-1
    // values; only an enemy skill, whose values the enemy row sets after init,
    // builds its prepared buffs again here.
    virtual void onValuesChanged() {}
    // The row of an initialised skill.
    const Skill_Info& row() const { return *m_row; }
    // Calls the script's hook `name` with the instance table (and `event`).
    void callScriptHook(const char* name, const std::string* event = nullptr);

    int m_id = 0;
    int m_level = 1;
    std::optional<Skill_Info> m_row;
    SkillType m_type = SkillType::None;
    bool m_ready = false;
    QMHandle<QMUnit> m_owner;
    std::vector<float> m_baseValues;
    std::vector<float> m_values;
    bool m_scriptLoaded = false;

    float stepOf(size_t index) const;
};
