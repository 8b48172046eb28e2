// The arena lobby, its records and the opponent's details.

#include "support/ScreenTestKit.h"

#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Screens/Arena/QMPvpListMenu.h"
#include "Classes/Screens/Arena/QMPvpListNode.h"
#include "Classes/Screens/Arena/QMPvpRecordDialog.h"
#include "Classes/Screens/Arena/QMPvpRecordNode.h"
#include "Classes/Screens/Arena/QMPvpTargetinfoDialog.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdlib>
#include <ctime>

namespace screentest {
namespace {

// Drives the arena screens against a scripted backend: a test clicks, looks at what was posted,
// and then answers with replyLast. Fights go to a plain scene registered here, whose second
// callback only notes the opponent, so a test can tell whether a fight opened and against whom
// without running a battle.
class ArenaTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
        QMUIManager::registerPvpScene(
            {[this] {
                 auto* s = engine::Scene::create();
                 s->setName("PvpBattle");
                 return s;
             },
             [this](engine::Scene*, const pb::PBPvpUserBaseInfo& opponent) { foughtAgainst = opponent.userid(); },
             {}});
    }
    void TearDown() override {
        // The registered callbacks capture this fixture, so they must go before it does.
        QMUIManager::clearRegistrations();
        ScreenTest::TearDown();
    }
    // Puts the hero in team slot 2, which leaves slot 1 empty. Passing 0 as firstHero gives an
    // opponent with no team at all.
    static pb::PBPvpUserBaseInfo opponent(int userId, int rank, int firstHero = 10003) {
        pb::PBPvpUserBaseInfo o;
        o.set_userid(userId);
        o.set_rank(rank);
        o.set_nickname("对手" + std::to_string(userId));
        o.set_level(20);
        o.set_pvpce(12345);
        if (firstHero) (*o.mutable_team())[2] = firstHero;
        return o;
    }
    // Replaces the whole arena power record in the player state. Nothing is notified, so it has to
    // be called before the click that checks the power.
    static void setPvpPower(int count) {
        pb::PBPower p;
        p.set_type(POWER_PVP);
        p.set_count(count);
        p.set_max(10);
        player()->m_Powers[POWER_PVP] = p;
    }
    // Runs two frames after replaceScene so that a test meets the lobby already on stage. It
    // returns null when creation fails, hence the ASSERT_NE after each call.
    QMPvpListMenu* enter() {
        QMPvpListMenu* lobby = QMPvpListMenu::create();
        if (!lobby) return nullptr;
        engine::Director::getInstance()->replaceScene(lobby);
        frames(2);
        return lobby;
    }
    // Looks through direct children only and returns the first match, or null. Tests use it to see
    // whether a dialog was opened on the lobby.
    template <class T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) return t;
        }
        return nullptr;
    }
    // Compares frame pointers, which works because the sprite and this lookup share the frames
    // held by the cache.
    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    // Counts every post since the test began, not just the latest: posted ids 30, 32, 32 give
    // sent(32) == 2.
    int sent(int id) const {
        int n = 0;
        for (int posted : backend.postedIds()) n += posted == id;
        return n;
    }
    // Stays 0 until a fight opens, which is distinct from the opponent ids used here.
    int foughtAgainst = 0;
};

