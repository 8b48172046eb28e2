#pragma once

#include <map>
#include <memory>
#include <string>

#include "Classes/Data/Value/QMHeroValue.h"

namespace VevovOveDede::HttpMessage {
class PBHero;
class PBEquip;
class PBHeroValue;
} // namespace VevovOveDede::HttpMessage

// The other side of an arena or tower fight. For the arena: the opponent player; for a
// tower floor: the floor itself (id and level are the floor number).
class PvpOpponentData {
public:
    int id = 0;
    std::string name;
    // Drives the opponent's energy recovery.
    int level = 0;
    int power = 0;
    // Team slot 1 to 6 -> the hero value in it.
    std::map<int, std::unique_ptr<QMHeroValue>> heroes;

    // The hero value in that slot, or null for an empty slot. Valid while this record
    // lives and until the next calHeroValue.
    QMHeroValue* getHeroValue(int slot) const;

    // Tower: builds the team from the floor's fixed heroes; the records' numbers become the
    // heroes' equipment bonuses, and power becomes the sum of the heroes' powers.
    void calHeroValue(const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>& floorHeroes);
    // Arena: builds the team from the opponent's hero records and the equipment they wear
    // (uid -> record). power is left as it is.
    void calHeroValue(const std::map<int, VevovOveDede::HttpMessage::PBHero*>& teamHeroes,
                      const std::map<std::string, VevovOveDede::HttpMessage::PBEquip*>& equips);
};
