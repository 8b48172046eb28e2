/*
 * Answers questions about the player's state by combining PlayerNetData's records with the
 * configuration tables: what can be upgraded, which red points to show, how far the story has got,
 * what is left for today. It keeps no player data itself, so each answer reflects the records at
 * the moment of the call. The general checks build on the single ones, for example the equipment
 * red point on equipCanEnhance and hasUsableEquipByType. Missing records or table rows mostly lead
 * to false or 0. calTeamCE is the exception among the queries, as it also writes its result back.
 */
#include "Classes/Net/State/PlayerNetDataHelper.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/State/PlayerNetData.h"

namespace {
// A function-local static is built on first use, so the clock can be set or read during static
// initialisation of other files too.
std::function<int64_t()>& deviceClock() {
    static std::function<int64_t()> clock;
    return clock;
}

PlayerNetData* player() { return PlayerNetData::getInstance(); }

QMDataManager* tables() { return QMDataManager::getInstance(); }

int64_t gold() { return player()->getCurrency(CURRENCY_GOLD); }

const Equipment_Info* equipRow(const PlayerNetData::PBEquip& equip) {
    return tables()->m_EquipmentInfo->getInfoById(equip.equipid());
}

// Narrower than the hero values' stage query: a passed stage is not open here, which lets
// getCurrentStage tell the next stage from finished ones.
bool isOpenState(int state) { return state == STAGE_OPEN || state == STAGE_NEWLY_OPENED; }
} // namespace

PlayerNetDataHelper* PlayerNetDataHelper::getInstance() {
    // Holds nothing, so one instance for the whole process is all it needs.
    static PlayerNetDataHelper instance;
    return &instance;
}

// Device time corrected by the server offset: device 1000 with an offset of 30 gives 1030. Times
// compared with server timestamps should come from here, or a wrong device clock would shift them.
int PlayerNetDataHelper::nowTime() {
    const auto& clock = deviceClock();
    const int64_t device = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
    return static_cast<int>(device + player()->m_TimeOffset);
}

// Replaces the time source for the whole process. An empty function brings back the system clock,
// because nowTime tests it before calling.
void PlayerNetDataHelper::setDeviceClock(std::function<int64_t()> clock) { deviceClock() = std::move(clock); }

// Turns total experience into experience within the current level by subtracting the need of each
// level already completed. At level 3 the needs of levels 1 and 2 are taken off.
int PlayerNetDataHelper::getCurLevelExp() const {
    const auto& info = player()->m_BaseInfo;
    if (!info) return 0;
    // A level from bad data must not walk for ever: once the result is below any int
    // there is nothing left to subtract that would change the answer.
    int64_t exp = info->exp();
    for (int i = 1; i < info->level() && exp >= std::numeric_limits<int>::min(); ++i)
        exp -= QMUpgradeFunc::calPlayerLevelUpNeedExp(i);
    // The last subtraction can land below the int range, so the value is clamped before the cast.
    return static_cast<int>(std::max<int64_t>(exp, std::numeric_limits<int>::min()));
}

// Looks for a quest still in state 1 whose progress has reached the table's target. Quests already
// in state 2 are left out, which is what isQuestComplete tests instead.
bool PlayerNetDataHelper::hasQuestComplete() const {
    for (const auto& [id, quest] : player()->m_Quests) {
        if (quest.state() != 1) continue;
        const Quest_Info* row = tables()->m_QuestInfo->getInfoById(id);
        if (row && quest.progress() == row->target) return true;
    }
    return false;
}

bool PlayerNetDataHelper::isQuestComplete(int questId) const {
    const auto* quest = player()->getQuestRecord(questId);
    return quest && quest->state() == 2;
}

std::vector<int> PlayerNetDataHelper::getAllActiveQuests() const {
    std::vector<int> ids;
    for (const auto& [id, quest] : player()->m_Quests) {
        if (quest.state() == 1) ids.push_back(id);
    }
    return ids;
}

