#pragma once
// Skills of heroes and enemies: cast animation, script, cooldown, cost and the
// level-scaled attributes.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct SkillAttribute {
    float baseVal = 0;
    float stepVal = 0;
};

struct Skill_Info {
    int id = 0;
    std::string name;
    std::string luaName; // script "lua/skills/" + luaName + ".lua" when not empty
    std::string aniName;
    int atkType = 0;
    int skillType = 0; // SkillType: 1 main, 2 sub, 3 passive, 4 aura
    int soundId = 0;
    std::vector<SkillAttribute> attributes;
    float cd = 0;
    float cost = 0;
    std::string desc;

    // Attribute `index` (from 0) at `level`: base + (level - 1) * step; 0 when
    // the skill has no such attribute.
    float valueAt(int index, int level) const;
};

class QMSkillInfo : public QMKeyedTable<Skill_Info> {
public:
    QMSkillInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Skill_Info* getInfoById(int id) const { return find(id); }

protected:
    bool readExtra(const rapidjson::Value& row, Skill_Info& record, const QMRowContext& ctx) override;
};
