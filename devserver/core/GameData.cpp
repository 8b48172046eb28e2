/*
 * Loads the SD_*.json tables of a folder into typed rows and answers lookups by id, level or key.
 * load clears the object and passes the files in path order to readTable, which picks a row reader
 * by table name and fills the containers; the raw bytes stay in files_ even for tables without a
 * reader. Cells are read leniently: a missing or mistyped one counts as 0 or empty text. A failed
 * lookup gives null, 0, an empty value or the caller's default. Nothing here locks, and found rows
 * are returned as pointers or references into the object, so load must not run while they are in
 * use.
 */
#include "devserver/core/GameData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;
using Row = rapidjson::Value;

namespace {

// The row must be an object, since FindMember requires one. A number not held as an int, such as
// 3.0 or one beyond the int range, goes through saturatingInt; text, even "5", counts as 0 like a
// missing field.
int intOf(const Row& row, const char* key) {
    auto it = row.FindMember(key);
    if (it == row.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    if (it->value.IsNumber()) return engine::saturatingInt(it->value.GetDouble());
    return 0;
}

float floatOf(const Row& row, const char* key) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsNumber() ? static_cast<float>(it->value.GetDouble()) : 0.0f;
}

std::string textOf(const Row& row, const char* key) {
    auto it = row.FindMember(key);
    return it != row.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// A JSON text held in a string field; false when it is not empty and does not parse.
bool innerJson(const Row& row, const char* key, rapidjson::Document& doc) {
    // A missing, mistyped or empty field returns false as well, so callers handle absent and
    // broken text the same way.
    std::string text = textOf(row, key);
    if (text.empty()) return false;
    doc.Parse(text.c_str());
    return !doc.HasParseError();
}

// The reward cell is itself a JSON array held as text. Bad text gives an empty list, and elements
// that are not objects are skipped without losing the others.
std::vector<StageRewardRef> stageRewardsOf(const Row& row) {
    std::vector<StageRewardRef> out;
    rapidjson::Document doc;
    if (!innerJson(row, "reward", doc) || !doc.IsArray()) return out;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        out.push_back({intOf(e, "rewardId"), intOf(e, "firstProb"), intOf(e, "secondProb")});
    }
    return out;
}

GameData::Rewards rewardsOf(const Row& row, const char* key) { return GameData::parseRewards(textOf(row, key)); }

} // namespace

// Text that is empty, broken or not an array gives no rewards, so a caller cannot tell a bad list
// from an empty one. [{"mainType":5,"subType":2,"count":10}] gives one reward with 5, 2 and 10; a
// member left out is 0.
GameData::Rewards GameData::parseRewards(const std::string& json) {
    Rewards out;
    if (json.empty()) return out;
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        pb::PBReward r;
        r.set_maintype(intOf(e, "mainType"));
        r.set_subtype(intOf(e, "subType"));
        r.set_count(intOf(e, "count"));
        out.push_back(r);
    }
    return out;
}

// Starts from an empty object, so a second load does not append its rows to the old ones. Row
// pointers handed out before the call must not be used after it.
void GameData::load(const std::string& dataDir) {
    *this = GameData();
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> paths;
    // With ec, a folder that cannot be opened gives an iterator already at its end: the loop is
    // skipped, a warning is logged and the tables stay empty.
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string file = entry.path().filename().string();
        // SD_ and .json take 8 characters, so the name needs at least one more between them.
        if (entry.is_regular_file() && file.size() > 8 && file.rfind("SD_", 0) == 0 &&
            file.substr(file.size() - 5) == ".json") {
            paths.push_back(entry.path());
        }
    }
    if (ec) engine::logWarning("devserver: cannot read data folder %s: %s", dataDir.c_str(), ec.message().c_str());
    // Directory order is unspecified; sorting gives files_ the same order on each run over the
    // same folder.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string file = path.filename().string();
        // SD_Hero.json has 12 characters, so substr(3, 4) gives Hero, the name the readers are
        // keyed by.
        TableFile table{file.substr(3, file.size() - 8), bytes.str()};
        readTable(table.name, table.bytes);
        files_.push_back(std::move(table));
    }
}