// isWin speaks for the attacker, so the player has won when attacker and isWin agree. A smaller
// rank is better, and ranks move only when the attacker wins against a better one: 50 beating 10
// shows 50 - 10 = 40, upward for the attacker and downward for the defender.
TEST_F(ArenaTest, ARecordShowsTheFightFromThePlayersSide) {
    constexpr int me = kPlayerId;
    struct Case {
        const char* what;
        bool attacker, isWin;
        int atkRank, defRank;
        bool won;
        const char* arrow;
        std::string change;
    };
    const std::vector<Case> cases = {
        {"lost attack", true, false, 50, 10, false, "p_rank_keep.png", ""},
        {"won attack upward", true, true, 50, 10, true, "p_rank_up.png", "40"},
        {"won attack downward", true, true, 10, 50, true, "p_rank_keep.png", ""},
        {"defence lost to one from below", false, true, 50, 10, false, "p_rank_down.png", "40"},
        {"defence won", false, false, 50, 10, true, "p_rank_keep.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pb::PBPvpRecord r;
        r.set_iswin(c.isWin);
        r.set_atkuserid(c.attacker ? me : 77);
        r.set_defuserid(c.attacker ? 77 : me);
        r.set_atkrank(c.atkRank);
        r.set_defrank(c.defRank);
        r.set_atkusername(c.attacker ? "me" : "them");
        r.set_defusername(c.attacker ? "them" : "me");
        // The opponent has level 31 and the player 30 on either side of the fight, so picking the
        // wrong side shows in the level as well as in the name.
        r.set_atkuserlevel(c.attacker ? 30 : 31);
        r.set_defuserlevel(c.attacker ? 31 : 30);
        const auto look = QMPvpRecordNode::lookFor(r, me);
        EXPECT_EQ(look.won, c.won);
        EXPECT_STREQ(look.arrow, c.arrow);
        EXPECT_EQ(look.change, c.change);
        EXPECT_EQ(look.opponentName, "them");
        EXPECT_EQ(look.opponentLevel, 31);
        // With no change in rank there is no text, so the colour is only checked when there is
        // one: green for up, red for down.
        if (c.change.size()) {
            EXPECT_EQ(look.changeColor,
                      std::string(c.arrow) == "p_rank_up.png" ? engine::Color4B(0, 255, 0, 255)
                                                              : engine::Color4B(255, 0, 0, 255));
        }
    }
}

TEST_F(ArenaTest, TheRecordDateIsMonthDayAndTimeInLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ value. Without it the conversion could still use the
    // old zone.
    tzset();
    EXPECT_EQ(QMPvpRecordNode::dateText(1700000000), "11/14 22:13"); // 2023-11-14 22:13:20 UTC
    // 2024-01-01 00:01:00 UTC. Month and day appear without leading zeros, while hour and minute
    // keep two digits.
    EXPECT_EQ(QMPvpRecordNode::dateText(1704067260), "1/1 00:01");
    // The environment belongs to the whole process, so a zone left behind would leak into later
    // tests. The checks above are EXPECTs, so this restore is reached even when they fail.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ArenaTest, FlagsAndBadgesFollowTheRank) {
    struct Case {
        int rank;
        const char* flag;
    };
    // The ranks sit on both sides of each limit: up to 10, from 11 to 1000, and above. A rank of
    // -1 falls into the first group, like the best ranks.
    for (const Case& c : std::vector<Case>{{-1, "p_flag3.png"},
                                           {1, "p_flag3.png"},
                                           {10, "p_flag3.png"},
                                           {11, "p_flag2.png"},
                                           {1000, "p_flag2.png"},
                                           {1001, "p_flag1.png"}}) {
        EXPECT_STREQ(QMPvpListMenu::flagFor(c.rank), c.flag) << c.rank;
    }

    struct Look {
        int rank;
        bool number, badge;
    };
    // One rank for each look: -1 shows neither number nor badge, 2 shows the badge in place of the
    // number, and 4 shows the plain number.
    for (const Look& l : std::vector<Look>{{-1, false, false}, {2, false, true}, {4, true, false}}) {
        SCOPED_TRACE(l.rank);
        // Stored before enter(), because the lobby is expected to show the rank without any reply
        // from the server.
        player()->m_BaseInfo->set_pvprank(l.rank);
        QMPvpListMenu* lobby = enter();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->getRankText()->isVisible(), l.number);
        EXPECT_EQ(lobby->getRankEffectNode()->isVisible(), l.badge);
        EXPECT_TRUE(shows(lobby->getFlag(), QMPvpListMenu::flagFor(l.rank)));
        if (l.rank == -1) {
            EXPECT_EQ(lobby->getRankText()->getString(), "");
        }
    }
}

