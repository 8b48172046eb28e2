#pragma once
// Skeleton files of every role (under "spine/role/"), scale, flip and body size.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct RoleAni_Info {
    int id = 0;
    std::string jsonFile;
    std::string atlasFile;
    std::string pngFile;
    float scale = 0;
    bool flipX = false;
    float colliderWidth = 0;
    float colliderHeight = 0;
};

class QMRoleAniInfo : public QMKeyedTable<RoleAni_Info> {
public:
    QMRoleAniInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    RoleAni_Info* getInfoById(int id) const { return find(id); }
};
