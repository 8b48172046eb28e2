#include "Classes/BattleScene/HeroCard/QMHeroInfoLayer.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"
#include "Classes/Screens/Hero/QMCardListCardNode.h"
#include "Classes/Screens/Hero/QMCardListFragBar.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/ScreensFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <algorithm>
#include <vector>

namespace {

using screenstest::cardOf;

class CardListTest : public screenstest::ScreensFixture {
protected:
    // Owned: 10001 (rarity 1, in the story team), 10004 and 10009 (rarity 4, level 5), 10005 (rarity 5),
    // 10007 (rarity 2); 10002 (not owned) has the fragments to be summoned.
    void ownSome() {
        addHero(10001, 10, 1);
        addHero(10004, 5, 3);
        addHero(10009, 5, 3);
        addHero(10005, 1, 3);
        addHero(10007, 20, 2);
        player->setFrag(10002, 15);
        setStoryTeam({10001});
    }
    QMCardListScene* openList() {
        QMCardListScene* list = QMCardListScene::createScene();
        if (list) run(list);
        return list;
    }
    static std::vector<int> head(const std::vector<int>& ids, size_t n) {
        return std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(std::min(n, ids.size())));
    }
};

TEST_F(CardListTest, TeamThenOwnedByRarityAndLevelThenReadyThenById) {
    ownSome();
    QMCardListScene* list = openList();
    ASSERT_NE(list, nullptr);
    // 10004 and 10009 tie on rarity and level and keep their id order. Heroes of one initial star need no
    // fragments by the card's rule (the sample config has no cost for star 0), so they are ready too.
    EXPECT_EQ(head(list->getAllHeroes(), 8),
              (std::vector<int>{10001, 10005, 10004, 10009, 10007, 10002, 10006, 10011}));
    EXPECT_EQ(list->getOwnedCount(), 5);
    EXPECT_EQ(list->getAllHeroes().size(), QMDataManager::getInstance()->m_HeroInfo->size());
    // The range lists keep the same order.
    EXPECT_EQ(head(list->getRangeHeroes(1), 4), (std::vector<int>{10001, 10004, 10007, 10016}));
    EXPECT_EQ(head(list->getRangeHeroes(2), 3), (std::vector<int>{10005, 10002, 10011}));
    EXPECT_EQ(head(list->getRangeHeroes(3), 3), (std::vector<int>{10009, 10006, 10021}));
    // Five cards to a row.
    EXPECT_EQ(list->getTable()->getNumberOfCells(), (static_cast<int>(list->getAllHeroes().size()) + 4) / 5);
}

TEST_F(CardListTest, ATabShowsItsListAndTheCurrentTabDoesNotReload) {
    ownSome();
    QMCardListScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCurrentTab(), 1);
    EXPECT_EQ(list->getTabOn(1)->getOpacity(), 255);
    EXPECT_EQ(list->getTabOff(1)->getOpacity(), 0);
    engine::ui::TableViewCell* firstRow = list->getTable()->cellAtIndex(0);
    list->setTargetHeroType(1);
    EXPECT_EQ(list->getTable()->cellAtIndex(0), firstRow); // not rebuilt

    list->setTargetHeroType(3);
    EXPECT_EQ(list->getCurrentList(), &list->getRangeHeroes(2));
    EXPECT_NE(cardOf(list, 10005), nullptr);
    EXPECT_EQ(cardOf(list, 10001), nullptr);
    director->stepFrames(20); // the four fades
    EXPECT_EQ(list->getTabOn(3)->getOpacity(), 255);
    EXPECT_EQ(list->getTabOn(1)->getOpacity(), 0);
    EXPECT_EQ(list->getTabOff(1)->getOpacity(), 255);
}

TEST_F(CardListTest, CardsShowOwnershipFragmentsAndMarks) {
    ownSome();
    player->getHero(10001)->set_isnew(true);
    addHero(10010, 40, 6);
    player->setFrag(10010, 7);
    player->setFrag(10003, 200);
    struct Case {
        int heroId;
        bool locked;
        bool full;
        const char* starText;
        const char* barText;
        float barPercent;
    };
    // 10002: fragments reach the card's threshold (10) but not the bar's (30 + 10).
    const Case cases[] = {
        {10001, false, false, "1", "0/10", 0},   {10002, true, true, "2", "15/40", 37},
        {10008, true, false, "3", "0/110", 0},   {10006, true, true, "1", "0/10", 0},
        {10003, true, true, "3", "可召唤", 100}, {10010, false, false, "6", "已满星(7)", 100},
    };
    auto* shaders = VornShaderManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroId);
        QMCardListCardNode* card = QMCardListCardNode::create(c.heroId);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getIsLock(), c.locked);
        if (c.locked) {
            EXPECT_EQ(card->getIsFull(), c.full);
        }
        EXPECT_EQ(textOf(card->part("lbl_herostar")), c.starText);
        EXPECT_EQ(card->part("lbl_heroLevel")->isVisible(), !c.locked);
        EXPECT_EQ(card->part("sp_icon")->getProgram(),
                  shaders->getProgram(c.locked ? VornShaderManager::Shader::Grey : VornShaderManager::Shader::Default));
        EXPECT_EQ(textOf(card->getFragBar()->getText()), c.barText);
        EXPECT_FLOAT_EQ(card->getFragBar()->getBar()->getPercent(), c.barPercent);
        EXPECT_FALSE(card->part("sp_cl_icon_light")->isVisible());
    }
    QMCardListCardNode* mine = QMCardListCardNode::create(10001);
    EXPECT_TRUE(mine->part("sp_cl_xin")->isVisible());
    EXPECT_TRUE(mine->part("sp_shangzheng_flag")->isVisible());
    // The same card refilled with a hero outside the team loses the mark and its pulse.
    mine->setHeroId(10004);
    EXPECT_FALSE(mine->part("sp_shangzheng_flag")->isVisible());
    EXPECT_EQ(mine->part("sp_shangzheng_flag")->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(mine->part("sp_cl_xin")->isVisible());
}