TEST_F(ArenaTest, TheLobbyAsksForTheListAndScrollsThePlayersRowToTheTop) {
    struct Case {
        float height;
        int position;
        float y;
    };
    // The cases fit a view 490 high with rows of 100. A list of 300 fits inside, so its offset is
    // 490 - 300 = 190 whatever the position. At 1000 the offset starts at 490 - 1000 = -510 and
    // gains 100 per row, so position 3 gives -210, and position 9 would give 390 but is capped at
    // 0.
    for (const Case& c : std::vector<Case>{{300, 2, 190}, {1000, 0, -510}, {1000, 3, -210}, {1000, 9, 0}}) {
        EXPECT_FLOAT_EQ(QMPvpListMenu::listOffsetY(c.height, c.position), c.y) << c.height << " " << c.position;
    }

    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    // Entering the lobby is enough to post request 30; no click is needed.
    EXPECT_EQ(sent(30), 1);
    pb::OnReqGetPvpListData list;
    // Eight opponents come first and the player is added after them, so the player's row has index
    // 8 and nine rows of 100 make the height of 900 used below.
    for (int i = 0; i < 8; ++i) *list.add_list() = opponent(100 + i, 20 + i);
    *list.add_list() = opponent(kPlayerId, 28);
    backend.replyLast(replyOf({response(30, 0, &list)}));
    EXPECT_EQ(lobby->numberOfCellsInTableView(lobby->getTable()), 9);
    EXPECT_FLOAT_EQ(lobby->getTable()->getContentOffset().y, QMPvpListMenu::listOffsetY(900, 8));
}

TEST_F(ArenaTest, RowsShowTheOpponentAndThePlayersOwnRowCannotBeChallenged) {
    PvpNetData::getInstance()->addPvpListUser(opponent(101, 1));
    // The third argument leaves the team empty, which is what hides the hero icon in this row.
    PvpNetData::getInstance()->addPvpListUser(opponent(kPlayerId, 7, 0));
    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    auto* top = QMPvpListNode::create(PvpNetData::getInstance()->m_PvpList[0].get());
    auto* mine = QMPvpListNode::create(PvpNetData::getInstance()->m_PvpList[1].get());
    ASSERT_NE(top, nullptr);
    ASSERT_NE(mine, nullptr);
    // Rank 1 is drawn as a badge, so the number gives way to it, while rank 7 below is shown as
    // text.
    EXPECT_FALSE(top->getRankText()->isVisible());
    EXPECT_TRUE(top->getRankEffectNode()->isVisible());
    EXPECT_TRUE(top->getHeroIcon()->isVisible());
    EXPECT_TRUE(top->getChallengeButton()->isVisible());
    // The player's own row is told apart by its user id: its name is red and it has no challenge
    // button.
    EXPECT_EQ(mine->getNameText()->getTextColor(), engine::Color4B(255, 0, 0, 255));
    EXPECT_FALSE(mine->getChallengeButton()->isVisible());
    EXPECT_FALSE(mine->getHeroIcon()->isVisible()) << "no hero in the team";
    EXPECT_EQ(mine->getRankText()->getString(), "7");
}

TEST_F(ArenaTest, AChallengeNeedsArenaPowerAndItsReplyOpensTheFight) {
    PvpNetData::getInstance()->addPvpListUser(opponent(101, 5));
    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    auto* row = QMPvpListNode::create(PvpNetData::getInstance()->m_PvpList[0].get());
    // Read from the game configuration so that the test checks the limit itself and survives a
    // change of price.
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("PvpPowerCost");

    // One point short: nothing is posted, and a dialog opens on the lobby instead.
    setPvpPower(cost - 1);
    row->onBtnChallengeClick(nullptr);
    EXPECT_EQ(sent(32), 0);
    EXPECT_NE(childOf<QMCommonDialog>(lobby), nullptr) << "the quick buy of arena power";

    // Exactly the price is enough. A count of 1 afterwards also confirms that the refused click
    // posted nothing.
    setPvpPower(cost);
    row->onBtnChallengeClick(nullptr);
    ASSERT_EQ(sent(32), 1);
    EXPECT_EQ(lastBody<pb::ReqCheckPvpTargetData>()->targetuserid(), 101);
    // The reply has no body, so the opponent handed to the fight must come from what the client
    // already holds, not from the server's answer.
    backend.replyLast(replyOf({response(32, 0)}));
    EXPECT_EQ(foughtAgainst, 101);
}

