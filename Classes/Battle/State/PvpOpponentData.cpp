#include "Classes/Battle/State/PvpOpponentData.h"

#include "engine/base/Log.h"
#include "struct.pb.h"

using VevovOveDede::HttpMessage::PBEquip;
using VevovOveDede::HttpMessage::PBHero;
using VevovOveDede::HttpMessage::PBHeroValue;

QMHeroValue* PvpOpponentData::getHeroValue(int slot) const {
    auto it = heroes.find(slot);
    return it == heroes.end() ? nullptr : it->second.get();
}

void PvpOpponentData::calHeroValue(const std::map<int, PBHeroValue*>& floorHeroes) {
    // The routine builds the whole team: a second call must not keep the first team's
    // heroes nor count their power twice.
    heroes.clear();
    power = 0;
    for (const auto& [slot, record] : floorHeroes) {
        if (!record) {
            engine::logError("PvpOpponentData: tower slot %d has no hero record", slot);
            continue;
        }
        auto value = std::make_unique<QMHeroValue>();
        // The record's skill levels are not used: the hero keeps those of its level.
        value->setInfo(record->heroid(), record->level(), record->star());
        value->equipHp = record->hp();
        value->equipAttack = record->atk();
        value->equipArmor = record->pd();
        value->equipMagicResist = record->md();
        value->equipCritRate = record->crit();
        value->equipCritDamage = record->critval();
        value->equipDodge = record->dodge();
        value->refreshPower();
        power += value->power;
        heroes[slot] = std::move(value);
    }
}

void PvpOpponentData::calHeroValue(const std::map<int, PBHero*>& teamHeroes,
                                   const std::map<std::string, PBEquip*>& equips) {
    std::map<std::string, QMEquipmentValue> equipValues;
    for (const auto& [uid, record] : equips) {
        if (!record) continue;
        QMEquipmentValue value;
        value.setInfo(record);
        // The records belong to the reply, which is gone once the team is built.
        value.source = nullptr;
        equipValues[uid] = std::move(value);
    }

    heroes.clear();
    for (const auto& [slot, hero] : teamHeroes) {
        if (!hero) {
            engine::logError("PvpOpponentData: arena slot %d has no hero record", slot);
            continue;
        }
        QMHeroValue::EquipMap worn;
        for (const auto& [type, uid] : hero->equips()) {
            if (uid.empty()) continue;
            auto found = equipValues.find(uid);
            if (found == equipValues.end()) {
                // The hero still fights, without the piece the reply failed to describe.
                engine::logError("PvpOpponentData: hero %d wears equipment \"%s\" that the reply does not list",
                                 hero->heroid(), uid.c_str());
                continue;
            }
            worn[static_cast<EquipType>(type)] = found->second;
        }
        auto value = std::make_unique<QMHeroValue>();
        value->setInfo(hero, worn);
        heroes[slot] = std::move(value);
    }
}