// The story type is not needed: chapter ids differ between normal and hard, and the boxes of both
// share one map.
bool PlayerNetDataHelper::isChapterRewardGot(StoryType, int chapterId) const {
    const auto* box = player()->getChapterBoxRecord(chapterId);
    return box && box->isgot();
}

// Reports an open stage if it meets one, otherwise the furthest passed stage. Both outputs are 0
// when there is neither, or when the story type is unknown.
void PlayerNetDataHelper::getCurrentStage(StoryType storyType, int& chapterId, int& stageId) const {
    chapterId = 0;
    stageId = 0;
    const auto* records = player()->getStageRecords(storyType);
    if (!records) return;
    for (const auto& [chapter, stages] : *records) {
        for (const auto& [stage, record] : stages) {
            if (isOpenState(record.stagestate())) {
                chapterId = chapter;
                stageId = stage;
                return;
            }
            // Chapters come from an unordered map, so the furthest one has to be found by
            // comparison. Chapter decides before stage: passed stages 110001/3 and 110002/1 give
            // 110002/1.
            if (record.stagestate() == STAGE_PASSED &&
                (chapter > chapterId || (chapter == chapterId && stage > stageId))) {
                chapterId = chapter;
                stageId = stage;
            }
        }
    }
}

// Each star flag adds one, so the result runs from 0 to 3.
int PlayerNetDataHelper::getStageStar(StoryType storyType, int chapterId, int stageId) const {
    const auto* record = player()->getStageRecord(storyType, chapterId, stageId);
    if (!record) return 0;
    return int(record->star1()) + int(record->star2()) + int(record->star3());
}

// One stage that is not locked is enough. A chapter without records counts as locked.
bool PlayerNetDataHelper::isChapterUnlocked(StoryType storyType, int chapterId) const {
    const auto* records = player()->getStageRecords(storyType);
    if (!records) return false;
    auto it = records->find(chapterId);
    if (it == records->end()) return false;
    for (const auto& [stage, record] : it->second) {
        if (record.stagestate() != STAGE_LOCKED) return true;
    }
    return false;
}

bool PlayerNetDataHelper::getStagePassed(StoryType storyType, int chapterId, int stageId) const {
    const auto* record = player()->getStageRecord(storyType, chapterId, stageId);
    return record && record->stagestate() == STAGE_PASSED;
}

// True if either upgrade is possible now. Levelling needs the coins and a hero level below the
// player's; starring up needs coins, enough fragments of this same hero and a star of 5 or less.
bool PlayerNetDataHelper::heroCanLevelUpOrStarUp(const PBHero* hero) const {
    if (!hero) return false;
    const Hero_Info* row = tables()->m_HeroInfo->getInfoById(hero->heroid());
    if (!row) return false;
    const int64_t coins = gold();
    // Without a profile the player level is unknown, so only the star-up half can hold.
    const auto& info = player()->m_BaseInfo;
    const int playerLevel = info ? info->level() : 0;
    const int64_t levelUpCost = tables()->m_HeroLevelEnhanceCfg->getLevelUpCost(row->rare, hero->level());
    if (coins >= levelUpCost && hero->level() < playerLevel) return true;
    QMGameConfig* config = tables()->m_GameConfig.get();
    return coins >= static_cast<int64_t>(config->getStarUpCoinCost(hero->star())) &&
        player()->getFrag(hero->heroid()) >= config->getStarUpFragCost(hero->star()) && hero->star() <= 5;
}

bool PlayerNetDataHelper::heroCanLevelUpOrStarUp(int heroId) const {
    return heroCanLevelUpOrStarUp(player()->getHero(heroId));
}

bool PlayerNetDataHelper::hasHeroCanLevelUp() const {
    for (const auto& [id, hero] : player()->m_Heroes) {
        if (heroCanLevelUpOrStarUp(&hero)) return true;
    }
    return false;
}

