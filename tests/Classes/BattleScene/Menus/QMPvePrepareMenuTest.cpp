/*
 * Plays the team panel shown before a PvE battle through touches, button callbacks and server
 * replies, then checks the team it shows, the requests posted and the player's saved team. A test
 * first fixes the player's level and saved team with playerWith, then calls openMenu, because the
 * menu builds its places and list from that data. Teams are six hero ids in place order, with 0
 * for an empty place. The battle kind, chapter and stage come from the shared game state.
 */
#include "Classes/BattleScene/PrepareMenuFixture.h"

#include "Classes/BattleScene/Hud/QMPrepareHeroSlot.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TextBase.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using namespace battletest;

class QMPvePrepareMenuTest : public PrepareMenuFixture<QMPvePrepareMenu> {
protected:
    QMPvePrepareMenuTest() : PrepareMenuFixture(TEAM_STORY) {}
    // The base SetUp runs first because it installs the recording transport and loads the config
    // tables. The values set afterwards come back in the tests: stage 3 in the stage label and the
    // start request, chapter 110001 in that request and in the return to the map.
    void SetUp() override {
        PrepareMenuFixture::SetUp();
        QMGameState* state = QMGameState::getInstance();
        state->pveKind = PveKind::Story;
        state->storyType = STORY_NORMAL;
        state->chapterId = 110001;
        state->stageId = 3;
    }
    // Indexes run from 0 to 5, while the saved team's slot keys run from 1 to 6.
    static engine::Vec2 slotAt(int index) { return VornTools::getHeroGridPos(index); }
};

TEST_F(QMPvePrepareMenuTest, DropsChangeTheTeamAndSaveOnlyRealChanges) {
    const engine::Vec2 lifted(160, 220); // a card lifted out of the list
    // Every case starts from {A, B, C}, so the list's first card is D, the highest level left.
    // Level 8 allows four heroes and level 2 three. The limit counts heroes, not positions: with a
    // fourth hero allowed, D may land on place 5 although it is shown locked. At the limit D can
    // only replace someone, as it does B. The lifting move raises the finger from y 76.5 to 220,
    // while the last case rises only 55 and leaves the card in the list.
    checkDrops({
        {"slot to an empty place", 8, slotAt(0), {slotAt(3)}, {0, B, C, A, 0, 0}, true},
        {"slot onto a slot hero swaps", 8, slotAt(0), {slotAt(1)}, {B, A, C, 0, 0, 0}, true},
        {"slot back onto itself", 8, slotAt(0), {slotAt(0) + engine::Vec2(4, 4)}, {A, B, C, 0, 0, 0}, false},
        {"slot out of every place", 8, slotAt(0), {engine::Vec2(700, 420)}, {0, B, C, 0, 0, 0}, true},
        {"list to an empty place", 8, cardAt(0), {lifted, slotAt(3)}, {A, B, C, D, 0, 0}, true},
        {"list to a place shown locked", 8, cardAt(0), {lifted, slotAt(5)}, {A, B, C, 0, 0, D}, true},
        {"list onto a hero at the limit", 2, cardAt(0), {lifted, slotAt(1)}, {A, D, C, 0, 0, 0}, true},
        {"list onto a locked place at the limit", 2, cardAt(0), {lifted, slotAt(3)}, {A, B, C, 0, 0, 0}, false},
        {"list moved too little to lift",
         8,
         cardAt(0),
         {cardAt(0) + engine::Vec2(-30, 40), cardAt(0) + engine::Vec2(-90, 55)},
         {A, B, C, 0, 0, 0},
         false},
    });
}

TEST_F(QMPvePrepareMenuTest, PlacesShowEmptyThenLockedByCount) {
    playerWith(8, {0, 0, A, 0, B, 0}); // four allowed, two placed
    openMenu();
    std::vector<int> states;
    for (int i = 0; i < 6; ++i) states.push_back(menu->getSlot(i)->getState());
    // Four allowed less two placed leaves two open places, and the first free ones, 0 and 1, get
    // them. The remaining free places, 3 and 5, show as locked.
    EXPECT_EQ(states, (std::vector<int>{SLOT_EMPTY, SLOT_EMPTY, SLOT_NORMAL, SLOT_LOCKED, SLOT_NORMAL, SLOT_LOCKED}));
    EXPECT_EQ(menu->getHeroCountLabel()->getString(), "2/4");
    // The list: the others, highest level first.
    EXPECT_EQ(menu->getHeroList(), (std::vector<int>{D, E, C}));
    EXPECT_EQ(menu->getStageLabel()->getString(), "3");
}

