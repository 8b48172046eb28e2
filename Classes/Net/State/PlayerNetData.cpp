/*
 * Holds the player's server state in memory as maps keyed by plain ints or uid strings. Keyed
 * reads go through findIn, which never inserts, so asking about a missing record cannot change the
 * state. Writers fall into two groups: some create the record they need, others leave an absent
 * one alone. getEquipValue and getHeroValue compute their results from the stored records on each
 * call, and in return the constructor gives QMHeroValue a query into the stage records. That query
 * lives exactly as long as the instance.
 */
#include "Classes/Net/State/PlayerNetData.h"

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Data/QMSingletons.h"

namespace {
// Shared lookup for the maps here. A const map deduces to a pointer to const, so const getters
// cannot leak a writable record. The pointer refers to the entry inside the map and dies with it.
template <class Map, class Key>
auto* findIn(Map& map, const Key& key) {
    // find rather than operator[], which would insert a default record for each key that is merely
    // asked about.
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The maps are keyed by int because protobuf records carry their type as a number; enum arguments
// are converted here so that lookups and writers agree on the key.
int key(auto enumValue) { return static_cast<int>(enumValue); }
} // namespace

// The lambda captures this, so the query is tied to this object and the destructor has to take it
// back. A stage without a record counts as closed; passed stages count as open, since any state
// but locked qualifies.
PlayerNetData::PlayerNetData() {
    QMHeroValue::setStageOpenQuery([this](StoryType storyType, int chapterId, int stageId) {
        const PBStageRecord* record = getStageRecord(storyType, chapterId, stageId);
        return record && record->stagestate() != STAGE_LOCKED;
    });
}

// An empty query replaces the lambda; otherwise a hero value computed after a reset would call
// into a destroyed object.
PlayerNetData::~PlayerNetData() { QMHeroValue::setStageOpenQuery({}); }

PlayerNetData* PlayerNetData::getInstance() { return StateSingleton<PlayerNetData>::get(); }

void PlayerNetData::resetInstance() { StateSingleton<PlayerNetData>::reset(); }

int64_t PlayerNetData::getCurrency(CurrencyType type) const {
    const auto* r = findIn(m_Currencies, key(type));
    return r ? r->count() : 0;
}

PlayerNetData::PBPower* PlayerNetData::getPower(PowerType type) { return findIn(m_Powers, key(type)); }

PlayerNetData::PBDailyLimit* PlayerNetData::getDailyLimit(DailyLimitType type) {
    return findIn(m_DailyLimits, key(type));
}

int32_t PlayerNetData::getTimeRecord(TimeRecordType type) const {
    const auto* r = findIn(m_TimeRecords, key(type));
    return r ? r->timestamp() : 0;
}

int32_t PlayerNetData::getGameRecord(GameRecordType type) const {
    const auto* r = findIn(m_GameRecords, key(type));
    return r ? r->count() : 0;
}

int32_t PlayerNetData::getEventRecord(EventRecordType type) const {
    const auto* r = findIn(m_EventRecords, key(type));
    return r ? r->count() : 0;
}

PlayerNetData::PBHero* PlayerNetData::getHero(int heroId) { return findIn(m_Heroes, heroId); }

int32_t PlayerNetData::getFrag(int heroId) const {
    const auto* r = findIn(m_Frags, heroId);
    return r ? r->count() : 0;
}

PlayerNetData::PBEquip* PlayerNetData::getEquip(const std::string& uid) { return findIn(m_Equips, uid); }

int32_t PlayerNetData::getSpecial(SpecialItemType type) const {
    const auto* r = findIn(m_SpecialItems, key(type));
    return r ? r->count() : 0;
}

PlayerNetData::PBQuest* PlayerNetData::getQuestRecord(int questId) { return findIn(m_Quests, questId); }

int32_t PlayerNetData::getQuestProgress(int questId) const {
    const auto* r = findIn(m_Quests, questId);
    return r ? r->progress() : 0;
}

PlayerNetData::PBChapterBoxRecord* PlayerNetData::getChapterBoxRecord(int chapterId) {
    return findIn(m_ChapterBoxRecords, chapterId);
}

// Story type 1 is normal and 2 is hard. The other stage functions rely on the null for any other
// type instead of testing the type themselves.
PlayerNetData::StageRecordMap* PlayerNetData::getStageRecords(StoryType storyType) {
    switch (key(storyType)) {
        case 1: return &m_NormalStageRecords;
        case 2: return &m_HardStageRecords;
        default: return nullptr;
    }
}

const PlayerNetData::StageRecordMap* PlayerNetData::getStageRecords(StoryType storyType) const {
    // The cast lets both overloads share one switch. Nothing is written through it, and the result
    // becomes const again on return.
    return const_cast<PlayerNetData*>(this)->getStageRecords(storyType);
}

PlayerNetData::PBStageRecord* PlayerNetData::getStageRecord(StoryType storyType, int chapterId, int stageId) {
    StageRecordMap* records = getStageRecords(storyType);
    if (!records) return nullptr;
    // Two separate lookups, chapter then stage, so that a query for an unknown chapter does not
    // leave an empty chapter behind in the map.
    auto* chapter = findIn(*records, chapterId);
    return chapter ? findIn(*chapter, stageId) : nullptr;
}

PlayerNetData::PBTeam* PlayerNetData::getTeam(TeamType teamType, int teamIdx) {
    switch (key(teamType)) {
        case 1: return findIn(m_StoryTeams, teamIdx);
        case 2: return findIn(m_PvpTeams, teamIdx);
        default: return nullptr;
    }
}

// Returns pointers to the live records, so edits reach the stored teams and the list must not be
// kept past clearTeam. Within each of the two groups the order is that of an unordered map, not of
// the team index.
std::vector<PlayerNetData::PBTeam*> PlayerNetData::getAllTeam() {
    std::vector<PBTeam*> teams;
    teams.reserve(m_StoryTeams.size() + m_PvpTeams.size());
    for (auto& [idx, team] : m_StoryTeams) teams.push_back(&team);
    for (auto& [idx, team] : m_PvpTeams) teams.push_back(&team);
    return teams;
}

PlayerNetData::PBShopInfo* PlayerNetData::getShopInfo(ShopType type) { return findIn(m_ShopInfos, key(type)); }

PlayerNetData::PBShopItem* PlayerNetData::getShopItem(ShopType type, int index) {
    PBShopInfo* shop = getShopInfo(type);
    // The range is tested before mutable_items because protobuf does not promise a bounds check of
    // its own. With 6 goods, indexes 0 to 5 are accepted.
    if (!shop || index < 0 || index >= shop->items_size()) return nullptr;
    return shop->mutable_items(index);
}

PlayerNetData::PBBigServerList* PlayerNetData::getBigServer(int bigServerId) {
    return findIn(m_BigServers, bigServerId);
}

QMEquipmentValue PlayerNetData::getEquipValue(const std::string& uid) {
    QMEquipmentValue value;
    if (const PBEquip* equip = getEquip(uid)) value.setInfo(equip);
    return value;
}

// Joins the hero's record with the pieces its slots name by uid. An unknown hero gives a default
// value. The stage-open query set in the constructor may be called from hero value code, so the
// instance must be fully built by then.
QMHeroValue PlayerNetData::getHeroValue(int heroId) {
    QMHeroValue value;
    const PBHero* hero = getHero(heroId);
    if (!hero) return value;
    // A uid that names no stored piece (a reply that raced the equipment fetch) leaves its
    // slot empty rather than holding a value without a record or a row.
    QMHeroValue::EquipMap equips;
    for (const auto& [slot, uid] : hero->equips()) {
        if (const PBEquip* equip = uid.empty() ? nullptr : getEquip(uid))
            equips[static_cast<EquipType>(slot)].setInfo(equip);
    }
    value.setInfo(hero, equips);
    return value;
}

// Adds to the stored count, caps it at the record's max and stamps the refresh time, also when the
// cap was hit. With count 90, max 100 and amount 20 the sum is 110 and 100 is stored.
void PlayerNetData::addPower(PowerType type, int amount) {
    PBPower* power = getPower(type);
    if (!power) return;
    // Summed in 64 bits so that two large ints cannot overflow before the cap is applied.
    const int64_t sum = static_cast<int64_t>(power->count()) + amount;
    power->set_count(sum > power->max() ? power->max() : static_cast<int32_t>(sum));
    // Server time, not device time, so the stamp is comparable with times the server sends.
    power->set_refreshtime(PlayerNetDataHelper::nowTime());
}

void PlayerNetData::setEventRecord(EventRecordType type, int value) {
    // try_emplace returns the existing record or a fresh one. A fresh one gets its own type as
    // well, so the record stays consistent with the key it is stored under; an existing one
    // changes its count alone.
    auto [it, created] = m_EventRecords.try_emplace(key(type));
    if (created) it->second.set_type(key(type));
    it->second.set_count(value);
}

void PlayerNetData::setSpecial(SpecialItemType type, int value) {
    auto [it, created] = m_SpecialItems.try_emplace(key(type));
    if (created) it->second.set_itemid(key(type));
    it->second.set_count(value);
}

void PlayerNetData::setFrag(int heroId, int value) {
    auto [it, created] = m_Frags.try_emplace(heroId);
    if (created) it->second.set_heroid(heroId);
    it->second.set_count(value);
}

// The chapter id alone is the key, since chapter ids differ between story types. The story type is
// therefore written when the box is created and ignored for a box that exists.
void PlayerNetData::setChapterBoxRecord(StoryType storyType, int chapterId, bool isGot) {
    auto [it, created] = m_ChapterBoxRecords.try_emplace(chapterId);
    if (created) {
        it->second.set_storytype(key(storyType));
        it->second.set_chapterid(chapterId);
    }
    it->second.set_isgot(isGot);
}

// The record itself says which map it belongs to; one with an unknown story type is dropped.
void PlayerNetData::addStageRecord(const PBStageRecord& record) {
    StageRecordMap* records = getStageRecords(static_cast<StoryType>(record.storytype()));
    if (!records) return;
    (*records)[record.chapterid()].try_emplace(record.stageid(), record);
}

void PlayerNetData::addHero(const PBHero& hero) { m_Heroes.try_emplace(hero.heroid(), hero); }

void PlayerNetData::setHeroLevel(int heroId, int level) {
    if (PBHero* hero = getHero(heroId)) hero->set_level(level);
}

void PlayerNetData::setHeroStar(int heroId, int star) {
    if (PBHero* hero = getHero(heroId)) hero->set_star(star);
}

void PlayerNetData::setHeroSkillLevel(int heroId, int slot, int level) {
    if (PBHero* hero = getHero(heroId)) (*hero->mutable_skilllevels())[slot] = level;
}

// Wearing is recorded on both sides, in the hero's slot map and in the piece's heroid, and this
// keeps the two in step for the pieces given. Slots not named in the argument stay as they are. An
// unknown hero changes nothing, not even the pieces.
void PlayerNetData::setHeroEquip(int heroId, const std::map<int, std::string>& equips) {
    PBHero* hero = getHero(heroId);
    if (!hero) return;
    for (const auto& [slot, uid] : equips) {
        (*hero->mutable_equips())[slot] = uid;
        // An empty or unknown uid is still written to the slot, but finds no piece to update here.
        setEquipHero(uid, heroId);
    }
}

// Changes the piece's side alone, not the hero's slot map. A heroid of 0 means unworn:
// PlayerNetDataHelper looks for free pieces by that value.
void PlayerNetData::setEquipHero(const std::string& uid, int heroId) {
    if (PBEquip* equip = getEquip(uid)) equip->set_heroid(heroId);
}

void PlayerNetData::setEquipLock(const std::string& uid, bool isLock) {
    if (PBEquip* equip = getEquip(uid)) equip->set_islock(isLock);
}

// Level is derived from total experience, so both must be changed together through here. The
// rarity that selects the enhance rows comes from the equipment table; without a row the
// experience is stored and the level stays.
void PlayerNetData::setEquipExp(const std::string& uid, int exp) {
    PBEquip* equip = getEquip(uid);
    if (!equip) return;
    equip->set_exp(exp);
    const Equipment_Info* row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip->equipid());
    if (!row) return;
    const int level = QMUpgradeFunc::getEquipLevelByExp(*QMDataManager::getInstance()->m_EnhanceConfig, row->rare, exp);
    if (level != equip->level()) equip->set_level(level);
}

