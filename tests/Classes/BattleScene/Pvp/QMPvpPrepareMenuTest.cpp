/*
 * Checks the team menu shown before a PvP fight: dragging heroes between the list and the places,
 * saving the team, showing its power, and starting or leaving the fight. The shared fixture sets
 * up the player, opens the menu and plays the drags, while recorded posts stand in for the server.
 * A drag changes the team on screen and sends a request; only the reply decides whether it is
 * stored or taken back. The fight kind in QMGameState selects the arena or the tower path, so
 * tests set it before they press a button.
 */
#include "Classes/BattleScene/PrepareMenuFixture.h"

#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleHooks.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <array>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using namespace battletest;

// The controller needs a hooks object, but these tests read only its phase, so the calls are
// dropped.
class NoHooks : public QMPvpBattleHooks {
public:
    void onEnterPvp() override {}
    void onToBattle() override {}
    void onOpponentEnter() override {}
    void onBattleStart() override {}
    void onGetBattleResult() override {}
    void onGameEnd() override {}
};

class QMPvpPrepareMenuTest : public PrepareMenuFixture<QMPvpPrepareMenu> {
protected:
    QMPvpPrepareMenuTest() : PrepareMenuFixture(TEAM_PVP) {}
    void SetUp() override {
        PrepareMenuFixture::SetUp();
        QMDataManager::getInstance()->m_GameConfig->load();
        QMGameState* state = QMGameState::getInstance();
        state->pvpKind = PvpKind::Arena;
        state->opponent = std::make_unique<PvpOpponentData>();
        // The arena start request must carry this id as its target.
        state->opponent->id = 7702;
    }
    // Places count from 0 here while the saved team's slots count from 1, so slotAt(0) is
    // slots().at(1).
    static engine::Vec2 slotAt(int index) { return VornTools::getPVPHeroGridPos(index, 1); }
};

TEST_F(QMPvpPrepareMenuTest, AFetchOfTheHeroesWhileItStandsListsWhatThePlayerHasNow) {
    checkHeroFetchWhileStanding(false, slotAt(2));
    checkHeroFetchWhileStanding(true, slotAt(2));
}

TEST_F(QMPvpPrepareMenuTest, DropsOnThePlayersSideSaveTheArenaTeam) {
    const engine::Vec2 lifted(700, 230); // a card lifted out of the list, over no place
    const engine::Vec2 away(900, 420); // over no place
    // Each row gives the drag's start, its path, the team expected afterwards and whether a save
    // is sent, which holds just for the rows that change the team. At setting 8 a fourth hero may
    // fill an empty place. At 2 three heroes are the limit, so D can replace B but cannot take
    // place 4. A card must first be lifted out of the list before it can be dropped.
    checkDrops({
        {"slot to an empty place", 8, slotAt(0), {slotAt(3)}, {0, B, C, A, 0, 0}, true},
        {"slot onto a slot hero swaps", 8, slotAt(0), {slotAt(2)}, {C, B, A, 0, 0, 0}, true},
        {"slot back onto itself", 8, slotAt(1), {slotAt(1) + engine::Vec2(4, 4)}, {A, B, C, 0, 0, 0}, false},
        {"slot out of every place", 8, slotAt(0), {away}, {0, B, C, 0, 0, 0}, true},
        {"a tap on a slot hero", 8, slotAt(0), {}, {A, B, C, 0, 0, 0}, false},
        {"list to a place shown locked", 8, cardAt(0), {lifted, slotAt(5)}, {A, B, C, 0, 0, D}, true},
        {"list onto a hero at the limit", 2, cardAt(0), {lifted, slotAt(1)}, {A, D, C, 0, 0, 0}, true},
        {"list onto a locked place at the limit", 2, cardAt(0), {lifted, slotAt(4)}, {A, B, C, 0, 0, 0}, false},
        {"list lifted and dropped on no place", 8, cardAt(0), {lifted, away}, {A, B, C, 0, 0, 0}, false},
        {"list moved too little to lift", 8, cardAt(0), {cardAt(0) + engine::Vec2(-30, 40)}, {A, B, C, 0, 0, 0}, false},
    });
    // Saving the arena team must not create a story team as a side effect.
    EXPECT_EQ(PlayerNetData::getInstance()->getTeam(TEAM_STORY, 1), nullptr);
}

