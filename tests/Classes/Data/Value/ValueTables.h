#pragma once
// Small static-data fixtures for the value and player-state tests: a temporary folder on
// the search paths, table files written into it, and a full reload of the static data, so
// every test starts from exactly the tables it wrote (a table it did not write is empty).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Classes/Data/QMDataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace valuetest {
class TableFiles {
public:
    TableFiles() {
        char pattern[] = "/tmp/qm_value_tables_XXXXXX";
        m_dir = mkdtemp(pattern);
        std::filesystem::create_directories(m_dir / "data");
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.string() + "/"});
    }
    ~TableFiles() {
        engine::FileUtils::resetInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TableFiles(const TableFiles&) = delete;
    TableFiles& operator=(const TableFiles&) = delete;

    // name is the table's name: "Hero" writes "data/SD_Hero.json".
    TableFiles& table(const std::string& name, const std::string& json) {
        m_tables[name] = json;
        return *this;
    }

    // Game-config rows, key -> value text.
    TableFiles& config(const std::map<std::string, std::string>& values) {
        std::string json = "[";
        for (const auto& [key, value] : values) {
            if (json.size() > 1) json += ",";
            json += "{\"key\":\"" + key + "\",\"value\":\"" + value + "\"}";
        }
        return table("GameConfig", json + "]");
    }

    void load() {
        for (const auto& [name, json] : m_tables) std::ofstream(m_dir / "data" / ("SD_" + name + ".json")) << json;
        // Again here: a fixture's reset of every singleton may have come after the constructor.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.string() + "/"});
        // The tables a test does not write are missing on purpose; keep their warnings quiet.
        const engine::LogLevel threshold = engine::logThreshold();
        engine::setLogThreshold(engine::LogLevel::Error);
        QMDataManager::getInstance()->preLoad();
        engine::setLogThreshold(threshold);
    }

private:
    std::filesystem::path m_dir;
    std::map<std::string, std::string> m_tables;
};

// Two heroes with the same base values; hero 1 attacks physically, hero 2 with magic.
inline const char* const kHeroes = R"([
  {"id":1,"name":"Blade","roleAniId":1,"rare":2,"initStar":1,"atkType":1,"hp":1000,"atkValue":100,
   "atkInterval":1.5,"critRate":0.1,"critValue":1.5,"magicArmor":20,"physicsArmor":30,"dodge":0.05,
   "atkRange":2,"mainSkillId":90004,"subSkillId1":90005,"subSkillId2":90006,"atkSoundId":0,"bulletId":0,"desc":""},
  {"id":2,"name":"Sage","roleAniId":1,"rare":2,"initStar":1,"atkType":2,"hp":1000,"atkValue":100,
   "atkInterval":1.5,"critRate":0.1,"critValue":1.5,"magicArmor":20,"physicsArmor":30,"dodge":0.05,
   "atkRange":3,"mainSkillId":90004,"subSkillId1":90005,"subSkillId2":90006,"atkSoundId":0,"bulletId":0,"desc":""}
])";

// 101 a weapon for either attack type (physical 50 and magic 30, hp 10.9); 102 armour with
// every ratio; 103 a magic weapon; 104 boots with nothing but hp.
inline const char* const kEquips = R"([
  {"id":101,"name":"Twin Edge","desc":"","atkType":1,"rare":1,"type":1,
   "property":"[{\"propType\":1,\"value\":10.9},{\"propType\":2,\"value\":50},{\"propType\":3,\"value\":30}]"},
  {"id":102,"name":"Mail","desc":"","atkType":1,"rare":1,"type":2,
   "property":"[{\"propType\":4,\"value\":5},{\"propType\":5,\"value\":4},{\"propType\":6,\"value\":0.01},{\"propType\":7,\"value\":0.02},{\"propType\":8,\"value\":0.1}]"},
  {"id":103,"name":"Wand","desc":"","atkType":2,"rare":1,"type":1,
   "property":"[{\"propType\":3,\"value\":40}]"},
  {"id":104,"name":"Boots","desc":"","atkType":1,"rare":1,"type":3,
   "property":"[{\"propType\":1,\"value\":10.9}]"}
])";

// Rarity 1: levels 0 to 3 need 100, 200, 300 and 400 experience and cost 10 to 40 gold.
// The last row is payable on purpose: experience past the table must stop at level 3.
inline const char* const kEnhance = R"([
  {"needExp1":100,"expValue1":5,"costCoin1":10},
  {"needExp1":200,"expValue1":6,"costCoin1":20},
  {"needExp1":300,"expValue1":7,"costCoin1":30},
  {"needExp1":400,"expValue1":8,"costCoin1":40}
])";

// Rarity 2 heroes pay 100, 200 and 300 gold at levels 1, 2 and 3.
inline const char* const kHeroLevels = R"([
  {"lv":1,"needExp2":0,"costCoin2":100},
  {"lv":2,"needExp2":0,"costCoin2":200},
  {"lv":3,"needExp2":0,"costCoin2":300}
])";

inline TableFiles& standardTables(TableFiles& files) {
    return files.table("Hero", kHeroes)
        .table("Equip", kEquips)
        .table("EquipEnhance", kEnhance)
        .table("HeroLevelEnhance", kHeroLevels)
        .config({{"StarUpCost_1", "10"},
                 {"StarUpCost_2", "20"},
                 {"StarUpCost_6", "0"},
                 {"StarUpCoinCost_1", "500"},
                 {"StarUpCoinCost_2", "800"},
                 {"StarUpCoinCost_6", "0"},
                 {"EquipMaxLevel", "3"},
                 {"DailyOneGashRefreshTime", "86400"},
                 {"Restore_Story_Power", "6"},
                 {"Restore_Pvp_Power", "6"},
                 {"Restore_Tower_Power", "0"}});
}
} // namespace valuetest
