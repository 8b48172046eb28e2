#pragma once
// Heroes: base values at level 1 and star 1, the three skill ids, sounds.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct Hero_Info {
    int id = 0;
    std::string name;
    int roleAniId = 0;
    int rare = 0; // HeroRare: the column of the hero growth tables
    int initStar = 0;
    int atkType = 0; // AttackType
    int hp = 0;
    int atkValue = 0;
    float atkInterval = 0;
    float critRate = 0;
    float critValue = 0;
    int magicArmor = 0;
    int physicsArmor = 0;
    float dodge = 0;
    int atkRange = 0; // 1 near, 2 middle, 3 far
    std::vector<int> skills; // main skill, first sub skill, second sub skill
    int atkSoundId = 0;
    int bulletId = 0;
    std::string desc;
};

class QMHeroInfo : public QMKeyedTable<Hero_Info> {
public:
    QMHeroInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Hero_Info* getInfoById(int id) const { return find(id); }

protected:
    bool readExtra(const rapidjson::Value& row, Hero_Info& record, const QMRowContext& ctx) override;
};
