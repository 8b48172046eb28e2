#pragma once

#include <string>
#include <vector>

#include "Classes/Data/Value/EquipPropType.h"
#include "Classes/Data/Value/QMRowCopy.h"

namespace VevovOveDede::HttpMessage {
class PBEquip;
}
struct Equipment_Info;

// One piece of equipment with its properties at its enhance level. A plain value type:
// copied freely between the player state, the screens and the battle.
class QMEquipmentValue {
public:
    struct Property {
        EquipPropType type = EquipPropType::Hp;
        float base = 0.0f;
        float value = 0.0f; // at the piece's level
    };

    std::string uid;
    int heroId = 0; // 0 when nobody wears it
    int level = 0;
    int exp = 0;
    bool isLock = false;
    int gotTime = 0;
    // The record this value was filled from; valid only while it stays in the player state.
    const VevovOveDede::HttpMessage::PBEquip* source = nullptr;
    // The equipment row (a copy, so a table reload cannot free it); null when the equipId has no row.
    QMRowCopy<Equipment_Info> row;
    std::vector<Property> properties;

    void setInfo(const VevovOveDede::HttpMessage::PBEquip* equip);
    // Rebuilds the properties from the row at the current level.
    void refreshData();

    // Equipment-enhance figures at (level, row rarity); 0 without a row or past the table.
    int getNeedExp() const;
    int getExpValue() const;
    int getCostCoin() const;

    void levelUp(int) {}
};