void GameData::readTable(const std::string& name, const std::string& bytes) {
    using Reader = std::function<void(GameData&, const Row&)>;
    // Built once and shared by all GameData objects, so a reader gets the object to fill as a
    // parameter instead of capturing this.
    static const std::map<std::string, Reader> readers = {
        {"Hero",
         [](GameData& d, const Row& r) {
             // A missing rare would read as 0; it is raised to 1, the lowest rare for which the
             // cost tables below have columns.
             HeroRow h{intOf(r, "id"), std::max(1, intOf(r, "rare")), std::max(1, intOf(r, "initStar")),
                       intOf(r, "atkType")};
             d.heroes_.emplace(h.id, h);
         }},
        {"Equip",
         [](GameData& d, const Row& r) {
             EquipRow e{intOf(r, "id"), intOf(r, "type"), std::max(1, intOf(r, "rare")), intOf(r, "atkType")};
             d.equips_.emplace(e.id, e);
         }},
        {"StageA",
         [](GameData& d, const Row& r) {
             StageRow s{intOf(r, "id"),        intOf(r, "chapterId"),  intOf(r, "stageId"),
                        intOf(r, "powerCost"), intOf(r, "dailyLimit"), stageRewardsOf(r)};
             // Grouped by chapter, then keyed by stageId rather than id; if a pair repeats, the
             // first row stays. Index 0 answers story type 1, and index 1, filled from StageB,
             // answers story type 2.
             d.stages_[0][s.chapterId].emplace(s.stageId, s);
         }},
        {"StageB",
         [](GameData& d, const Row& r) {
             StageRow s{intOf(r, "id"),        intOf(r, "chapterId"),  intOf(r, "stageId"),
                        intOf(r, "powerCost"), intOf(r, "dailyLimit"), stageRewardsOf(r)};
             d.stages_[1][s.chapterId].emplace(s.stageId, s);
         }},
        {"ChapterA",
         [](GameData& d, const Row& r) { d.chapterRewards_[0].emplace(intOf(r, "id"), rewardsOf(r, "reward")); }},
        {"ChapterB",
         [](GameData& d, const Row& r) { d.chapterRewards_[1].emplace(intOf(r, "id"), rewardsOf(r, "reward")); }},
        {"StageDungeon",
         [](GameData& d, const Row& r) {
             d.dungeons_.push_back({intOf(r, "id"), intOf(r, "type"), intOf(r, "difficult"), intOf(r, "powerCost"),
                                    intOf(r, "dailyLimit"), stageRewardsOf(r)});
         }},
        {"StageReward",
         [](GameData& d, const Row& r) {
             d.stageAwards_.emplace(
                 intOf(r, "id"),
                 StageAwardRow{intOf(r, "itemType"), intOf(r, "itemSubType"), intOf(r, "min"), intOf(r, "max")});
         }},
        {"EquipEnhance",
         [](GameData& d, const Row& r) {
             // Each row holds columns for five rares, such as needExp1 to needExp5, and is split
             // into one list per rare. The row's position becomes the level that enhance() takes,
             // counted from 0, so the order of the table matters.
             for (int rare = 1; rare <= 5; ++rare) {
                 const std::string s = std::to_string(rare);
                 d.enhance_[rare].push_back({intOf(r, ("needExp" + s).c_str()), intOf(r, ("expValue" + s).c_str()),
                                             intOf(r, ("costCoin" + s).c_str())});
             }
         }},
        {"HeroLevelEnhance",
         [](GameData& d, const Row& r) {
             // The same split per rare, but heroLevelUpCost() counts from 1: the first row is the
             // cost at level 1.
             for (int rare = 1; rare <= 5; ++rare) {
                 d.heroLevelCost_[rare].push_back(intOf(r, ("costCoin" + std::to_string(rare)).c_str()));
             }
         }},
        {"PlayerLevelConfig",
         [](GameData& d, const Row& r) {
             d.playerLevels_.emplace(
                 intOf(r, "level"), PlayerLevelRow{intOf(r, "hp"), intOf(r, "storyPowerMax"), intOf(r, "pvpPowerMax")});
         }},
        {"PayCode",
         [](GameData& d, const Row& r) {
             PayCodeRow p{intOf(r, "id"),          intOf(r, "shopId"), intOf(r, "itemType"),
                          intOf(r, "itemSubType"), intOf(r, "count"),  intOf(r, "price")};
             d.payCodes_.emplace(p.id, p);
         }},
        {"Gift", [](GameData& d, const Row& r) { d.gifts_.emplace(intOf(r, "id"), rewardsOf(r, "reward")); }},
        {"GashProb",
         [](GameData& d, const Row& r) {
             d.gash_.push_back({intOf(r, "itemSetGroupId"), intOf(r, "weight")});
         }},
        {"ItemSelectSet",
         [](GameData& d, const Row& r) {
             // Rows with the same groupId gather in one set, each with its own weight even if the
             // item repeats.
             WeightedReward w;
             w.item.set_maintype(intOf(r, "itemType"));
             w.item.set_subtype(intOf(r, "itemSubType"));
             w.item.set_count(intOf(r, "num"));
             w.weight = intOf(r, "weight");
             d.itemSets_[intOf(r, "groupId")].push_back(w);
         }},
        {"VipConfig",
         [](GameData& d, const Row& r) {
             d.vip_.push_back({intOf(r, "pointLine"), rewardsOf(r, "giftRewards")});
         }},
        {"Quest",
         [](GameData& d, const Row& r) {
             QuestRow q{intOf(r, "id"), 0, rewardsOf(r, "reward"), 0, {}};
             rapidjson::Document target;
             if (innerJson(r, "target", target) && target.IsObject()) {
                 q.kind = intOf(target, "type");
                 auto args = target.FindMember("args");
                 if (args != target.MemberEnd() && args->value.IsArray()) {
                     // An argument that is not an int becomes 0 instead of being dropped, so later
                     // ones keep their positions: [3,"a",7] gives 3, 0, 7.
                     for (const auto& a : args->value.GetArray()) q.args.push_back(a.IsInt() ? a.GetInt() : 0);
                 }
                 // Kind 1 has target 1 whatever its arguments are. Other kinds take the first
                 // argument, so kind 2 with [3,7] has target 3.
                 if (q.kind == 1)
                     q.target = 1;
                 else if (!q.args.empty())
                     q.target = q.args.front();
             }
             d.quests_.emplace(q.id, q);
         }},
        {"TowerLayer",
         [](GameData& d, const Row& r) {
             TowerLayerRow t{rewardsOf(r, "rewards"), {}};
             rapidjson::Document arr;
             if (innerJson(r, "battleArray", arr) && arr.IsArray()) {
                 for (const auto& e : arr.GetArray()) {
                     // Unlike quest arguments, entries that are not ints are dropped, so later
                     // ones move up.
                     if (e.IsInt()) t.battleArray.push_back(e.GetInt());
                 }
             }
             d.towerLayers_.push_back(std::move(t));
         }},
        {"TowerHero",
         [](GameData& d, const Row& r) {
             d.towerHeroes_.emplace(intOf(r, "id"),
                                    TowerHeroRow{intOf(r, "heroId"), std::max(1, intOf(r, "level")),
                                                 std::max(1, intOf(r, "star")), intOf(r, "hp"), intOf(r, "atk"),
                                                 intOf(r, "pD"), intOf(r, "mD"), floatOf(r, "crit"),
                                                 floatOf(r, "critValue"), floatOf(r, "dodge")});
         }},
        {"ForbiddenWord",
         [](GameData& d, const Row& r) {
             std::string w = textOf(r, "ForbiddenWord");
             // An empty string is contained in every text, so it is kept out of the list.
             if (!w.empty()) d.forbidden_.push_back(w);
         }},
        {"GameConfig", [](GameData& d, const Row& r) { d.config_.emplace(textOf(r, "key"), textOf(r, "value")); }},
    };

    auto reader = readers.find(name);
    if (reader == readers.end()) return; // served in the archive, not read by any rule
    rapidjson::Document doc;
    doc.Parse(bytes.c_str(), bytes.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        // The containers of this table stay empty, so its lookups find nothing; the other tables
        // still load.
        engine::logError("devserver: table SD_%s.json does not parse as an array; its rules use defaults",
                         name.c_str());
        return;
    }
    for (const auto& row : doc.GetArray()) {
        // The cell readers need an object. An element skipped here does not count as a level in
        // the tables read by position.
        if (row.IsObject()) reader->second(*this, row);
    }
}

