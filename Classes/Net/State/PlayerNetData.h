#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Proto/GameEnums.h"
#include "Classes/Net/State/StateSingleton.h"
#include "struct.pb.h"

// The client's mirror of the player's state: the identity under which requests are sent,
// the server-clock offset, the player's profile and one keyed collection per record kind.
// The server is authoritative; this is a container with lookups and a few writers.
//
// Records are owned copies. Lookups never create entries: a missing key answers null, 0 or
// an empty value. Getters hand out live records; a change made to one is the state until
// the collection is replaced. Pointers stay valid until their collection is cleared or the
// record is removed (the maps are node-based, so inserting never moves a record).
//
// The server-response logic fills the collections directly (the members are public) and
// keeps the first record of a key that repeats within one reply, e.g.
// `m_Currencies.try_emplace(c.type(), c)`.
//
// Main thread only.
class PlayerNetData {
public:
    using PBUserBaseInfo = VevovOveDede::HttpMessage::PBUserBaseInfo;
    using PBCurrency = VevovOveDede::HttpMessage::PBCurrency;
    using PBPower = VevovOveDede::HttpMessage::PBPower;
    using PBDailyLimit = VevovOveDede::HttpMessage::PBDailyLimit;
    using PBTimeRecord = VevovOveDede::HttpMessage::PBTimeRecord;
    using PBGameRecord = VevovOveDede::HttpMessage::PBGameRecord;
    using PBEventRecord = VevovOveDede::HttpMessage::PBEventRecord;
    using PBHero = VevovOveDede::HttpMessage::PBHero;
    using PBEquip = VevovOveDede::HttpMessage::PBEquip;
    using PBFrag = VevovOveDede::HttpMessage::PBFrag;
    using PBStageRecord = VevovOveDede::HttpMessage::PBStageRecord;
    using PBChapterBoxRecord = VevovOveDede::HttpMessage::PBChapterBoxRecord;
    using PBTeam = VevovOveDede::HttpMessage::PBTeam;
    using PBQuest = VevovOveDede::HttpMessage::PBQuest;
    using PBSpecialItem = VevovOveDede::HttpMessage::PBSpecialItem;
    using PBShopInfo = VevovOveDede::HttpMessage::PBShopInfo;
    using PBShopItem = VevovOveDede::HttpMessage::PBShopItem;
    using PBUserLoginServer = VevovOveDede::HttpMessage::PBUserLoginServer;
    using PBServerList = VevovOveDede::HttpMessage::PBServerList;
    using PBBigServerList = VevovOveDede::HttpMessage::PBBigServerList;

    // Stage records of one story type: chapter id -> stage id -> record.
    using StageRecordMap = std::unordered_map<int, std::map<int, PBStageRecord>>;

    static PlayerNetData* getInstance();
    // Destroys the instance; the next getInstance starts empty. For tests.
    static void resetInstance();

    // Identity: kept by clear(), so a return to the login scene still has them.
    std::string m_Guid;
    std::string m_AccountId;
    int32_t m_ServerId = 0;
    std::string m_Cookie;
    int32_t m_LastLoginServerId = 0;
    // Server time minus device time at the last response, in seconds.
    int32_t m_TimeOffset = 0;

    // The profile on the entered server; null until the enter-server reply.
    std::unique_ptr<PBUserBaseInfo> m_BaseInfo;

    std::unordered_map<int, PBCurrency> m_Currencies; // by CurrencyType
    std::unordered_map<int, PBPower> m_Powers; // by PowerType
    std::unordered_map<int, PBDailyLimit> m_DailyLimits; // by DailyLimitType
    std::unordered_map<int, PBTimeRecord> m_TimeRecords; // by TimeRecordType
    std::unordered_map<int, PBGameRecord> m_GameRecords; // by GameRecordType
    std::unordered_map<int, PBEventRecord> m_EventRecords; // by EventRecordType
    std::unordered_map<int, PBHero> m_Heroes; // by heroId
    std::unordered_map<std::string, PBEquip> m_Equips; // by uid
    std::unordered_map<int, PBFrag> m_Frags; // by heroId
    StageRecordMap m_NormalStageRecords;
    StageRecordMap m_HardStageRecords;
    // Both story types in one map: normal chapter ids begin with 110, hard ones with 120.
    std::unordered_map<int, PBChapterBoxRecord> m_ChapterBoxRecords;
    std::unordered_map<int, PBTeam> m_StoryTeams; // by teamIdx
    std::unordered_map<int, PBTeam> m_PvpTeams; // by teamIdx
    std::unordered_map<int, PBQuest> m_Quests; // by questId
    std::unordered_map<int, PBSpecialItem> m_SpecialItems; // by SpecialItemType
    std::unordered_map<int, PBShopInfo> m_ShopInfos; // by ShopType
    std::vector<PBUserLoginServer> m_UserServers; // reply order
    std::vector<PBServerList> m_AllServers; // reply order
    std::map<int, PBBigServerList> m_BigServers; // ascending bigServerId

