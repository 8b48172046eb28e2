#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Proto/GameEnums.h"

namespace VevovOveDede::HttpMessage {
class PBHero;
class PBEquip;
} // namespace VevovOveDede::HttpMessage

// Derived questions over the player state and the static tables: the server time, the
// experience inside the level, quest and stage progress, the red points of heroes and
// equipment, offers and timers, team power and dungeon runs. Holds nothing; every answer
// is computed on each call, so a screen may ask every frame.
//
// The forms that take an id or a uid answer false (0) when the player holds no such
// record. Queries that read the player's profile answer their empty value while it is
// missing (before the enter-server reply, or after a restart).
//
// Main thread only.
class PlayerNetDataHelper {
public:
    using PBHero = VevovOveDede::HttpMessage::PBHero;
    using PBEquip = VevovOveDede::HttpMessage::PBEquip;

    static PlayerNetDataHelper* getInstance();

    // The server time in seconds: the device clock plus the offset of the last response.
    static int nowTime();
    // Replaces the device clock (Unix seconds); an empty function restores the system
    // clock. For tests and headless runs that need a fixed "now".
    static void setDeviceClock(std::function<int64_t()> clock);

    int getCurLevelExp() const;

    bool hasQuestComplete() const;
    bool isQuestComplete(int questId) const;
    std::vector<int> getAllActiveQuests() const;

    bool isChapterRewardGot(StoryType storyType, int chapterId) const;
    void getCurrentStage(StoryType storyType, int& chapterId, int& stageId) const;
    int getStageStar(StoryType storyType, int chapterId, int stageId) const;
    bool isChapterUnlocked(StoryType storyType, int chapterId) const;
    bool getStagePassed(StoryType storyType, int chapterId, int stageId) const;

    bool heroCanLevelUpOrStarUp(const PBHero* hero) const;
    bool heroCanLevelUpOrStarUp(int heroId) const;
    bool hasHeroCanLevelUp() const;
    bool heroCanSkillLevelUp(const PBHero* hero) const;
    bool heroCanSkillLevelUp(int heroId) const;

    bool hasUsableEquipByType(EquipType equipType, int attackType) const;
    // The cheapest enhance cost among pieces nobody wears; the largest int32 when none.
    int GetLowestNotEquipedCost() const;
    bool equipCanEnhance(const PBEquip* equip) const;
    bool equipCanEnhance(const std::string& uid) const;
    int getEquipCurLevelExp(const std::string& uid) const;
    bool heroShowEquipRedPoint(const PBHero* hero) const;
    bool heroShowEquipRedPoint(int heroId) const;

    bool hasBuyGift(int gift) const;
    bool hasGotShouChong() const;
    bool hasMonthCard() const;
    bool hasFreeGashpon() const;

    int64_t getTeamCE(TeamType teamType, int teamIdx) const;
    // Sums the power of the team's heroes, stores it in the team's teamCE and returns it.
    int64_t calTeamCE(TeamType teamType, int teamIdx) const;
    bool teamHasHero(TeamType teamType, int teamIdx, int heroId) const;

    int getDungeonTimesLeft(DungeonType dungeonType) const;

private:
    PlayerNetDataHelper() = default;
};
