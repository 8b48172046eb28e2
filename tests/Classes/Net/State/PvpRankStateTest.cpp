// The arena list, the arena records with their new-record mark, and the paged rank lists.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Net/State/PvpNetDataHelper.h"
#include "Classes/Net/State/StateFixture.h"

namespace {
using namespace statetest;

// Both singletons are fetched anew on each call. Records go in through PvpNetData, and the
// questions about the player are put to PvpNetDataHelper, which also needs the profile that
// baseInfo() stores.
class PvpStateTest : public StateTest {
protected:
    PvpNetData* pvp() { return PvpNetData::getInstance(); }
    PvpNetDataHelper* pvpHelper() { return PvpNetDataHelper::getInstance(); }

    // Ranks are handed out from 1 in list order, while the position that the helper returns counts
    // from 0, so a user at index 2 has rank 3.
    void listUsers(const std::vector<int>& userIds) {
        int rank = 1;
        for (int id : userIds) {
            pb::PBPvpUserBaseInfo u;
            u.set_userid(id);
            u.set_rank(rank++);
            pvp()->addPvpListUser(u);
        }
    }

    void record(int atk, int def, bool isNew) {
        pb::PBPvpRecord r;
        r.set_atkuserid(atk);
        r.set_defuserid(def);
        r.set_isnew(isNew);
        pvp()->addPvpRecord(r);
    }
};

TEST_F(PvpStateTest, OpponentLookupAndThePlayersPlaceInTheList) {
    EXPECT_EQ(pvp()->getPvpListUserInfo(5), nullptr);
    // The result 0 stands for an empty list, for a player who is not listed and for a player at
    // the head of the list; the cases below go through the other two.
    EXPECT_EQ(pvpHelper()->getPlayerPosInPvpList(), 0);

    baseInfo(10, 0, 42);
    // User 42 is listed twice, with ranks 2 and 4. Lookup and position both settle on the earlier
    // entry, which is rank 2 at index 1.
    listUsers({7, 42, 9, 42});
    EXPECT_EQ(pvp()->getPvpListUserInfo(9)->rank(), 3);
    EXPECT_EQ(pvp()->getPvpListUserInfo(42)->rank(), 2) << "the first entry of that user";
    EXPECT_EQ(pvpHelper()->getPlayerPosInPvpList(), 1);

    struct Case {
        const char* name;
        std::vector<int> users;
    };
    const Case cases[] = {{"player first", {42, 7}}, {"player missing", {7, 8}}};
    for (const Case& c : cases) {
        // Entries add up, so the list is emptied before each case. Otherwise 42 would still be
        // found at index 1 from the list above.
        pvp()->clearPvpList();
        listUsers(c.users);
        EXPECT_EQ(pvpHelper()->getPlayerPosInPvpList(), 0) << c.name;
    }
    player()->clearBaseInfo();
    pvp()->clearPvpList();
    listUsers({7, 42});
    EXPECT_EQ(pvpHelper()->getPlayerPosInPvpList(), 0) << "no profile to find";
}

TEST_F(PvpStateTest, NewRecordMarkCountsDefencesAndThePushOnly) {
    baseInfo(10, 0, 42);
    EXPECT_FALSE(pvpHelper()->hasNewRecord());
    record(42, 7, true);
    EXPECT_FALSE(pvpHelper()->hasNewRecord()) << "the player attacked";
    record(7, 42, false);
    EXPECT_FALSE(pvpHelper()->hasNewRecord()) << "a defence already seen";
    record(8, 42, true);
    EXPECT_TRUE(pvpHelper()->hasNewRecord());

    // The mark came from the records alone here, so emptying them takes it away. The pushed flag
    // set further down is a second source, independent of the records.
    pvp()->clear();
    EXPECT_TRUE(pvp()->m_PvpRecords.empty());
    EXPECT_FALSE(pvpHelper()->hasNewRecord());
    player()->clearBaseInfo();
    record(8, 42, true);
    EXPECT_FALSE(pvpHelper()->hasNewRecord()) << "without a profile no record names the player";

    pvp()->m_HasNewRecord = true;
    pvp()->clear();
    EXPECT_TRUE(pvpHelper()->hasNewRecord()) << "clear keeps the pushed flag";
}

class RankStateTest : public StateTest {
protected:
    RankNetData* ranks() { return RankNetData::getInstance(); }

    void entry(RankListType type, int rank, int userId) {
        pb::PBRankListUserBaseInfo e;
        e.set_rank(rank);
        e.set_userid(userId);
        ranks()->addRankEntry(type, e);
    }
};

TEST_F(RankStateTest, PagesAccumulateByRankAndClearRankEmptiesOneType) {
    // Null means that nothing of this type has been received. After clearRank the same call gives
    // an empty list instead, so a caller has to handle both.
    EXPECT_EQ(ranks()->getRankList(RANK_POWER), nullptr);
    entry(RANK_POWER, 1, 100);
    entry(RANK_POWER, 2, 101);
    entry(RANK_POWER, 3, 102); // second page
    entry(RANK_POWER, 2, 201); // same rank again: replaces
    entry(RANK_LEVEL, 1, 300);
    const auto* power = ranks()->getRankList(RANK_POWER);
    ASSERT_NE(power, nullptr);
    // Four entries went in under RANK_POWER, but rank 2 was used twice, so three remain: users
    // 100, 201 and 102.
    ASSERT_EQ(power->size(), 3u);
    EXPECT_EQ(power->at(2)->userid(), 201);

    ranks()->m_PlayerRanks[RANK_POWER] = 17;
    ranks()->clearRank(RANK_POWER);
    ASSERT_NE(ranks()->getRankList(RANK_POWER), nullptr) << "the type stays, empty";
    EXPECT_TRUE(ranks()->getRankList(RANK_POWER)->empty());
    EXPECT_EQ(ranks()->getRankList(RANK_LEVEL)->size(), 1u);

    // Clearing a type without a list must not insert one, or getRankList would return an empty
    // list where null is expected.
    ranks()->clearRank(RANK_STAR);
    EXPECT_EQ(ranks()->m_RankLists.count(RANK_STAR), 0u) << "a type never received stays absent";

    ranks()->clear();
    EXPECT_TRUE(ranks()->m_RankLists.empty());
    EXPECT_EQ(ranks()->m_PlayerRanks.at(RANK_POWER), 17) << "own ranks are not cleared";
}
} // namespace