const HeroRow* GameData::hero(int id) const {
    auto it = heroes_.find(id);
    return it == heroes_.end() ? nullptr : &it->second;
}

const EquipRow* GameData::equip(int id) const {
    auto it = equips_.find(id);
    return it == equips_.end() ? nullptr : &it->second;
}

const std::map<int, std::map<int, StageRow>>& GameData::stages(int storyType) const {
    // Any type other than 2 gets the first set, so stage() checks the type before calling.
    return stages_[storyType == 2 ? 1 : 0];
}

const StageRow* GameData::stage(int storyType, int chapterId, int stageId) const {
    if (storyType != 1 && storyType != 2) return nullptr;
    const auto& chapters = stages(storyType);
    auto c = chapters.find(chapterId);
    if (c == chapters.end()) return nullptr;
    auto s = c->second.find(stageId);
    return s == c->second.end() ? nullptr : &s->second;
}

const GameData::Rewards* GameData::chapterReward(int storyType, int chapterId) const {
    // Must come first, because storyType - 1 is used as an index below.
    if (storyType != 1 && storyType != 2) return nullptr;
    const auto& map = chapterRewards_[storyType - 1];
    auto it = map.find(chapterId);
    return it == map.end() ? nullptr : &it->second;
}

const DungeonRow* GameData::dungeon(int type, int difficult) const {
    const DungeonRow* best = nullptr;
    for (const auto& d : dungeons_) {
        // With several matches the lowest id wins, whatever the row order: ids 7 and 4 give 4.
        if (d.type == type && d.difficult == difficult && (!best || d.id < best->id)) best = &d;
    }
    return best;
}

