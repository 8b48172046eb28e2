#pragma once
// The few fields of the static data tables that the server's rules read, taken from the same SD_*.json
// files the client loads (and serves in its data archive). A table that is missing or does not parse
// is logged and read as empty; every rule then falls back to the defaults written in docs/DEVSERVER.md.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "struct.pb.h"

namespace devserver {

struct StageRewardRef {
    int rewardId = 0;
    int firstProb = 0;
    int secondProb = 0;
};

struct StageRow {
    int id = 0;
    int chapterId = 0;
    int stageId = 0;
    int powerCost = 0;
    int dailyLimit = 0;
    std::vector<StageRewardRef> rewards;
};

struct DungeonRow {
    int id = 0;
    int type = 0;
    int difficult = 0;
    int powerCost = 0;
    int dailyLimit = 0;
    std::vector<StageRewardRef> rewards;
};

struct StageAwardRow {
    int itemType = 0;
    int itemSubType = 0;
    int min = 0;
    int max = 0;
};

struct HeroRow {
    int id = 0;
    int rare = 1;
    int initStar = 1;
    int atkType = 0;
};

struct EquipRow {
    int id = 0;
    int type = 0;
    int rare = 1;
    int atkType = 0;
};

struct EnhanceRow {
    int needExp = 0;
    int expValue = 0;
    int costCoin = 0;
};

struct PlayerLevelRow {
    int hp = 0;
    int storyPowerMax = 0;
    int pvpPowerMax = 0;
};

struct PayCodeRow {
    int id = 0;
    int shopId = 0;
    int itemType = 0;
    int itemSubType = 0;
    int count = 0;
    int price = 0;
};

struct WeightedReward {
    VevovOveDede::HttpMessage::PBReward item;
    int weight = 0;
};

struct GashRow {
    int itemSetGroupId = 0;
    int weight = 0;
};

struct QuestRow {
    int id = 0;
    int target = 0;
    std::vector<VevovOveDede::HttpMessage::PBReward> rewards;
    // The target's "type" (the deed the quest counts, QuestProgress) and its "args".
    int kind = 0;
    std::vector<int> args;
};

struct TowerLayerRow {
    std::vector<VevovOveDede::HttpMessage::PBReward> rewards;
    std::vector<int> battleArray;
};

struct TowerHeroRow {
    int heroId = 0;
    int level = 1;
    int star = 1;
    int hp = 0;
    int atk = 0;
    int pD = 0;
    int mD = 0;
    float crit = 0;
    float critValue = 0;
    float dodge = 0;
};

struct VipRow {
    int pointLine = 0;
    std::vector<VevovOveDede::HttpMessage::PBReward> giftRewards;
};

// One served table file: its name in the manifest ("Hero" for SD_Hero.json) and its bytes.
struct TableFile {
    std::string name;
    std::string bytes;
};

class GameData {
public:
    using Rewards = std::vector<VevovOveDede::HttpMessage::PBReward>;

    // Reads every SD_*.json file of the folder. Never fails: problems are logged, tables stay empty.
    void load(const std::string& dataDir);

    // Every SD_*.json file found, in name order, exactly as read.
    const std::vector<TableFile>& tableFiles() const { return files_; }

    const HeroRow* hero(int id) const;
    const std::map<int, HeroRow>& heroes() const { return heroes_; }
    const EquipRow* equip(int id) const;
    const std::map<int, EquipRow>& equips() const { return equips_; }
    // storyType 1 normal, 2 hard; chapter id -> stage id -> row.
    const std::map<int, std::map<int, StageRow>>& stages(int storyType) const;
    const StageRow* stage(int storyType, int chapterId, int stageId) const;
    const Rewards* chapterReward(int storyType, int chapterId) const;
    const DungeonRow* dungeon(int type, int difficult) const;
    const std::vector<DungeonRow>& dungeons() const { return dungeons_; }
    const StageAwardRow* stageAward(int id) const;
    // Enhancement row of an item of that rarity at that level; null beyond the table.
    const EnhanceRow* enhance(int rare, int level) const;
    int enhanceRows(int rare) const;
    // Gold a hero of that rarity pays to leave level; 0 beyond the table.
    int heroLevelUpCost(int rare, int level) const;
    const PlayerLevelRow* playerLevel(int level) const;
    int maxPlayerLevel() const;
    const PayCodeRow* payCode(int id) const;
    const Rewards* giftRewards(int giftId) const;
    const std::vector<GashRow>& gashRows() const { return gash_; }
    const std::vector<WeightedReward>& itemSet(int groupId) const;
    const std::vector<VipRow>& vipLevels() const { return vip_; }
    const std::map<int, QuestRow>& quests() const { return quests_; }
    const std::vector<TowerLayerRow>& towerLayers() const { return towerLayers_; }
    const TowerHeroRow* towerHero(int id) const;
    const std::vector<std::string>& forbiddenWords() const { return forbidden_; }

    // Game-config values by key, read as the client reads them; def when the key is missing.
    int configInt(const std::string& key, int def) const;
    std::string configString(const std::string& key) const;
    // A value holding a JSON array of integers; empty when missing or not such an array.
    std::vector<int> configIntList(const std::string& key) const;
    // A value holding a JSON object; def for a member that is missing.
    int configMember(const std::string& key, const char* member, int def) const;

    // A reward list in the tables' JSON form: [{"mainType":..,"subType":..,"count":..}].
    static Rewards parseRewards(const std::string& json);

private:
    void readTable(const std::string& name, const std::string& bytes);

    std::vector<TableFile> files_;
    std::map<int, HeroRow> heroes_;
    std::map<int, EquipRow> equips_;
    std::map<int, std::map<int, StageRow>> stages_[2];
    std::map<int, Rewards> chapterRewards_[2];
    std::vector<DungeonRow> dungeons_;
    std::map<int, StageAwardRow> stageAwards_;
    std::map<int, std::vector<EnhanceRow>> enhance_;
    std::map<int, std::vector<int>> heroLevelCost_;
    std::map<int, PlayerLevelRow> playerLevels_;
    std::map<int, PayCodeRow> payCodes_;
    std::map<int, Rewards> gifts_;
    std::vector<GashRow> gash_;
    std::map<int, std::vector<WeightedReward>> itemSets_;
    std::vector<VipRow> vip_;
    std::map<int, QuestRow> quests_;
    std::vector<TowerLayerRow> towerLayers_;
    std::map<int, TowerHeroRow> towerHeroes_;
    std::vector<std::string> forbidden_;
    std::map<std::string, std::string> config_;
};

} // namespace devserver
