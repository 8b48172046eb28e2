// The game service served from many threads at once, as the HTTP workers serve it: players side by side,
// each player's requests one after another, arena results that change two players. Outcomes are checked in
// the store; where an order matters, a request is parked with the service's hook and latches.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Proto/GameEnums.h"
#include "Classes/Proto/MessageBodies.h"
#include "devserver/core/GameData.h"
#include "devserver/core/GameService.h"
#include "devserver/core/PlayerState.h"
#include "devserver/core/PlayerStore.h"
#include "message.pb.h"
#include "support/TestServerOptions.h"

namespace {

namespace pb = VevovOveDede::HttpMessage;
using devserver::PlayerState;

constexpr int kBuyCoin = 50;
constexpr int kChangeName = 7;

struct Player {
    std::string guid;
    std::string cookie;
    int userId = 0;
};

class ServedTogether : public ::testing::Test {
protected:
    void SetUp() override {
        options = enginetest::testServerOptions();
        options.giftCodes["RICH"] = R"([{"mainType":5,"subType":2,"count":100000}])";
        data.load(options.dataDir);
        ASSERT_TRUE(store.open(":memory:"));
        game = std::make_unique<devserver::GameService>(options, data, store);
        coin = data.configMember("BuyCoin_Config", "coin", 10000);
        coinCost = data.configMember("BuyCoin_Config", "cost", 20);
        renameCost = data.configInt("ChangeNameCostGem", 100);
    }

    pb::ResponseMsgList send(const Player& p, int requestId, const google::protobuf::Message* body = nullptr) {
        pb::RequestMsg envelope;
        envelope.set_requstid(static_cast<pb::RequestId>(requestId));
        envelope.set_guid(p.guid);
        envelope.set_serverid(1);
        envelope.set_cookie(p.cookie);
        if (body) MessageBodies::packRequestBody(requestId, *body, envelope.mutable_data());
        return game->handle(envelope);
    }
    static int code(const pb::ResponseMsgList& reply) {
        return reply.msgs_size() ? reply.msgs(reply.msgs_size() - 1).rstcode() : -1;
    }
    template <typename T>
    static T own(const pb::ResponseMsgList& reply) {
        T out;
        EXPECT_TRUE(reply.msgs_size() && reply.msgs(reply.msgs_size() - 1).data().UnpackTo(&out));
        return out;
    }

    // A guest on server 1 with plenty of diamonds.
    Player enter(const std::string& imei) {
        Player p;
        pb::ReqFastRegisterLoginData login;
        login.set_imei(imei);
        login.set_channel("10000000");
        p.guid = own<pb::OnReqFastRegisterLoginData>(send(p, 1, &login)).guid();
        const auto entered = own<pb::OnReqEnterServerData>(send(p, 5));
        p.cookie = entered.cookie();
        p.userId = entered.userinfo().userid();
        pb::ReqUseRewardCodeData rich;
        rich.set_code("RICH");
        EXPECT_EQ(code(send(p, 63, &rich)), 0);
        return p;
    }

    PlayerState stored(const Player& p) {
        PlayerState state;
        EXPECT_TRUE(store.loadState(p.userId, state));
        return state;
    }
    int64_t gold(const Player& p) { return stored(p).currencyOf(CURRENCY_GOLD).count(); }
    int64_t diamonds(const Player& p) { return stored(p).currencyOf(CURRENCY_DIAMOND).count(); }

    pb::ResponseMsgList rename(const Player& p, const std::string& name) {
        pb::ReqChangeNameData body;
        body.set_name(name);
        return send(p, kChangeName, &body);
    }

    devserver::DevServerOptions options;
    devserver::GameData data;
    devserver::PlayerStore store;
    std::unique_ptr<devserver::GameService> game;
    int coin = 0;
    int coinCost = 0;
    int renameCost = 0;
};

TEST_F(ServedTogether, AnotherPlayersRequestIsServedWhileOneIsInsideItsOwnAndBothAreKept) {
    const Player a = enter("side-a");
    const Player b = enter("side-b");
    const int64_t goldA = gold(a);
    const int64_t goldB = gold(b);

    std::latch parked(1);
    std::latch release(1);
    game->setPlayerHeldHook([&](int requestId, int userId) {
        if (requestId != kBuyCoin || userId != a.userId) return;
        parked.count_down();
        release.wait();
    });
    int codeA = -1;
    std::thread first([&] { codeA = code(send(a, kBuyCoin)); });
    parked.wait();
    // A's request holds A and stays inside; B's is served meanwhile (were players served one at a time,
    // it would wait for A's release and the guard below would give up).
    auto second = std::async(std::launch::async, [&] { return code(send(b, kBuyCoin)); });
    const bool servedMeanwhile = second.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    release.count_down();
    first.join();
    ASSERT_TRUE(servedMeanwhile) << "B's request waited for A's";
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(codeA, 0);
    EXPECT_EQ(gold(a), goldA + coin);
    EXPECT_EQ(gold(b), goldB + coin);
}

TEST_F(ServedTogether, OnePlayersRequestsOnManyConnectionsLoseNoChange) {
    const Player p = enter("many-connections");
    const int64_t gold0 = gold(p);
    const int64_t diamonds0 = diamonds(p);
    constexpr int kThreads = 8;
    constexpr int kEach = 10;

    // Half the connections buy gold, half rename: both change the diamonds, renames also the name and
    // their count. A request that read the player before another one's commit would undo it.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                const auto reply =
                    t % 2 ? rename(p, "n" + std::to_string(t) + "-" + std::to_string(i)) : send(p, kBuyCoin);
                failures[t] += code(reply) != 0;
            }
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "connection " << t;