TEST_F(CardListTest, TapsOpenSummonOrPresentAndADragOpensNothing) {
    ownSome();
    QMCardListScene* list = openList();
    ASSERT_NE(list, nullptr);
    QMCardListCardNode* owned = cardOf(list, 10001);
    ASSERT_NE(owned, nullptr);

    // A drag that scrolls the table across the card opens nothing.
    const engine::Vec2 at = engine::TouchInjector::centreOf(owned->getButton());
    touch->drag(at, engine::Vec2(at.x, at.y + 120), 6);
    director->stepFrames(1);
    EXPECT_EQ(list->getInfoMenu(), nullptr);

    // Back at the top, a tap on the owned hero opens the detail menu.
    list->getTable()->setContentOffset(
        engine::Vec2(0, list->getTable()->getContentSize().height - list->getTable()->getContainerSize().height));
    director->stepFrames(1);
    owned = cardOf(list, 10001);
    ASSERT_TRUE(touch->tapNode(owned->getButton()));
    ASSERT_NE(list->getInfoMenu(), nullptr);
    EXPECT_TRUE(list->getInfoMenu()->isOpen());
    EXPECT_EQ(list->getInfoMenu()->getHeroId(), 10001);
    EXPECT_FALSE(list->getLayout()->isVisible());
    EXPECT_EQ(list->getSceneState(), (SceneState{"CardListScene", {1, 10001, 1}}));
    list->getInfoMenu()->close();
    director->stepFrames(1);
    EXPECT_TRUE(list->getLayout()->isVisible());

    // A hero that cannot be summoned yet is presented.
    list->setTargetHeroType(4);
    const size_t posted = backend.posts.size();
    ASSERT_TRUE(touch->tapNode(cardOf(list, 10003)->getButton()));
    EXPECT_EQ(childrenOf<QMHeroInfoLayer>(list).size(), 1u);
    EXPECT_EQ(backend.posts.size(), posted);
    EXPECT_FALSE(list->getLayout()->isVisible());
    // Meanwhile the hidden list does not answer: a tap where an owned card lies opens nothing.
    touch->tap(engine::TouchInjector::centreOf(cardOf(list, 10009)->getButton()));
    EXPECT_FALSE(list->getInfoMenu()->isOpen());
    childrenOf<QMHeroInfoLayer>(list)[0]->onClickBtnOk();
    EXPECT_TRUE(list->getLayout()->isVisible());

    // One that can is summoned with request 40; the reply adds it and celebrates it.
    list->setTargetHeroType(3);
    ASSERT_TRUE(touch->tapNode(cardOf(list, 10002)->getButton()));
    auto request = lastRequest<screenstest::pb::ReqUnlockHeroData>(40);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->heroid(), 10002);
    screenstest::pb::OnReqUnlockHeroData reply;
    reply.mutable_heroinfo()->set_heroid(10002);
    reply.mutable_heroinfo()->set_level(1);
    reply.mutable_heroinfo()->set_star(2);
    reply.mutable_leftfrag()->set_heroid(10002);
    reply.mutable_leftfrag()->set_count(5);
    answer({transporttest::response(40, 0, &reply)});
    ASSERT_NE(player->getHero(10002), nullptr);
    EXPECT_EQ(player->getFrag(10002), 5);
    ASSERT_EQ(childrenOf<QMHeroInfoLayer>(list).size(), 1u);
    EXPECT_FALSE(list->getLayout()->isVisible());
    childrenOf<QMHeroInfoLayer>(list)[0]->onClickBtnOk();
    // The lists were rebuilt: six owned heroes now lead.
    EXPECT_EQ(list->getOwnedCount(), 6);
    EXPECT_TRUE(list->getLayout()->isVisible());
}

TEST_F(CardListTest, SavedStateBringsBackTabHeroAndPanel) {
    ownSome();
    QMCardListScene* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSceneState(), (SceneState{"CardListScene", {1, 0, 0}}));

    QMCardListScene* again = QMCardListScene::createScene();
    again->setSceneState({3});
    EXPECT_EQ(again->getCurrentTab(), 3);
    EXPECT_EQ(again->getInfoMenu(), nullptr);

    QMCardListScene* third = openList();
    third->setSceneState({1, 10004, 2});
    ASSERT_NE(third->getInfoMenu(), nullptr);
    EXPECT_EQ(third->getInfoMenu()->getHeroId(), 10004);
    EXPECT_EQ(third->getInfoMenu()->getPanel(), 2);
    EXPECT_EQ(third->getSceneState(), (SceneState{"CardListScene", {1, 10004, 2}}));
}

} // namespace