// Checks skill slots 1 to 3; one affordable skill is enough. A slot that is absent or below level
// 1 is passed over, as it has no skill to raise.
bool PlayerNetDataHelper::heroCanSkillLevelUp(const PBHero* hero) const {
    if (!hero) return false;
    const int64_t coins = gold();
    for (int slot = 1; slot <= 3; ++slot) {
        auto it = hero->skilllevels().find(slot);
        if (it == hero->skilllevels().end() || it->second < 1) continue;
        const int level = it->second;
        // The hero must be at least five times the skill's current level: a level 3 skill needs
        // hero level 15. The 5LL keeps the product in 64 bits.
        if (coins >= static_cast<int64_t>(QMUpgradeFunc::calSkillLevelUpNeedCoin(level)) &&
            static_cast<int64_t>(hero->level()) >= 5LL * level)
            return true;
    }
    return false;
}

bool PlayerNetDataHelper::heroCanSkillLevelUp(int heroId) const {
    return heroCanSkillLevelUp(player()->getHero(heroId));
}

// Searches the unworn pieces for one that fits both the slot type and the hero's attack type.
// Pieces without a table row cannot be matched and are skipped.
bool PlayerNetDataHelper::hasUsableEquipByType(EquipType equipType, int attackType) const {
    for (const auto& [uid, equip] : player()->m_Equips) {
        if (equip.heroid() != 0) continue;
        const Equipment_Info* row = equipRow(equip);
        if (row && row->type == equipType && row->atkType == attackType) return true;
    }
    return false;
}

// Cheapest coin cost among unworn pieces, priced by their own level and rarity. With no such piece
// the result is the largest int, so callers must treat it as no candidate rather than as a price.
int PlayerNetDataHelper::GetLowestNotEquipedCost() const {
    int lowest = std::numeric_limits<int>::max();
    for (const auto& [uid, equip] : player()->m_Equips) {
        if (equip.heroid() != 0) continue;
        const Equipment_Info* row = equipRow(equip);
        if (!row) continue;
        const int cost = tables()->m_EnhanceConfig->getCostCoin(equip.level(), row->rare);
        if (cost < lowest) lowest = cost;
    }
    return lowest;
}

// The price compared with the gold is that of the cheapest unworn piece, not of the piece passed
// in, whose own part is the level limit.
bool PlayerNetDataHelper::equipCanEnhance(const PBEquip* equip) const {
    if (!equip) return false;
    if (equip->level() >= tables()->m_GameConfig->getInt32("EquipMaxLevel")) return false;
    return gold() >= static_cast<int64_t>(GetLowestNotEquipedCost());
}

bool PlayerNetDataHelper::equipCanEnhance(const std::string& uid) const {
    return equipCanEnhance(player()->getEquip(uid));
}

// Like getCurLevelExp, but equipment levels count from 0: a level 2 piece has the needs of rows 0
// and 1 subtracted. Without a table row the total experience is returned unchanged.
int PlayerNetDataHelper::getEquipCurLevelExp(const std::string& uid) const {
    const PBEquip* equip = player()->getEquip(uid);
    if (!equip) return 0;
    int64_t exp = equip->exp();
    if (const Equipment_Info* row = equipRow(*equip)) {
        // Levels past the table's rows have no need to subtract.
        const int rows = static_cast<int>(tables()->m_EnhanceConfig->getRowCount(row->rare));
        const int levels = std::min(equip->level(), rows);
        for (int i = 0; i < levels; ++i) exp -= tables()->m_EnhanceConfig->getNeedExp(i, row->rare);
    }
    return static_cast<int>(std::max<int64_t>(exp, std::numeric_limits<int>::min()));
}

