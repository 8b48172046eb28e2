#pragma once
// The heroes that defend tower floors, with their fixed values.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct TowerHero_Info {
    int id = 0;
    int heroId = 0;
    int level = 0;
    int star = 0;
    int hp = 0;
    int atk = 0;
    int pD = 0; // armour
    int mD = 0; // magic resistance
    float crit = 0;
    float critValue = 0;
    float dodge = 0;
};

class QMTowerHeroInfo : public QMKeyedTable<TowerHero_Info> {
public:
    QMTowerHeroInfo();
    TowerHero_Info* getInfo(int id) const { return find(id); }
};
