/*
 * Sends requests through a test backend, answers them with prepared replies and checks what the
 * server logic leaves in the player, arena and rank singletons. A response reaches the logic
 * through the observer center; the logic writes the state and may post further requests, which the
 * tests find by noting the number of posts beforehand. On top of the single handlers, the tests
 * cover the fetch batch after entering a server with its two counters, the team-power submissions
 * sent on a director frame, and the paging of rank lists. The logic registers its observers when
 * it is created, so it must exist before a reply arrives.
 */
#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageBodies.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

#include <functional>
#include <memory>
#include <set>

namespace transporttest {
namespace {

class ServerLogicTest : public TransportTest {
protected:
    // Getting the instance makes sure that the logic exists and observes its ids before a test
    // sends its first reply.
    void SetUp() override {
        TransportTest::SetUp();
        logic = QMServerLogic::getInstance();
        ObserverCenter::getInstance()->addObserver(this, &ServerLogicTest::onInfoChange, EVENT_INFO_CHANGE);
    }
    void TearDown() override {
        // The observer is this fixture object, so it must be taken off the center before the
        // object goes away.
        ObserverCenter::getInstance()->removeObserver(this, EVENT_INFO_CHANGE);
        TransportTest::TearDown();
    }
    // Counts the change events, so that tests can tell a handled reply from a refused one even
    // where no record shows it.
    void onInfoChange(int, void*) { ++infoChanges; }

    // Sends request `requestId` with `requestBody` and answers it with one
    // response of `responseId` carrying `body` and `code`.
    void answer(int requestId, int responseId, const google::protobuf::Message* body, int code = 0,
                std::unique_ptr<google::protobuf::Message> requestBody = nullptr) {
        // The request body is moved into the transport, and a handler may read it again when the
        // answer comes.
        http()->send(static_cast<RequestId>(requestId), std::move(requestBody), false);
        // The answer goes to the newest post, which is the request just sent. The response id may
        // differ from the request id, which is how pushed messages are played in.
        backend.replyLast(replyOf({response(responseId, code, body)}));
    }
    // For the usual case in which a response carries the same id as its request.
    void answer(int id, const google::protobuf::Message& body, int code = 0) { answer(id, id, &body, code); }

    // The ids of the posts from `from` on.
    std::vector<int> postsFrom(size_t from) const {
        // The start may equal the number of posts, which gives an empty list. A larger one would
        // put the first iterator behind the end.
        std::vector<int> ids = backend.postedIds();
        return std::vector<int>(ids.begin() + static_cast<std::ptrdiff_t>(from), ids.end());
    }

    PlayerNetData* player() { return PlayerNetData::getInstance(); }