// One slot with something to do lights the point. A filled slot asks whether its piece can be
// enhanced, an empty one whether an unworn piece would fit. For a hero without a table row the
// attack type falls back to 0.
bool PlayerNetDataHelper::heroShowEquipRedPoint(const PBHero* hero) const {
    if (!hero) return false;
    const Hero_Info* row = tables()->m_HeroInfo->getInfoById(hero->heroid());
    const int attackType = row ? row->atkType : 0;
    for (int slot = EQUIP_WEAPON; slot <= EQUIP_ARTIFACT; ++slot) {
        auto it = hero->equips().find(slot);
        const bool worn = it != hero->equips().end() && !it->second.empty();
        const bool answer =
            worn ? equipCanEnhance(it->second) : hasUsableEquipByType(static_cast<EquipType>(slot), attackType);
        if (answer) return true;
    }
    return false;
}

bool PlayerNetDataHelper::heroShowEquipRedPoint(int heroId) const {
    return heroShowEquipRedPoint(player()->getHero(heroId));
}

// Gift 1 has its own record; any other number reads the record of gift 2.
bool PlayerNetDataHelper::hasBuyGift(int gift) const {
    return player()->getGameRecord(gift == 1 ? GAME_GIFT_1_BOUGHT : GAME_GIFT_2_BOUGHT) >= 1;
}

bool PlayerNetDataHelper::hasGotShouChong() const { return player()->getGameRecord(GAME_SHOUCHONG_GOT) != 0; }

// The end time itself still counts as valid. A player without the record has end time 0, which is
// long past.
bool PlayerNetDataHelper::hasMonthCard() const { return player()->getTimeRecord(TIME_MONTH_CARD_END) >= nowTime(); }

bool PlayerNetDataHelper::hasFreeGashpon() const {
    // Widened before subtracting so the difference cannot overflow. A player with no record has 0
    // as the last time, so the whole clock value counts as waiting time and the free draw is
    // normally due.
    const int64_t since = static_cast<int64_t>(nowTime()) - player()->getTimeRecord(TIME_FREE_GASH);
    return since > tables()->m_GameConfig->getInt32("DailyOneGashRefreshTime");
}

// Returns the stored figure without recomputing it, so it can lag behind hero changes until
// calTeamCE runs or new team data arrives.
int64_t PlayerNetDataHelper::getTeamCE(TeamType teamType, int teamIdx) const {
    const auto* team = player()->getTeam(teamType, teamIdx);
    return team ? team->teamce() : 0;
}

// Sums the power of the heroes in positions 1 to 6 from fresh hero values. An absent position or
// an id below 1 is an empty place.
int64_t PlayerNetDataHelper::calTeamCE(TeamType teamType, int teamIdx) const {
    auto* team = player()->getTeam(teamType, teamIdx);
    if (!team) return 0;
    int64_t sum = 0;
    for (int pos = 1; pos <= 6; ++pos) {
        auto it = team->slots().find(pos);
        if (it == team->slots().end() || it->second < 1) continue;
        sum += player()->getHeroValue(it->second).power;
    }
    // Written into the live team record although the method is const, so that getTeamCE returns
    // the new figure from now on.
    team->set_teamce(sum);
    return sum;
}

bool PlayerNetDataHelper::teamHasHero(TeamType teamType, int teamIdx, int heroId) const {
    const auto* team = player()->getTeam(teamType, teamIdx);
    if (!team) return false;
    for (const auto& [pos, id] : team->slots()) {
        if (id == heroId) return true;
    }
    return false;
}

// Daily maximum minus the times used: 3 allowed and 1 used leave 2. Without a limit record, or for
// another dungeon type, the answer is 0, so entry stays closed until the server's data is there.
int PlayerNetDataHelper::getDungeonTimesLeft(DungeonType dungeonType) const {
    DailyLimitType limit;
    switch (dungeonType) {
        case DUNGEON_GOLD: limit = DAILY_DUNGEON_1; break;
        case DUNGEON_EXP: limit = DAILY_DUNGEON_2; break;
        default: return 0;
    }
    const auto* record = player()->getDailyLimit(limit);
    return record ? record->max() - record->times() : 0;
}
