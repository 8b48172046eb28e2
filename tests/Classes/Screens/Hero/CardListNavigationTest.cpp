/*
 * Checks the round trip over the navigator's return stack. The list scene is left with its tab,
 * hero and panel saved as plain integers, and going back builds another scene object from them.
 * The state is read twice, first as the entry on the stack and then through the getters of the
 * rebuilt scene.
 */
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "Classes/Screens/ScreensFixture.h"

namespace {

class CardListNavigationTest : public screenstest::ScreensFixture {};

TEST_F(CardListNavigationTest, TheNavigatorBuildsTheListAndReturnsToItsTabHeroAndPanel) {
    addHero(10001, 10, 1);
    addHero(10004, 5, 3);
    QMScreenCatalog::install();
    QMUIManager* ui = QMUIManager::getInstance();
    ui->EnterHouse();
    director->stepFrames(1);
    auto* list = dynamic_cast<QMCardListScene*>(director->getRunningScene());
    ASSERT_NE(list, nullptr);

    list->setTargetHeroType(1);
    list->openInfoMenu(10004);
    list->getInfoMenu()->SwitchPanel(2);
    // A scene pushed from the list (here one nobody registered) saves its state on the return stack.
    ui->pushScene(list, "QuestListScene", {});
    ASSERT_TRUE(ui->hasStack());
    // The integers are tab, hero id and panel, as set above: tab 1, hero 10004, panel 2.
    EXPECT_EQ(ui->getStack().back(), (SceneState{"CardListScene", {1, 10004, 2}}));

    ui->EnterMainMenu();
    director->stepFrames(1);
    auto* back = dynamic_cast<QMCardListScene*>(director->getRunningScene());
    ASSERT_NE(back, nullptr);
    // A different object shows that the values below came through the saved state.
    EXPECT_NE(back, list);
    EXPECT_EQ(back->getCurrentTab(), 1);
    ASSERT_NE(back->getInfoMenu(), nullptr);
    EXPECT_TRUE(back->getInfoMenu()->isOpen());
    EXPECT_EQ(back->getInfoMenu()->getHeroId(), 10004);
    EXPECT_EQ(back->getInfoMenu()->getPanel(), 2);
}

} // namespace