TEST_F(ArenaTest, ATargetGoneFromTheListOpensNoFight) {
    PvpNetData::getInstance()->addPvpListUser(opponent(101, 5));
    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    setPvpPower(100);
    QMPvpListNode::create(PvpNetData::getInstance()->m_PvpList[0].get())->onBtnChallengeClick(nullptr);
    // Emptying the list between the click and its reply removes the only entry for user 101. The
    // reply reports success, yet with nobody to look up no fight may open.
    PvpNetData::getInstance()->clearPvpList();
    backend.replyLast(replyOf({response(32, 0)}));
    EXPECT_EQ(foughtAgainst, 0);
}

TEST_F(ArenaTest, TheRecordsOpenOnlyWhenTheServerSentThem) {
    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    lobby->onBtnRecordClick(nullptr);
    // A failing result code must leave the lobby as it is, with no empty dialog on top.
    backend.replyLast(replyOf({response(31, 1001)}));
    EXPECT_EQ(childOf<QMPvpRecordDialog>(lobby), nullptr);

    pb::PBPvpRecord r;
    r.set_atkuserid(kPlayerId);
    r.set_iswin(true);
    pb::OnReqPvpRecordData recordList;
    *recordList.add_records() = r;
    *recordList.add_records() = r;
    // The second click asks again, so the earlier failure does not block a later success. Two
    // records in the reply become two rows.
    lobby->onBtnRecordClick(nullptr);
    backend.replyLast(replyOf({response(31, 0, &recordList)}));
    QMPvpRecordDialog* records = childOf<QMPvpRecordDialog>(lobby);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->numberOfCellsInTableView(records->getTable()), 2);
}

TEST_F(ArenaTest, AnOpponentsDetailsShowTheTeamAndTheVipBadge) {
    QMPvpListMenu* lobby = enter();
    ASSERT_NE(lobby, nullptr);
    // Called directly with a user id, as no row is needed: the id goes into the request, and the
    // dialog appears only after reply 53.
    lobby->onPvpNodeClick(101);
    EXPECT_EQ(lastBody<pb::ReqGetOtherPlayerInfoData>()->userid(), 101);
    pb::OnReqGetOtherPlayerInfoData info;
    info.set_name("对手");
    info.set_level(33);
    info.set_rank(12);
    info.set_pvpteamce(45678);
    // VIP level 0 means no badge. The same dialog gets level 3 further down, which covers the
    // switch from hidden to visible.
    info.set_vip(0);
    pb::PBHero hero;
    hero.set_heroid(10003);
    hero.set_level(5);
    hero.set_star(2);
    (*info.mutable_pvpteamheros())[1] = hero;
    (*info.mutable_pvpteamheros())[4] = hero;
    backend.replyLast(replyOf({response(53, 0, &info)}));
    QMPvpTargetinfoDialog* dialog = childOf<QMPvpTargetinfoDialog>(lobby);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getNameText()->getString(), "对手");
    EXPECT_EQ(dialog->getRankText()->getString(), "12");
    EXPECT_EQ(dialog->getPowerText()->getString(), "45678");
    EXPECT_FALSE(dialog->getVipTag()->isVisible());
    // All six slots must have a card, even the empty ones, which report hero 0. The heroes sit in
    // slots 1 and 4, so a dialog that filled its cards in sequence would fail at slot 2.
    for (int slot = 1; slot <= 6; ++slot) {
        ASSERT_NE(dialog->getCard(slot), nullptr) << slot;
        EXPECT_EQ(dialog->getCard(slot)->getHeroId(), slot == 1 || slot == 4 ? 10003 : 0) << slot;
    }

    info.set_vip(3);
    dialog->setInfo(&info);
    EXPECT_TRUE(dialog->getVipTag()->isVisible());
    // The badge follows the width of the name, 5 units past its end: a name at x = 100 and 60 wide
    // puts the holder at 165. It therefore has to be placed after the name's text is set.
    EXPECT_FLOAT_EQ(dialog->getVipHolder()->getPositionX(),
                    dialog->getNameText()->getPositionX() + dialog->getNameText()->getContentSize().width + 5);
}

} // namespace
} // namespace screentest