TEST_F(QMPvePrepareMenuTest, StartAsksWhenTheTeamIsShortAndSendsTheStartOfTheBattleKind) {
    // Two heroes where level 8 allows four, so the start must ask first and post nothing until the
    // dialog's OK is tapped.
    playerWith(8, {A, B, 0, 0, 0, 0});
    openMenu();
    menu->onBtnStartCallback();
    EXPECT_TRUE(backend.postedIds().empty());
    std::vector<QMCommonDialog*> asked = childrenOf<QMCommonDialog>(menu);
    ASSERT_EQ(asked.size(), 1u);
    touch->tapNode(asked[0]->getOkButton());
    director->stepFrames(1);
    ASSERT_EQ(backend.postedIds(), std::vector<int>{pb::ReqStartStory});
    pb::ReqStartStoryData story;
    backend.envelope(0)->data().UnpackTo(&story);
    EXPECT_EQ(story.storytype(), STORY_NORMAL);
    EXPECT_EQ(story.chapterid(), 110001);
    EXPECT_EQ(story.stageid(), 3);
    // openMenu overwrites the menu pointer, so the old menu has to leave the scene before the next
    // one is opened.
    menu->removeFromParent();

    // A full team of a dungeon starts at once.
    backend.posts.clear();
    QMGameState::getInstance()->pveKind = PveKind::Dungeon;
    QMGameState::getInstance()->dungeonType = DUNGEON_EXP;
    QMGameState::getInstance()->dungeonDifficult = DUNGEON_DIFFICULT_3;
    // Level 2 allows three heroes and three are placed, so no dialog stands between the callback
    // and the request.
    playerWith(2, {A, B, C, 0, 0, 0});
    openMenu();
    menu->onBtnStartCallback();
    ASSERT_EQ(backend.postedIds(), std::vector<int>{pb::ReqStartDungeon});
    pb::ReqStartDungeonData dungeon;
    backend.envelope(0)->data().UnpackTo(&dungeon);
    EXPECT_EQ(dungeon.dungeontype(), DUNGEON_EXP);
    EXPECT_EQ(dungeon.difficult(), DUNGEON_DIFFICULT_3);
    menu->removeFromParent();

    // Without a hero there is nothing to start.
    playerWith(2, {0, 0, 0, 0, 0, 0});
    openMenu();
    EXPECT_FALSE(menu->getStartButton()->isEnabled());
}

TEST_F(QMPvePrepareMenuTest, ARefusedSaveRestoresTheSavedTeamAndAnAcceptedOneKeepsIt) {
    playerWith(8, {A, B, C, 0, 0, 0});
    openMenu();
    drag(slotAt(0), {slotAt(3)});
    ASSERT_EQ(team(), (Team{0, B, C, A, 0, 0}));

    // Any code other than 0 would do as a refusal here. The drop was already shown in the menu, so
    // both the team data and the hero nodes in places 0 and 3 have to go back.
    changeTeamReply(2001);
    EXPECT_EQ(team(), (Team{A, B, C, 0, 0, 0}));
    EXPECT_NE(menu->getSlotHero(0), nullptr);
    EXPECT_EQ(menu->getSlotHero(3), nullptr);

    // The refusal put C back at index 2. Moving it to index 4 empties slot key 3 and fills slot
    // key 5.
    drag(slotAt(2), {slotAt(4)});
    changeTeamReply(0);
    const auto& saved = PlayerNetData::getInstance()->getTeam(TEAM_STORY, 1)->slots();
    EXPECT_EQ(saved.at(3), 0);
    EXPECT_EQ(saved.at(5), C);
    // playerWith saved the team with power 0, so a positive value can only have been written after
    // the menu opened.
    EXPECT_GT(PlayerNetData::getInstance()->getTeam(TEAM_STORY, 1)->teamce(), 0);
}

TEST_F(QMPvePrepareMenuTest, AHeroBackInTheListInFrontOfTheFirstVisibleCardKeepsThatCardFirst) {
    // Twelve heroes, the strongest in the team; the list shows the rest by level.
    for (int i = 6; i <= 12; ++i) {
        pb::PBHero hero;
        hero.set_heroid(10000 + i);
        hero.set_level(2);
        hero.set_star(1);
        PlayerNetData::getInstance()->addHero(hero);
    }
    PlayerNetData::getInstance()->getHero(D)->set_level(9); // the strongest
    playerWith(8, {D, 0, 0, 0, 0, 0});
    openMenu();
    // A card is 153 wide, so this offset scrolls two cards out to the left and makes index 2 the
    // first visible one.
    menu->getTableView()->setContentOffset(engine::Vec2(-2 * 153.0f, 0));
    const int firstShown = menu->getHeroList()[2];

    drag(slotAt(0), {engine::Vec2(700, 420)}); // D goes back to the head of the list
    ASSERT_EQ(menu->getHeroList()[0], D);
    // D enters at index 0 and pushes the others one place right, so the offset must grow from two
    // card widths to three for the same card, now at index 3, to stay first.
    EXPECT_FLOAT_EQ(menu->getTableView()->getContentOffset().x, -3 * 153.0f);
    EXPECT_EQ(menu->getHeroList()[3], firstShown);
}

TEST_F(QMPvePrepareMenuTest, AFetchOfTheHeroesWhileItStandsListsWhatThePlayerHasNow) {
    // Place 2 is the first free one of the team {A, B} the helper sets up. Each call rebuilds the
    // heroes, the team and the menu, so the runs are independent: the first ends with a drag, the
    // second with the dialog's OK.
    checkHeroFetchWhileStanding(false, slotAt(2));
    checkHeroFetchWhileStanding(true, slotAt(2));
}

TEST_F(QMPvePrepareMenuTest, ReturnLeadsBackByBattleKind) {
    playerWith(2, {A, 0, 0, 0, 0, 0});
    openMenu();
    menu->onBtnReturnCallback();
    director->stepFrames(1);
    // The chapter in the recorded visit is the one SetUp put into the game state.
    EXPECT_EQ(visits, std::vector<std::string>{"WorldMapScene 1/110001"});
}

} // namespace
