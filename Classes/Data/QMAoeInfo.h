#pragma once
// Area effects: skeleton ("spine/aoe/" + aniResFile), scene layer, anchor.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct Aoe_Info {
    int id = 0;
    std::string aniResFile; // empty for an area effect without a skeleton
    int aniLayer = 0; // 1 above the units, 2 below
    std::string hitAniName;
    float anchorX = 0;
    float anchorY = 0;
};

class QMAoeInfo : public QMKeyedTable<Aoe_Info> {
public:
    QMAoeInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Aoe_Info* getInfoById(int id) const { return find(id); }
};