    constexpr int kBuys = kThreads / 2 * kEach;
    constexpr int kRenames = kThreads / 2 * kEach;
    PlayerState state = stored(p);
    EXPECT_EQ(state.currencyOf(CURRENCY_GOLD).count(), gold0 + int64_t(kBuys) * coin);
    // The first rename is free.
    EXPECT_EQ(state.currencyOf(CURRENCY_DIAMOND).count(),
              diamonds0 - int64_t(kBuys) * coinCost - int64_t(kRenames - 1) * renameCost);
    EXPECT_EQ(state.gameOf(GAME_RENAME_COUNT).count(), kRenames);
    EXPECT_EQ(state.base.nickname().substr(0, 1), "n");
}

TEST_F(ServedTogether, ArenaResultsRacingEachOtherAndBothPlayersOwnRequestsLeaveBothPlayersWhole) {
    const Player a = enter("arena-a");
    const Player b = enter("arena-b");
    ASSERT_EQ(code(send(a, 30)), 0); // the guards take ranks 1 to 10, A 11
    ASSERT_EQ(code(send(b, 30)), 0); // B 12
    constexpr int kRounds = 8;
    pb::ReqQuickBuyPowerData power;
    power.set_powertype(POWER_PVP);
    for (const Player* p : {&a, &b}) {
        for (int i = 0; i < 2; ++i) ASSERT_EQ(code(send(*p, 49, &power)), 0);
    }
    const int64_t goldA = gold(a);
    const int64_t goldB = gold(b);
    const int64_t honorA = stored(a).currencyOf(CURRENCY_HONOR).count();

    for (int round = 0; round < kRounds; ++round) {
        pb::ReqStartPvpData start;
        start.set_targetuserid(b.userId);
        ASSERT_EQ(code(send(a, 33, &start)), 0);
        start.set_targetuserid(a.userId);
        ASSERT_EQ(code(send(b, 33, &start)), 0);

        // Each claims a win over the other at the same moment (each result holds both players, taken in
        // one order whoever sends it), while both players' own requests change their own state.
        std::latch go(4);
        auto result = [&](const Player& from, const Player& against) {
            pb::ReqSubmitPvpResultData body;
            body.set_targetuserid(against.userId);
            body.set_iswin(true);
            go.arrive_and_wait();
            return code(send(from, 34, &body));
        };
        auto own = [&](auto request) {
            go.arrive_and_wait();
            return code(request());
        };
        auto fightA = std::async(std::launch::async, result, std::cref(a), std::cref(b));
        auto fightB = std::async(std::launch::async, result, std::cref(b), std::cref(a));
        auto buyA = std::async(std::launch::async, own, [&] { return send(a, kBuyCoin); });
        auto renameB = std::async(std::launch::async, own, [&] { return rename(b, "b" + std::to_string(round)); });
        EXPECT_EQ(fightA.get(), 0) << "round " << round;
        EXPECT_EQ(fightB.get(), 0) << "round " << round;
        EXPECT_EQ(buyA.get(), 0) << "round " << round;
        EXPECT_EQ(renameB.get(), 0) << "round " << round;
    }

    PlayerState stateA = stored(a);
    PlayerState stateB = stored(b);
    const int rankA = stateA.base.pvprank();
    const int rankB = stateB.base.pvprank();
    EXPECT_TRUE((rankA == 11 && rankB == 12) || (rankA == 12 && rankB == 11)) << rankA << " " << rankB;
    // The rank lists read the players' rows: they agree with the states.
    EXPECT_EQ(store.summary(a.userId)->pvpRank, rankA);
    EXPECT_EQ(store.summary(b.userId)->pvpRank, rankB);
    // Every fight is in both players' records: each attacked the other every round.
    for (const PlayerState* s : {&stateA, &stateB}) {
        int attacks = 0;
        int defences = 0;
        for (const auto& r : s->pvpRecord.records()) {
            attacks += r.atkuserid() == (s == &stateA ? a.userId : b.userId);
            defences += r.defuserid() == (s == &stateA ? a.userId : b.userId);
        }
        EXPECT_EQ(attacks, kRounds);
        EXPECT_EQ(defences, kRounds);
    }
    // Their own requests kept: every won fight pays 500 gold, A's purchases on top.
    EXPECT_EQ(stateA.currencyOf(CURRENCY_GOLD).count(), goldA + kRounds * (500 + int64_t(coin)));
    EXPECT_EQ(stateB.currencyOf(CURRENCY_GOLD).count(), goldB + kRounds * 500);
    EXPECT_EQ(stateA.currencyOf(CURRENCY_HONOR).count(), honorA + kRounds * 20);
    EXPECT_EQ(stateB.base.nickname(), "b" + std::to_string(kRounds - 1));
    EXPECT_EQ(stateB.gameOf(GAME_RENAME_COUNT).count(), kRounds);
}

} // namespace
