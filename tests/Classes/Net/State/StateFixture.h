/*
 * Gives state tests a base class that resets the process state before and after each test,
 * replaces the device clock with a member the test can move, and writes records straight into the
 * player's data. A test fills the state through the builders and then calls the code it checks.
 * Several builders return a reference to the stored record, so it can still be changed in place. A
 * derived fixture that overrides SetUp or TearDown has to call the base version, which does the
 * reset and handles the clock.
 */
#pragma once
// A fresh player state per test, a fixed device clock, and builders for the records the
// tests put into the state.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "support/ProcessState.h"
#include "Classes/Data/Value/ValueTables.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/RankNetData.h"

namespace statetest {
namespace pb = VevovOveDede::HttpMessage;

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // The clock reads m_deviceNow on each call, so assigning the member moves time at once.
        // The lambda holds this, so TearDown has to take it out before the fixture is destroyed.
        PlayerNetDataHelper::setDeviceClock([this] { return m_deviceNow; });
    }
    void TearDown() override {
        PlayerNetDataHelper::setDeviceClock({});
        resetAll();
    }
    static void resetAll() { enginetest::resetProcessState(); }

    PlayerNetData* player() { return PlayerNetData::getInstance(); }
    PlayerNetDataHelper* helper() { return PlayerNetDataHelper::getInstance(); }

    void setGold(int64_t count) {
        pb::PBCurrency c;
        c.set_type(CURRENCY_GOLD);
        c.set_count(count);
        player()->m_Currencies[CURRENCY_GOLD] = c;
    }

    // Replaces the whole profile, so a reference from an earlier call must not be used afterwards.
    pb::PBUserBaseInfo& baseInfo(int level = 1, int exp = 0, int userId = 42) {
        player()->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
        player()->m_BaseInfo->set_userid(userId);
        player()->m_BaseInfo->set_level(level);
        player()->m_BaseInfo->set_exp(exp);
        return *player()->m_BaseInfo;
    }

    pb::PBHero& hero(int heroId, int level, int star, const std::map<int, int>& skills = {},
                     const std::map<int, std::string>& equips = {}) {
        pb::PBHero h;
        h.set_heroid(heroId);
        h.set_level(level);
        h.set_star(star);
        for (const auto& [slot, lv] : skills) (*h.mutable_skilllevels())[slot] = lv;
        for (const auto& [slot, uid] : equips) (*h.mutable_equips())[slot] = uid;
        player()->m_Heroes[heroId] = h;
        return player()->m_Heroes[heroId];
    }

    pb::PBEquip& equip(const std::string& uid, int equipId, int heroId = 0, int level = 0, int exp = 0) {
        pb::PBEquip e;
        e.set_uid(uid);
        e.set_equipid(equipId);
        e.set_heroid(heroId);
        e.set_level(level);
        e.set_exp(exp);
        player()->m_Equips[uid] = e;
        return player()->m_Equips[uid];
    }

    // Only builds the record and leaves storing it to the caller. Stars fill up from the first:
    // stars = 2 sets star1 and star2 but not star3.
    pb::PBStageRecord stage(int storyType, int chapter, int stageId, int state, int stars = 0) {
        pb::PBStageRecord r;
        r.set_storytype(storyType);
        r.set_chapterid(chapter);
        r.set_stageid(stageId);
        r.set_stagestate(state);
        r.set_star1(stars > 0);
        r.set_star2(stars > 1);
        r.set_star3(stars > 2);
        return r;
    }

    pb::PBTeam& team(TeamType type, int idx, const std::map<int, int>& slots) {
        pb::PBTeam t;
        t.set_teamtype(type);
        t.set_teamidx(idx);
        for (const auto& [pos, id] : slots) (*t.mutable_slots())[pos] = id;
        // A type other than TEAM_STORY lands in the PvP teams.
        auto& map = type == TEAM_STORY ? player()->m_StoryTeams : player()->m_PvpTeams;
        map[idx] = t;
        return map[idx];
    }

    int64_t m_deviceNow = 1'000'000;
    valuetest::TableFiles m_files;
};
} // namespace statetest