    QMServerLogic* logic = nullptr;
    int infoChanges = 0;
};

// The hero starts out marked as new, so that the case which clears the mark has something to
// clear.
pb::PBHero hero(int id, int level = 1, int star = 1) {
    pb::PBHero h;
    h.set_heroid(id);
    h.set_level(level);
    h.set_star(star);
    h.set_isnew(true);
    return h;
}

// A hero id of 0 means that nobody wears the piece; the equipment change case expects exactly that
// value after taking one off.
pb::PBEquip equip(const std::string& uid, int heroId, int exp = 0) {
    pb::PBEquip e;
    e.set_uid(uid);
    e.set_heroid(heroId);
    e.set_exp(exp);
    return e;
}

// The slots map a slot number to a hero id, so {1, 11} puts hero 11 into slot 1.
pb::PBTeam team(int type, int idx, std::initializer_list<std::pair<const int, int>> slots) {
    pb::PBTeam t;
    t.set_teamtype(type);
    t.set_teamidx(idx);
    for (const auto& [slot, heroId] : slots) {
        (*t.mutable_slots())[slot] = heroId;
    }
    return t;
}

TEST_F(ServerLogicTest, ObservesItsIdsBeforeAnyScreen) {
    // The full list of ids the logic handles. A handler added or removed there has to be entered
    // here as well.
    const std::set<int> expected = {5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,  30,
                                    31, 35, 36, 37, 38, 39, 41, 42, 43, 47, 48, 52, 56, 57, 58, 102, 103};
    EXPECT_EQ(QMServerLogic::observedIds(), expected);
    for (int id : expected) {
        // Exactly one registration per id is required, since a second one would handle the same
        // reply twice.
        EXPECT_EQ(ObserverCenter::getInstance()->serverObserverCount(id), 1u) << id;
    }

    // A screen registered at priority 0 before the logic was created still
    // reads the state the logic wrote for the same response.
    QMServerLogic::resetInstance();
    // Starting at -1 tells a screen that was never called apart from one that read a balance of 0.
    int64_t goldSeenByScreen = -1;
    struct Screen {
        int64_t* seen;
        void on(const QMHttpResponse&) { *seen = PlayerNetData::getInstance()->getCurrency(CURRENCY_GOLD); }
    } screen{&goldSeenByScreen};
    ObserverCenter::getInstance()->addServerObserver(&screen, &Screen::on, 8, 0);
    QMServerLogic::getInstance();
    pb::OnReqGetUserCurrencyData currencies;
    auto* gold = currencies.add_currencies();
    gold->set_type(CURRENCY_GOLD);
    gold->set_count(321);
    answer(8, currencies);
    // The screen is a local object and must not stay registered. It would also spoil the check
    // below that no observer is left on id 8.
    ObserverCenter::getInstance()->removeServerObserver(&screen, 8);
    EXPECT_EQ(goldSeenByScreen, 321);

    QMServerLogic::resetInstance();
    for (int id : expected) {
        EXPECT_EQ(ObserverCenter::getInstance()->serverObserverCount(id), 0u) << id;
    }
}

// One reply and what it leaves in the state.
struct HandlerCase {
    // A case runs in the order before, request, reply, check. A null function means that the step
    // is left out: no preparation, no request body or no reply body.
    const char* name;
    std::function<void(PlayerNetData&)> before;
    // The two ids differ in the push cases, where the answer to request 35 carries a response of
    // another kind.
    int requestId;
    int responseId;
    std::function<std::unique_ptr<google::protobuf::Message>()> reply;
    std::function<std::unique_ptr<google::protobuf::Message>()> request;
    std::function<void(PlayerNetData&)> check;
};

std::vector<HandlerCase> handlerCases() {
    using M = std::unique_ptr<google::protobuf::Message>;
    std::vector<HandlerCase> cases;
    // Gold comes twice, as 10 and then 20, and 10 stays. The 5 diamonds held before are missing
    // from the reply and read as 0 afterwards, so the fetch replaces the whole table and does not
    // merge into it.
    cases.push_back({"currency fetch keeps the first record of a type and replaces the rest",
                     [](PlayerNetData& p) {
                         pb::PBCurrency old;
                         old.set_type(CURRENCY_DIAMOND);
                         old.set_count(5);
                         p.m_Currencies[CURRENCY_DIAMOND] = old;
                     },
                     8, 8,
                     [] {
                         auto r = std::make_unique<pb::OnReqGetUserCurrencyData>();
                         for (int count : {10, 20}) {
                             auto* c = r->add_currencies();
                             c->set_type(CURRENCY_GOLD);
                             c->set_count(count);
                         }
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         EXPECT_EQ(p.getCurrency(CURRENCY_GOLD), 10);
                         EXPECT_EQ(p.getCurrency(CURRENCY_DIAMOND), 0);
                     }});
    // Types 1 and 2 land in the story and arena teams. With three teams sent, the total of 2 shows
    // that type 3 was dropped.
    cases.push_back({"team fetch keeps story and arena teams and drops other types", nullptr, 15, 15,
                     [] {
                         auto r = std::make_unique<pb::OnReqGetUserTeamData>();
                         *r->add_teams() = team(1, 0, {{1, 11}});
                         *r->add_teams() = team(2, 0, {{1, 12}});
                         *r->add_teams() = team(3, 0, {{1, 13}});
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         ASSERT_NE(p.getTeam(TEAM_STORY, 0), nullptr);
                         EXPECT_EQ(p.getTeam(TEAM_STORY, 0)->slots().at(1), 11);
                         ASSERT_NE(p.getTeam(TEAM_PVP, 0), nullptr);
                         EXPECT_EQ(p.getTeam(TEAM_PVP, 0)->slots().at(1), 12);
                         EXPECT_EQ(p.getAllTeam().size(), 2u);
                     }});
    // The records share one chapter and stage, so the story type alone keeps them apart. Each
    // state equals its type, so a hard record of state 2 proves that it was filed in the right
    // place.
    cases.push_back({"stage fetch files records by story type and drops other types", nullptr, 17, 17,
                     [] {
                         auto r = std::make_unique<pb::OnReqGetUserStageRecordData>();
                         for (int type : {1, 2, 3}) {
                             auto* s = r->add_stagerecords();
                             s->set_storytype(type);
                             s->set_chapterid(110001);
                             s->set_stageid(2);
                             s->set_stagestate(type);
                         }
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         ASSERT_NE(p.getStageRecord(STORY_NORMAL, 110001, 2), nullptr);
                         ASSERT_NE(p.getStageRecord(STORY_HARD, 110001, 2), nullptr);
                         EXPECT_EQ(p.getStageRecord(STORY_HARD, 110001, 2)->stagestate(), 2);
                     }});
    // The body arrives with its inner record unset. The handler still creates a profile, with
    // level 0, so that readers do not meet a null pointer.
    cases.push_back({"pushed base info without a record leaves a default profile", nullptr, 35, 103,
                     [] { return M(std::make_unique<pb::OnReqUserBaseInfoData>()); }, nullptr,
                     [](PlayerNetData& p) {
                         ASSERT_NE(p.m_BaseInfo, nullptr);
                         EXPECT_EQ(p.m_BaseInfo->level(), 0);
                     }});
    // The list holds users 5 and 77, and the player is 77, so the rank moves from -1 to 57 and not
    // to the 56 of the first entry. The entries themselves keep the order of the reply.
    cases.push_back({"arena list sets the player's own rank",
                     [](PlayerNetData& p) {
                         p.m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
                         p.m_BaseInfo->set_userid(77);
                         p.m_BaseInfo->set_pvprank(-1);
                     },
                     30, 30,
                     [] {
                         auto r = std::make_unique<pb::OnReqGetPvpListData>();
                         for (auto [user, rank] : {std::pair{5, 56}, std::pair{77, 57}}) {
                             auto* e = r->add_list();
                             e->set_userid(user);
                             e->set_rank(rank);
                         }
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         EXPECT_EQ(p.m_BaseInfo->pvprank(), 57);
                         ASSERT_EQ(PvpNetData::getInstance()->m_PvpList.size(), 2u);
                         EXPECT_EQ(PvpNetData::getInstance()->m_PvpList[0]->userid(), 5);
                     }});
    // The response has no body at all; its arrival alone sets the flag, so the handler must not
    // rely on a message being there.
    cases.push_back({"new arena record push raises the flag", nullptr, 35, 102, nullptr, nullptr,
                     [](PlayerNetData&) { EXPECT_TRUE(PvpNetData::getInstance()->m_HasNewRecord); }});
    // The reply is empty, so hero 4 can be known only from the body of the request that was sent.
    cases.push_back({"clearing a hero's new mark reads the request's hero",
                     [](PlayerNetData& p) { p.m_Heroes[4] = hero(4); }, 41, 41, nullptr,
                     [] {
                         auto r = std::make_unique<pb::ReqClearHeroNewData>();
                         r->set_heroid(4);
                         return M(std::move(r));
                     },
                     [](PlayerNetData& p) { EXPECT_FALSE(p.getHero(4)->isnew()); }});
    // The request counts goods from 1 and the stored items from 0, so idx 3 marks item 2 as sold.
    // Item 3 is checked as well to catch an index used without the shift.
    cases.push_back({"a buy marks the goods the request counted from 1",
                     [](PlayerNetData& p) {
                         pb::PBShopInfo shop;
                         shop.set_shoptype(1);
                         for (int i = 0; i < 4; ++i) shop.add_items();
                         p.m_ShopInfos[1] = shop;
                     },
                     48, 48, nullptr,
                     [] {
                         auto r = std::make_unique<pb::ReqShopBuyData>();
                         r->set_shoptype(1);
                         r->set_idx(3);
                         return M(std::move(r));
                     },
                     [](PlayerNetData& p) {
                         EXPECT_TRUE(p.getShopItem(SHOP_TRAVEL, 2)->issold());
                         EXPECT_FALSE(p.getShopItem(SHOP_TRAVEL, 3)->issold());
                     }});
    // Slots are merged one by one: slot 1 becomes 3 and slot 3 is added with 1, while slot 2 keeps
    // its 4 because the reply does not mention it.
    cases.push_back({"a level-up sets the level and the slots the reply holds",
                     [](PlayerNetData& p) {
                         auto h = hero(6);
                         (*h.mutable_skilllevels())[2] = 4;
                         p.m_Heroes[6] = h;
                     },
                     35, 35,
                     [] {
                         auto r = std::make_unique<pb::OnReqHeroLevelUpData>();
                         r->set_heroid(6);
                         r->set_level(12);
                         (*r->mutable_skilllevels())[1] = 3;
                         (*r->mutable_skilllevels())[3] = 1;
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         const auto* h = p.getHero(6);
                         EXPECT_EQ(h->level(), 12);
                         EXPECT_EQ(h->skilllevels().at(1), 3);
                         EXPECT_EQ(h->skilllevels().at(2), 4);
                         EXPECT_EQ(h->skilllevels().at(3), 1);
                     }});
    // The fragment count left over is filed under the hero's own id, and it is stored even though
    // no entry existed before.
    cases.push_back({"a star-up sets fragments and stars", [](PlayerNetData& p) { p.m_Heroes[6] = hero(6); }, 36, 36,
                     [] {
                         auto r = std::make_unique<pb::OnReqHeroStarUpData>();
                         r->set_heroid(6);
                         r->set_star(3);
                         r->set_leftfrag(9);
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         EXPECT_EQ(p.getHero(6)->star(), 3);
                         EXPECT_EQ(p.getFrag(6), 9);
                     }});
    // Three records must agree afterwards: the hero's slot 1 names B, B names hero 6, and A goes
    // back to hero 0. Updating just the slot would leave A worn by a hero who no longer holds it.
    cases.push_back({"changing equipment puts on the new piece and takes the old one off",
                     [](PlayerNetData& p) {
                         auto h = hero(6);
                         (*h.mutable_equips())[1] = "A";
                         p.m_Heroes[6] = h;
                         p.m_Equips["A"] = equip("A", 6);
                         p.m_Equips["B"] = equip("B", 0);
                     },
                     38, 38,
                     [] {
                         auto r = std::make_unique<pb::OnReqChangeEquipData>();
                         r->set_heroid(6);
                         r->set_takeoffequip("A");
                         (*r->mutable_equips())[1] = "B";
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         EXPECT_EQ(p.getHero(6)->equips().at(1), "B");
                         EXPECT_EQ(p.getEquip("B")->heroid(), 6);
                         EXPECT_EQ(p.getEquip("A")->heroid(), 0);
                     }});
    // The target piece T stays and takes the experience of the reply, while the two materials
    // named there disappear from the store and are found as null.
    cases.push_back({"an enhancement sets the experience and removes the materials",
                     [](PlayerNetData& p) {
                         p.m_Equips["T"] = equip("T", 6);
                         p.m_Equips["M1"] = equip("M1", 0);
                         p.m_Equips["M2"] = equip("M2", 0);
                     },
                     43, 43,
                     [] {
                         auto r = std::make_unique<pb::OnReqEnhanceEquiopData>();
                         r->set_uid("T");
                         r->set_exp(250);
                         r->add_materials("M1");
                         r->add_materials("M2");
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         EXPECT_EQ(p.getEquip("T")->exp(), 250);
                         EXPECT_EQ(p.getEquip("M1"), nullptr);
                         EXPECT_EQ(p.getEquip("M2"), nullptr);
                     }});
    // The shop type inside the reply picks the entry to overwrite, here 2, whose refresh count
    // goes from 1 to 4.
    cases.push_back({"a shop refresh overwrites the stored shop in place",
                     [](PlayerNetData& p) {
                         pb::PBShopInfo shop;
                         shop.set_shoptype(2);
                         shop.set_refreshcount(1);
                         p.m_ShopInfos[2] = shop;
                     },
                     47, 47,
                     [] {
                         auto r = std::make_unique<pb::OnReqRefreshShopData>();
                         r->mutable_info()->set_shoptype(2);
                         r->mutable_info()->set_refreshcount(4);
                         return M(std::move(r));
                     },
                     nullptr, [](PlayerNetData& p) { EXPECT_EQ(p.getShopInfo(SHOP_PVP)->refreshcount(), 4); }});
    // Server 3 comes before server 1 in the reply and must stay first, so the list may not be
    // sorted by id.
    cases.push_back({"the player's servers keep reply order and the last server", nullptr, 56, 56,
                     [] {
                         auto r = std::make_unique<pb::OnReqUserLoginServerData>();
                         r->add_list()->set_serverid(3);
                         r->add_list()->set_serverid(1);
                         r->set_lastloginserver(3);
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         ASSERT_EQ(p.m_UserServers.size(), 2u);
                         EXPECT_EQ(p.m_UserServers[0].serverid(), 3);
                         EXPECT_EQ(p.m_LastLoginServerId, 3);
                     }});
    // The reply names zone 2 first, yet the stored table begins with 1, because it is ordered by
    // its key and not by arrival.
    cases.push_back({"zones are keyed by their id", nullptr, 58, 58,
                     [] {
                         auto r = std::make_unique<pb::OnReqBigServerListData>();
                         r->add_list()->set_bigserverid(2);
                         r->add_list()->set_bigserverid(1);
                         return M(std::move(r));
                     },
                     nullptr,
                     [](PlayerNetData& p) {
                         ASSERT_EQ(p.m_BigServers.size(), 2u);
                         EXPECT_EQ(p.m_BigServers.begin()->first, 1);
                     }});
    return cases;
}

TEST_F(ServerLogicTest, EachReplyWritesItsRecordsIntoTheState) {
    for (const HandlerCase& c : handlerCases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from new player and arena state, so records cannot leak from one case
        // into the next. The logic itself stays the same throughout.
        PlayerNetData::resetInstance();
        PvpNetData::resetInstance();
        if (c.before) {
            c.before(*player());
        }
        // The message is kept in a local variable because only a raw pointer to it is passed on,
        // and that must stay valid until the answer has been built.
        const auto reply = c.reply ? c.reply() : nullptr;
        answer(c.requestId, c.responseId, reply.get(), 0, c.request ? c.request() : nullptr);
        c.check(*player());
    }
}

// The bodies are filled in correctly, so the non-zero code alone has to keep the logic from using
// them.
TEST_F(ServerLogicTest, RefusedRepliesChangeNothing) {
    player()->m_Heroes[6] = hero(6, 5);
    pb::OnReqHeroLevelUpData levelUp;
    levelUp.set_heroid(6);
    levelUp.set_level(9);
    // The body asks for level 9 under code 103; the hero stays at 5 and no change event is sent.
    answer(35, levelUp, 103);
    EXPECT_EQ(player()->getHero(6)->level(), 5);
    EXPECT_EQ(infoChanges, 0);

    pb::OnReqEnterServerData enter;
    enter.set_cookie("c");
    const size_t before = backend.posts.size();
    answer(5, enter, 1016);
    EXPECT_EQ(player()->m_Cookie, "");
    // The one additional post is the entry request itself. The fetch batch, which a successful
    // entry would send, stays out.
    EXPECT_EQ(backend.posts.size(), before + 1) << "no fetch after a refused entry";

    // The -1 of a transport failure.
    http()->send(RequestId::ReqGetUserHero, nullptr, false);
    // The last post is the hero fetch sent just above. Its failure must not be counted as received
    // data.
    backend.fail(backend.posts.size() - 1, 0);
    EXPECT_EQ(logic->getNetDataCount(), 0);
}

TEST_F(ServerLogicTest, EnterServerStoresTheCookieThenSendsTheFetchBatchCarryingIt) {
    pb::OnReqEnterServerData enter;
    enter.set_cookie("fresh-cookie");
    enter.mutable_userinfo()->set_nickname("Ana");
    const size_t before = backend.posts.size();
    // One successful entry reply sets off everything checked below: the cookie, the base info and
    // sixteen fetches.
    answer(5, enter);

    EXPECT_EQ(player()->m_Cookie, "fresh-cookie");
    ASSERT_NE(player()->m_BaseInfo, nullptr);
    EXPECT_EQ(player()->m_BaseInfo->nickname(), "Ana");
    const std::vector<int> expected = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 31};
    // Starting one behind the noted count leaves out the entry request. The comparison also fixes
    // the order of the batch.
    EXPECT_EQ(postsFrom(before + 1), expected);
    for (size_t i = before + 1; i < backend.posts.size(); ++i) {
        const auto e = backend.envelope(i);
        EXPECT_FALSE(e->has_data());
        // The new cookie appears in each fetch of the batch, so it has to be stored before the
        // first of them is sent.
        EXPECT_EQ(e->cookie(), "fresh-cookie");
    }
    EXPECT_EQ(ui.loadingAdds, 0) << "the batch shows no loading circle";
    // The total counts the fetches sent and the other counter those answered, so the batch is
    // complete when the two are equal.
    EXPECT_EQ(logic->getNetDataCountTotal(), 16);
    EXPECT_EQ(logic->getNetDataCount(), 0);
}

TEST_F(ServerLogicTest, FetchRepliesAreCountedOnceEachAndAResentBatchKeepsTheTotals) {
    pb::OnReqEnterServerData enter;
    answer(5, enter);
    // The batch is the last thing posted, so its start lies 16 before the end.
    const size_t batchStart = backend.posts.size() - 16;
    for (size_t i = batchStart; i < backend.posts.size(); ++i) {
        // The id is read from the post and an empty body of the matching type is built for it, so
        // the loop does not depend on the order of the batch.
        const int id = backend.envelope(i)->requstid();
        auto body = MessageBodies::createResponseBody(id);
        backend.reply(i, replyOf({response(id, 0, body.get())}));
    }
    EXPECT_EQ(logic->getNetDataCount(), 16);

    // Currency was already counted in the batch, so a second reply for id 8 must not lift the
    // counter to 17.
    answer(8, pb::OnReqGetUserCurrencyData());
    EXPECT_EQ(logic->getNetDataCount(), 16);

    answer(5, enter);
    EXPECT_EQ(logic->getNetDataCountTotal(), 16);
    // First batch of 16, one currency fetch, one second entry request and the resent batch of 16.
    // The total is still 16 and not 32, since the same ids are expected again.
    EXPECT_EQ(backend.posts.size(), batchStart + 16 + 1 + 1 + 16);

    logic->clear();
    EXPECT_EQ(logic->getNetDataCount(), 0);
    EXPECT_EQ(logic->getNetDataCountTotal(), 0);
}

TEST_F(ServerLogicTest, RefusedFetchOffersRetryInsteadOfLeavingTheLoadingSceneWaiting) {
    answer(5, pb::OnReqEnterServerData());
    const size_t heroFetch = backend.posts.size() - 16 + 3; // 8, 9, 10, then 11
    ASSERT_EQ(backend.envelope(heroFetch)->requstid(), RequestId::ReqGetUserHero);
    backend.reply(heroFetch, replyOf({response(11, 1004, nullptr, "没有英雄")}));
    ASSERT_EQ(ui.openDialogs(), 1);
    // The question whether to retry is appended to the message that the server sent with the
    // refusal.
    EXPECT_EQ(ui.lastDialog()->text, "没有英雄是否重试？");

    // Accepting posts the hero fetch again, which makes it the newest post, and the next reply
    // answers that one.
    ui.pressOk();
    // The temporary message lives until the end of the whole statement, so the raw pointer stays
    // valid while the reply is built. One of the sixteen fetches is then counted.
    backend.replyLast(replyOf({response(11, 0, std::make_unique<pb::OnReqGetUserHeroData>().get())}));
    EXPECT_EQ(logic->getNetDataCount(), 1);
}

// Hero 1 stands in both teams, hero 2 just in the story team and hero 3 just in the arena team, so
// the submissions reveal which heroes the logic took as changed.
class TeamPowerTest : public ServerLogicTest {
protected:
    void SetUp() override {
        ServerLogicTest::SetUp();
        for (int id : {1, 2, 3}) {
            player()->m_Heroes[id] = hero(id, 10);
        }
        player()->m_StoryTeams[0] = team(1, 0, {{1, 1}, {2, 2}});
        player()->m_PvpTeams[0] = team(2, 0, {{1, 1}, {2, 3}});
    }
    // Changes are gathered while replies come in and are submitted when the director runs a frame,
    // so nothing is posted before this step.
    void step() { engine::Director::getInstance()->stepFrames(1); }

