#pragma once

#include <functional>
#include <map>
#include <string>

#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/Data/Value/QMRowCopy.h"
#include "Classes/Proto/GameEnums.h"

namespace VevovOveDede::HttpMessage {
class PBHero;
}
struct Hero_Info;

// A hero's computed values: what the screens show about a hero and what a battle builds
// it from. Filled from a hero id with level and star (tower floors, previews) or from the
// player's hero record with its worn equipment. A plain value type.
//
// A default value is the empty value: level 1, star 1, no skills, no equipment, all
// numbers 0. The player state answers it for a hero it does not hold.
class QMHeroValue {
public:
    using EquipMap = std::map<EquipType, QMEquipmentValue>;

    int heroId = 0;
    int level = 1;
    int star = 1;
    // Skill slot (1 main skill, 2 and 3 sub skills) -> level; 0 = not learned.
    std::map<int, int> skillLevels;
    // Worn equipment by slot (read through equips(EquipType) for the uid).
    EquipMap equipValues;
    // The hero row (a copy, so a table reload cannot free it); null when the id has no row.
    QMRowCopy<Hero_Info> row;
    int power = 0;
    int levelUpCost = 0;
    int starUpFragCost = 0;
    int hp = 0;
    int attack = 0;
    int armor = 0;
    int magicResist = 0;
    float critRate = 0.0f;
    float critDamage = 0.0f;
    float dodge = 0.0f;
    float atkInterval = 0.0f;
    int rangeClass = 0;
    // Sums over the worn equipment; for tower heroes, the floor's bonus values.
    int equipHp = 0;
    int equipAttack = 0;
    int equipArmor = 0;
    int equipMagicResist = 0;
    float equipCritRate = 0.0f;
    float equipCritDamage = 0.0f;
    float equipDodge = 0.0f;

    // Skill slots follow the level: slot 1 always, slot 2 from level 10, slot 3 from level 20.
    void setInfo(int heroId, int level, int star);
    void setInfo(int heroId);
    // The record's skill map is written over the current one (slots it lacks keep their
    // level); the equipment is replaced by a copy of the given map.
    void setInfo(const VevovOveDede::HttpMessage::PBHero* hero, const EquipMap& equips);

    // Sets the level of skill slot index + 1.
    void skilllevels(int index, int level);
    // The uid of the piece worn in that slot, or an empty string.
    std::string equips(EquipType type) const;

    void refreshData();
    void refreshHeroData();
    void refreshEquipData();
    void refreshPower();

    // A story stage where equipment of that slot for this hero drops. True when that stage
    // is open to the player; an open stage beats a closed one, a later open match beats an
    // earlier one (hard stages come after normal ones), and the first closed match is the
    // fallback. equipId stays 0 when no stage drops such a piece.
    bool getEquipGetInfo(EquipType type, int& equipId, StoryType& storyType, int& chapterId, int& stageId) const;

    // Whether the player has opened a story stage. The player state, a layer
    // above the tables, installs it when it comes into being and removes it when
    // it goes (the one seam between them); until then no stage is open, as for a
    // player with no stage records.
    using StageOpenQuery = std::function<bool(StoryType storyType, int chapterId, int stageId)>;
    static void setStageOpenQuery(StageOpenQuery query);
};