    // Lookups.
    int64_t getCurrency(CurrencyType type) const;
    PBPower* getPower(PowerType type);
    PBDailyLimit* getDailyLimit(DailyLimitType type);
    int32_t getTimeRecord(TimeRecordType type) const;
    int32_t getGameRecord(GameRecordType type) const;
    int32_t getEventRecord(EventRecordType type) const;
    PBHero* getHero(int heroId);
    int32_t getFrag(int heroId) const;
    PBEquip* getEquip(const std::string& uid);
    int32_t getSpecial(SpecialItemType type) const;
    PBQuest* getQuestRecord(int questId);
    int32_t getQuestProgress(int questId) const;
    PBChapterBoxRecord* getChapterBoxRecord(int chapterId);
    // Null for a story type other than normal and hard.
    PBStageRecord* getStageRecord(StoryType storyType, int chapterId, int stageId);
    // Null for a team type other than story and arena.
    PBTeam* getTeam(TeamType teamType, int teamIdx);
    // Every saved team: the story teams, then the arena teams.
    std::vector<PBTeam*> getAllTeam();
    PBShopInfo* getShopInfo(ShopType type);
    // index counts the shop's goods from 0.
    PBShopItem* getShopItem(ShopType type, int index);
    PBBigServerList* getBigServer(int bigServerId);
    // Computed from the records at the time of the call; nothing is cached.
    QMEquipmentValue getEquipValue(const std::string& uid);
    QMHeroValue getHeroValue(int heroId);

    // The stage-record map of a story type, or null for any other type.
    StageRecordMap* getStageRecords(StoryType storyType);
    const StageRecordMap* getStageRecords(StoryType storyType) const;

    // Writers. Setters on an absent record create it for event records, special items,
    // fragments and chapter boxes, and do nothing for powers, heroes, equipment and goods.
    void addPower(PowerType type, int amount);
    void setEventRecord(EventRecordType type, int value);
    void setSpecial(SpecialItemType type, int value);
    void setFrag(int heroId, int value);
    void setChapterBoxRecord(StoryType storyType, int chapterId, bool isGot);
    // Keeps a record already stored for that stage.
    void addStageRecord(const PBStageRecord& record);
    // Keeps a hero already owned.
    void addHero(const PBHero& hero);
    void setHeroLevel(int heroId, int level);
    void setHeroStar(int heroId, int star);
    void setHeroSkillLevel(int heroId, int slot, int level);
    // Slot -> uid, applied in ascending slot order; each uid's wearer becomes the hero.
    void setHeroEquip(int heroId, const std::map<int, std::string>& equips);
    void setEquipHero(const std::string& uid, int heroId);
    void setEquipLock(const std::string& uid, bool isLock);
    // Sets the experience and recomputes the level from the enhance table.
    void setEquipExp(const std::string& uid, int exp);
    void removeEquip(const std::vector<std::string>& uids);
    void setShopItemSold(ShopType type, int index, bool isSold);

    // Clearing.
    void clearBaseInfo();
    void clearCurrency();
    void clearPower();
    void clearDailyLimit();
    void clearTimeRecord();
    void clearGameRecord();
    void clearEventRecord();
    void clearHero();
    void clearEquip();
    void clearFrag();
    void clearStageRecord();
    void clearChapterBoxRecord();
    void clearTeam();
    void clearQuest();
    void clearSpecialTiem();
    void clearShopInto();
    void clearUserServer();
    void clearAllServer();
    void clearBigServer();
    // Everything above; the identity members and the clock offset stay.
    void clear();

private:
    // Install and remove the hero values' stage-open query (QMHeroValue::setStageOpenQuery).
    PlayerNetData();
    ~PlayerNetData();
    PlayerNetData(const PlayerNetData&) = delete;
    PlayerNetData& operator=(const PlayerNetData&) = delete;

    friend class StateSingleton<PlayerNetData>;
    friend struct std::default_delete<PlayerNetData>;
};
