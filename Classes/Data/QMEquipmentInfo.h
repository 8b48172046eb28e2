#pragma once
// Equipment: slot, rarity, the attack type it suits, and its properties.

#include <string>
#include <vector>

#include "Classes/Data/QMKeyedTable.h"

struct EquipProperty {
    int propType = 0; // EquipPropType
    float value = 0;
};

struct Equipment_Info {
    int id = 0;
    std::string name;
    std::string desc;
    int atkType = 0;
    int rare = 0; // 1..5, the column of the enhancement table
    int type = 0; // EquipType
    std::vector<EquipProperty> properties;
};

class QMEquipmentInfo : public QMKeyedTable<Equipment_Info> {
public:
    QMEquipmentInfo();
    bool ReadInfoFromJsonFile(const std::string& path) { return readFile(path); }
    Equipment_Info* getInfoById(int id) const { return find(id); }

protected:
    bool readExtra(const rapidjson::Value& row, Equipment_Info& record, const QMRowContext& ctx) override;
};