TEST_F(QMPvpPrepareMenuTest, ThePowerShownIsTheSavedTeamsAndChangesOnlyWhenTheServerAccepts) {
    playerWith(8, {A, B, C, 0, 0, 0}, 1234);
    openMenu();
    EXPECT_EQ(menu->getPowerLabel()->getString(), "1234");
    // Dropping the first hero over no place takes it out of the team, which sends a save request.
    drag(slotAt(0), {engine::Vec2(900, 420)});
    EXPECT_EQ(menu->getPowerLabel()->getString(), "1234"); // the request is on its way

    changeTeamReply(0);
    const pb::PBTeam* saved = PlayerNetData::getInstance()->getTeam(TEAM_PVP, 1);
    EXPECT_EQ(saved->slots().at(1), 0);
    const int64_t stored = saved->teamce();
    EXPECT_GT(stored, 0);
    // The stored power is worked out anew for the smaller team; the old 1234 must not be carried
    // over.
    EXPECT_NE(stored, 1234);
    EXPECT_EQ(menu->getPowerLabel()->getString(), std::to_string(stored));

    // Refused: the saved team comes back, and so does its power.
    drag(slotAt(1), {slotAt(4)});
    changeTeamReply(2001);
    EXPECT_EQ(team(), (Team{0, B, C, 0, 0, 0}));
    EXPECT_EQ(menu->getPowerLabel()->getString(), std::to_string(stored));
}

TEST_F(QMPvpPrepareMenuTest, AnAcceptedTeamIsKeptEvenWithoutASavedOne) {
    playerWith(8, {0, 0, 0, 0, 0, 0});
    // With the stored arena teams gone, the accepted reply has no record to update and must create
    // one.
    PlayerNetData::getInstance()->m_PvpTeams.clear();
    openMenu();
    drag(cardAt(0), {engine::Vec2(700, 230), slotAt(0)});
    ASSERT_EQ(team()[0], D);
    changeTeamReply(0);
    const pb::PBTeam* saved = PlayerNetData::getInstance()->getTeam(TEAM_PVP, 1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->slots().at(1), D);
    EXPECT_EQ(menu->getPowerLabel()->getString(), std::to_string(saved->teamce()));
}

TEST_F(QMPvpPrepareMenuTest, AnArenaFightWaitsForTheServerAndATowerFloorStartsAtOnce) {
    NoHooks hooks;
    QMPvpController* controller = QMPvpController::create(&hooks);
    scene->addChild(controller);
    // At setting 2 three heroes fill the team, as in the drop rows, so the fight is started with a
    // full team.
    playerWith(2, {A, B, C, 0, 0, 0});
    openMenu();

    menu->onBtnStartCallback();
    ASSERT_EQ(backend.postedIds(), std::vector<int>{pb::ReqStartPvp});
    pb::ReqStartPvpData arena;
    backend.envelope(0)->data().UnpackTo(&arena);
    EXPECT_EQ(arena.targetuserid(), 7702);
    // A start event would act only on an update, so one is run before the phase is checked.
    controller->update(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_PREPARE);

    // Cleared so that the next check sees only what the tower start posts.
    backend.posts.clear();
    QMGameState::getInstance()->pvpKind = PvpKind::Tower;
    menu->onBtnStartCallback();
    EXPECT_TRUE(backend.postedIds().empty());
    controller->update(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_TO_BATTLE);
}

TEST_F(QMPvpPrepareMenuTest, AStartWithNothingToStartSendsNothing) {
    playerWith(2, {A, B, C, 0, 0, 0});
    openMenu();
    // A tower floor outside a PvP scene: no controller to start.
    QMGameState::getInstance()->pvpKind = PvpKind::Tower;
    menu->onBtnStartCallback();
    // An arena fight without an opponent record.
    QMGameState::getInstance()->pvpKind = PvpKind::Arena;
    QMGameState::getInstance()->opponent.reset();
    menu->onBtnStartCallback();
    EXPECT_TRUE(backend.postedIds().empty());
}

TEST_F(QMPvpPrepareMenuTest, ReturnLeadsToTheArenaLobbyOrTheTower) {
    QMUIManager::registerScreen(QMUIManager::Screen::Pvp,
                                [this] { return battletest::StandInScene::create("Pvp", &visits); });
    playerWith(2, {A, 0, 0, 0, 0, 0});
    for (auto [kind, place] : {std::pair{PvpKind::Arena, "Pvp"}, {PvpKind::Tower, "Tower"}}) {
        SCOPED_TRACE(place);
        visits.clear();
        QMGameState::getInstance()->pvpKind = kind;
        // Held here: leaving replaces the scene the menu would live in.
        engine::RefPtr<QMPvpPrepareMenu> leaving(QMPvpPrepareMenu::create());
        leaving->onBtnReturnCallback();
        // The change of scene takes effect on the next frame, and only then is the visit recorded.
        director->stepFrames(1);
        EXPECT_EQ(visits, std::vector<std::string>{place});
    }
}

} // namespace
