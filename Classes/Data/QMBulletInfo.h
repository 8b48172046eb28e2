#pragma once
// Bullets: the animation played on the shared bullet skeleton, speed, collider.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct Bullet_Info {
    int id = 0;
    std::string bulletAniName;
    std::string hitAniName;
    float speed = 0;
    bool isOBB = false;
    int boxWidth = 0;
    int boxHeight = 0;
};

class QMBulletInfo : public QMKeyedTable<Bullet_Info> {
public:
    QMBulletInfo();
    bool ReadInfoFromJsonFile() { return readFile(path()); }
    Bullet_Info* getInfoById(int id) const { return find(id); }
};
