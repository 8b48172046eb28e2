#pragma once
// Special items (sweep tickets and the like): names and descriptions.

#include <string>

#include "Classes/Data/QMKeyedTable.h"

struct SpecialItem_Info {
    int id = 0;
    std::string name;
    std::string desc;
};

class QMSpecialItemConfig : public QMKeyedTable<SpecialItem_Info> {
public:
    QMSpecialItemConfig();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    SpecialItem_Info* getInfoById(int id) const { return find(id); }
};