    // The team-power submissions posted from `from` on: (team type, team index).
    std::vector<std::pair<int, int>> submissions(size_t from) const {
        std::vector<std::pair<int, int>> out;
        for (size_t i = from; i < backend.posts.size(); ++i) {
            const auto e = backend.envelope(i);
            pb::ReqSubmitTeamCEData body;
            // Other posts are passed over, so a start index that also covers the triggering
            // requests does no harm. The body is unpacked only once the id matches.
            if (e->requstid() == RequestId::ReqSubmitTeamCE && e->data().UnpackTo(&body)) {
                out.emplace_back(body.teamtype(), body.teamidx());
                // The submitted power is compared with the value computed now, so call this before
                // changing the heroes again.
                EXPECT_EQ(body.teamce(),
                          PlayerNetDataHelper::getInstance()->getTeamCE(static_cast<TeamType>(body.teamtype()),
                                                                        body.teamidx()));
            }
        }
        return out;
    }
};

TEST_F(TeamPowerTest, EachTeamHoldingAChangedHeroIsSubmittedOncePerFrame) {
    pb::OnReqHeroStarUpData starUp;
    starUp.set_heroid(1);
    starUp.set_star(2);
    // One is added to skip the star-up request that the next line posts.
    size_t from = backend.posts.size() + 1;
    answer(36, starUp);
    step();
    // Hero 1 is in both teams, so the story team (1, 0) and the arena team (2, 0) each submit
    // once.
    EXPECT_EQ(submissions(from), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    // The set of changed heroes must be emptied after a submission, or the next frame would send
    // the same teams again.
    EXPECT_TRUE(logic->changedHeroIds().empty());

    // Two heroes of the story team in one frame: one submission for it.
    from = backend.posts.size();
    pb::OnReqHeroLevelUpData levelUp;
    levelUp.set_heroid(1);
    levelUp.set_level(11);
    answer(35, levelUp);
    levelUp.set_heroid(2);
    answer(35, levelUp);
    // Hero 1 touches both teams and hero 2 the story team once more. Submitting per hero would
    // give three posts; gathering by team gives two.
    step();
    EXPECT_EQ(submissions(from), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));

    // A skill level-up changes no team's power.
    from = backend.posts.size();
    pb::OnReqHeroSkillLevelUpData skillUp;
    skillUp.set_heroid(3);
    skillUp.set_skillidx(1);
    skillUp.set_skllllevel(2);
    answer(37, skillUp);
    step();
    EXPECT_TRUE(submissions(from).empty());
    // One star-up, two level-ups and one skill level-up make four events. The skill change is
    // announced too, although it submits no team.
    EXPECT_EQ(infoChanges, 4);

    // Equipment of a hero only in the arena team.
    from = backend.posts.size();
    pb::OnReqAutoEquipData autoEquip;
    autoEquip.set_heroid(3);
    // Hero 3 belongs to the arena team alone, so the story team must not be submitted with it.
    answer(39, autoEquip);
    step();
    EXPECT_EQ(submissions(from), (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(ui.loadingAdds, 0) << "submissions show no loading circle";
}

class RankPagingTest : public ServerLogicTest {
protected:
    // Builds one reply of the level ranking. Each name is made from the rank, as p7 for rank 7, so
    // a test can recognize which entry it got back.
    static pb::OnReqRankListData page(int number, bool isEnd, std::initializer_list<int> ranks) {
        pb::OnReqRankListData r;
        r.set_ranklisttype(RANK_LEVEL);
        r.set_page(number);
        r.set_isend(isEnd);
        r.set_playerrank(42);
        for (int rank : ranks) {
            auto* e = r.add_list();
            e->set_rank(rank);
            e->set_name("p" + std::to_string(rank));
        }
        return r;
    }
    // The page asked for by the last post.
    int askedPage() const {
        const auto e = backend.envelope(backend.posts.size() - 1);
        pb::ReqRankListData body;
        // If the newest post is no rank request, -1 is returned. No test expects that page, so the
        // comparison fails instead of reading an unrelated body.
        if (e->requstid() != RequestId::ReqRankList || !e->data().UnpackTo(&body)) {
            return -1;
        }
        EXPECT_EQ(body.ranklisttype(), RANK_LEVEL);
        return body.page();
    }
};

TEST_F(RankPagingTest, PagesFollowEachOtherUntilTheServerMarksTheEnd) {
    // An old entry with rank 99 is put in first, to show that page 0 starts the list anew.
    RankNetData::getInstance()->addRankEntry(RANK_LEVEL, page(0, true, {99}).list(0));
    answer(52, page(0, false, {1, 2}));
    // The pointer is used again after page 1 has arrived, so the test also relies on later pages
    // extending the stored list in place.
    const auto* list = RankNetData::getInstance()->getRankList(RANK_LEVEL);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 2u) << "page 0 empties the list first";
    EXPECT_EQ(RankNetData::getInstance()->m_PlayerRanks.at(RANK_LEVEL), 42);
    EXPECT_EQ(askedPage(), 1);
    EXPECT_EQ(ui.loadingAdds, 1) << "the next page shows the loading circle";

    const size_t posts = backend.posts.size();
    // Page 1 brings ranks 3 and 2 while rank 2 is already held, so four entries received leave
    // three in the list. Its end mark is what stops the paging.
    backend.replyLast(replyOf({response(52, 0, std::make_unique<pb::OnReqRankListData>(page(1, true, {3, 2})).get())}));
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(2)->name(), "p2");
    EXPECT_EQ(backend.posts.size(), posts) << "nothing after the last page";
}

TEST_F(RankPagingTest, PagingStopsOnAnEmptyPageAndAtThePageCap) {
    engine::LogCapture capture;
    const size_t before = backend.posts.size();
    // The page is empty but carries no end mark. Going by the mark alone would ask for page 4 and
    // could go on without end.
    answer(52, page(3, false, {}));
    EXPECT_EQ(backend.posts.size(), before + 1) << "an empty page asks for nothing more";
    EXPECT_TRUE(capture.contains("paging stops"));

    // Cleared so that the message checked at the end must come from the page cap and not from the
    // empty page above.
    capture.clear();
    // Pages count from 0, so the last one allowed is the cap minus 1. The reply for the page
    // before it still asks for that page, but the reply for that page asks for no other, although
    // it has entries and no end mark.
    answer(52, page(QMServerLogic::kMaxRankPages - 2, false, {7}));
    EXPECT_EQ(askedPage(), QMServerLogic::kMaxRankPages - 1);
    backend.replyLast(replyOf({response(
        52, 0, std::make_unique<pb::OnReqRankListData>(page(QMServerLogic::kMaxRankPages - 1, false, {8})).get())}));
    EXPECT_EQ(askedPage(), QMServerLogic::kMaxRankPages - 1) << "no page beyond the cap";
    EXPECT_TRUE(capture.contains("paging stops"));
}

} // namespace
} // namespace transporttest