// Unknown uids are skipped. Pointers from getEquip to an erased piece become invalid, while a hero
// slot still naming it reads as empty in getHeroValue.
void PlayerNetData::removeEquip(const std::vector<std::string>& uids) {
    for (const std::string& uid : uids) m_Equips.erase(uid);
}

void PlayerNetData::setShopItemSold(ShopType type, int index, bool isSold) {
    if (PBShopItem* item = getShopItem(type, index)) item->set_issold(isSold);
}

// With the profile gone, PlayerNetDataHelper reports 0 level experience and takes the player level
// as 0.
void PlayerNetData::clearBaseInfo() { m_BaseInfo.reset(); }
void PlayerNetData::clearCurrency() { m_Currencies.clear(); }
void PlayerNetData::clearPower() { m_Powers.clear(); }
void PlayerNetData::clearDailyLimit() { m_DailyLimits.clear(); }
void PlayerNetData::clearTimeRecord() { m_TimeRecords.clear(); }
void PlayerNetData::clearGameRecord() { m_GameRecords.clear(); }
void PlayerNetData::clearEventRecord() { m_EventRecords.clear(); }
void PlayerNetData::clearHero() { m_Heroes.clear(); }
void PlayerNetData::clearEquip() { m_Equips.clear(); }
void PlayerNetData::clearFrag() { m_Frags.clear(); }
void PlayerNetData::clearChapterBoxRecord() { m_ChapterBoxRecords.clear(); }
void PlayerNetData::clearQuest() { m_Quests.clear(); }
void PlayerNetData::clearSpecialTiem() { m_SpecialItems.clear(); }
void PlayerNetData::clearShopInto() { m_ShopInfos.clear(); }
void PlayerNetData::clearUserServer() { m_UserServers.clear(); }
void PlayerNetData::clearAllServer() { m_AllServers.clear(); }
void PlayerNetData::clearBigServer() { m_BigServers.clear(); }

void PlayerNetData::clearStageRecord() {
    m_NormalStageRecords.clear();
    m_HardStageRecords.clear();
}

void PlayerNetData::clearTeam() {
    m_StoryTeams.clear();
    m_PvpTeams.clear();
}

// A newly added collection needs its clear call here too, or its records would outlive the account
// they belong to. Every record pointer handed out earlier is invalid afterwards.
void PlayerNetData::clear() {
    clearBaseInfo();
    clearCurrency();
    clearPower();
    clearDailyLimit();
    clearTimeRecord();
    clearGameRecord();
    clearEventRecord();
    clearHero();
    clearEquip();
    clearFrag();
    clearStageRecord();
    clearChapterBoxRecord();
    clearTeam();
    clearQuest();
    clearSpecialTiem();
    clearShopInto();
    clearUserServer();
    clearAllServer();
    clearBigServer();
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"PlayerNetData", QMSingletons::kNetState,
                                                     &PlayerNetData::resetInstance};