const StageAwardRow* GameData::stageAward(int id) const {
    auto it = stageAwards_.find(id);
    return it == stageAwards_.end() ? nullptr : &it->second;
}

const EnhanceRow* GameData::enhance(int rare, int level) const {
    auto it = enhance_.find(rare);
    // Valid levels run from 0 to the row count minus 1: with 10 rows, level 9 gives the last one
    // and level 10 gives null.
    if (it == enhance_.end() || level < 0 || level >= static_cast<int>(it->second.size())) return nullptr;
    return &it->second[level];
}

int GameData::enhanceRows(int rare) const {
    auto it = enhance_.find(rare);
    return it == enhance_.end() ? 0 : static_cast<int>(it->second.size());
}

int GameData::heroLevelUpCost(int rare, int level) const {
    auto it = heroLevelCost_.find(rare);
    // With 10 rows, level 10 reads index 9 and level 11 returns 0. A result of 0 can therefore
    // mean that no row exists, not only that the step is free.
    if (it == heroLevelCost_.end() || level < 1 || level > static_cast<int>(it->second.size())) return 0;
    return it->second[level - 1];
}

const PlayerLevelRow* GameData::playerLevel(int level) const {
    auto it = playerLevels_.find(level);
    return it == playerLevels_.end() ? nullptr : &it->second;
}

// The map is sorted by level, so its last key is the highest one, even if levels below it are
// missing.
int GameData::maxPlayerLevel() const { return playerLevels_.empty() ? 0 : playerLevels_.rbegin()->first; }

const PayCodeRow* GameData::payCode(int id) const {
    auto it = payCodes_.find(id);
    return it == payCodes_.end() ? nullptr : &it->second;
}

const GameData::Rewards* GameData::giftRewards(int giftId) const {
    auto it = gifts_.find(giftId);
    return it == gifts_.end() ? nullptr : &it->second;
}

const std::vector<WeightedReward>& GameData::itemSet(int groupId) const {
    // The result is a reference, so a missing group needs an empty vector that outlives the call.
    static const std::vector<WeightedReward> none;
    auto it = itemSets_.find(groupId);
    return it == itemSets_.end() ? none : it->second;
}

const TowerHeroRow* GameData::towerHero(int id) const {
    auto it = towerHeroes_.find(id);
    return it == towerHeroes_.end() ? nullptr : &it->second;
}

int GameData::configInt(const std::string& key, int def) const {
    auto it = config_.find(key);
    if (it == config_.end()) return def;
    // def stands in only for a missing key; a value that is present goes to the parser whatever
    // its text.
    return engine::parseIntSaturating(it->second);
}

std::string GameData::configString(const std::string& key) const {
    auto it = config_.find(key);
    return it == config_.end() ? std::string() : it->second;
}

std::vector<int> GameData::configIntList(const std::string& key) const {
    std::vector<int> out;
    rapidjson::Document doc;
    const std::string text = configString(key);
    // A missing key gives empty text, which RapidJSON reports as a parse error, so it ends in an
    // empty list too.
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsArray()) return out;
    for (const auto& e : doc.GetArray()) {
        if (e.IsInt()) out.push_back(e.GetInt());
    }
    return out;
}

int GameData::configMember(const std::string& key, const char* member, int def) const {
    rapidjson::Document doc;
    const std::string text = configString(key);
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return def;
    auto it = doc.FindMember(member);
    // The member must be held as a JSON int: 5 is returned, while 5.0 or "5" gives def.
    return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : def;
}

} // namespace devserver
