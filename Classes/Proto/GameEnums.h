#pragma once
// The game's own enumerations. The protocol carries them in plain int32 fields
// (the schema declares no enum for them), so they stay unscoped with an int
// base: a value compares with, and is stored into, a record's field as it is.

#include <cstdint>

// Story difficulty; also the first key of stage and chapter records.
enum StoryType : int32_t {
    STORY_NORMAL = 1, // chapter ids beginning with 110
    STORY_HARD = 2, // chapter ids beginning with 120
};

// stageState of PBStageRecord. A stage without a record is locked.
enum StageState : int32_t {
    STAGE_LOCKED = 0,
    STAGE_OPEN = 1,
    STAGE_PASSED = 2,
    // Open and not yet passed, shown with the unlock animation; every rule
    // treats it as STAGE_OPEN.
    STAGE_NEWLY_OPENED = 3,
};

enum TeamType : int32_t {
    TEAM_STORY = 1, // story stages and dungeons
    TEAM_PVP = 2, // arena and tower fights
};

enum PowerType : int32_t {
    POWER_STORY = 1,
    POWER_PVP = 2,
    POWER_TOWER = 3,
};

enum CurrencyType : int32_t {
    CURRENCY_GOLD = 1,
    CURRENCY_DIAMOND = 2,
    CURRENCY_HONOR = 3,
};

enum DailyLimitType : int32_t {
    DAILY_ONE_GASH = 1,
    DAILY_TEN_GASH = 2,
    DAILY_DUNGEON_1 = 3,
    DAILY_DUNGEON_2 = 4,
    DAILY_SHOP_REFRESH_TRAVEL = 5,
    DAILY_SHOP_REFRESH_PVP = 6,
};

enum TimeRecordType : int32_t {
    TIME_MONTH_CARD_END = 1,
    TIME_MONTH_CARD_REWARD = 2,
    TIME_FREE_GASH = 3,
    TIME_SHOP_REFRESH_TRAVEL = 4,
    TIME_SHOP_REFRESH_PVP = 5,
    TIME_TOWER_RESET = 6,
    TIME_VIP_DAILY_REWARD = 7,
};

// Values 2 and 3 are not used by the client.
enum GameRecordType : int32_t {
    GAME_RENAME_COUNT = 1,
    GAME_GIFT_1_BOUGHT = 4,
    GAME_GIFT_2_BOUGHT = 5,
    GAME_SHOUCHONG_GOT = 6,
    GAME_FIRST_CHARGE_PAID = 7,
    GAME_GUIDE_TYPE = 8,
    GAME_GUIDE_INDEX = 9,
    GAME_VIP_GIFT_LEVEL = 10,
};

enum EventRecordType : int32_t {
    EVENT_TOWER_LAYER = 5,
};

enum SpecialItemType : int32_t {
    SPECIAL_SWEEP_TICKET = 1,
};

enum ShopType : int32_t {
    SHOP_TRAVEL = 1,
    SHOP_PVP = 2, // priced in honour coins
};

// The kind of a reward, shop or summon item; the comment names what its
// subType holds.
enum RewardMainType : int32_t {
    REWARD_EXP = 1, // 0
    REWARD_LEVEL = 2, // 0
    REWARD_POWER = 3, // PowerType
    REWARD_CURRENCY = 5, // CurrencyType
    REWARD_HERO = 6, // hero id
    REWARD_FRAG = 7, // hero id
    REWARD_EQUIP = 8, // equipment id
    REWARD_SWEEP_TICKET = 9, // 0
};

// Keys of PBHero's equips; the slot of an equipment row.
enum EquipType : int32_t {
    EQUIP_WEAPON = 1,
    EQUIP_ARMOR = 2,
    EQUIP_BOOTS = 3,
    EQUIP_TRINKET = 4,
    EQUIP_ARTIFACT = 5,
};

enum RankListType : int32_t {
    RANK_POWER = 1,
    RANK_LEVEL = 2,
    RANK_STAR = 3,
};

// With a DungeonDifficult it keys the dungeon table and travels in the dungeon
// start and result requests.
enum DungeonType : int32_t {
    DUNGEON_GOLD = 1, // runs counted by DAILY_DUNGEON_1
    DUNGEON_EXP = 2, // runs counted by DAILY_DUNGEON_2
};

enum DungeonDifficult : int32_t {
    DUNGEON_DIFFICULT_1 = 1,
    DUNGEON_DIFFICULT_2 = 2,
    DUNGEON_DIFFICULT_3 = 3,
};

// The order states of OnReqGetBuyRewardData are the Constant::ORDER_STATUS_*
// values of Classes/Foundation/Tools/Constant.h.
