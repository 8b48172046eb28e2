// The tower screen and its reset dialog.

#include "support/ScreenTestKit.h"

#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Screens/Tower/QMTowerLayerNode.h"
#include "Classes/Screens/Tower/QMTowerMenu.h"
#include "Classes/Screens/Tower/QMTowerResetDialog.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <fstream>

namespace screentest {
namespace {

class TowerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
        // The registration takes a scene factory and a callback for the tower. The callback
        // captures the fixture, so it must not stay registered after the test.
        QMUIManager::registerPvpScene({[] { return engine::Scene::create(); },
                                       {},
                                       [this](engine::Scene*, int floor, const std::map<int, pb::PBHeroValue*>& team) {
                                           towerFloor = floor;
                                           // Copies the hero ids instead of keeping the pointers,
                                           // so the check does not depend on how long the values
                                           // live.
                                           for (const auto& [slot, value] : team) towerTeam[slot] = value->heroid();
                                       }});
    }
    void TearDown() override {
        // Drops the callback that points to this fixture before the fixture goes away.
        QMUIManager::clearRegistrations();
        ScreenTest::TearDown();
    }
    static void setFloor(int floor) {
        // The current floor is the count of this record; one more than the number of floors means
        // the tower is cleared.
        pb::PBEventRecord r;
        r.set_type(EVENT_TOWER_LAYER);
        r.set_count(floor);
        player()->m_EventRecords[EVENT_TOWER_LAYER] = r;
    }
    static void setTowerPower(int count, int max, int refreshTime) {
        pb::PBPower p;
        p.set_type(POWER_TOWER);
        p.set_count(count);
        p.set_max(max);
        p.set_refreshtime(refreshTime);
        player()->m_Powers[POWER_TOWER] = p;
    }
    void lastResetAgo(int seconds) {
        pb::PBTimeRecord r;
        r.set_type(TIME_TOWER_RESET);
        // Dates the reset back from the device clock, so lastResetAgo(100) leaves the cooldown
        // interval minus 100 seconds.
        r.set_timestamp(static_cast<int>(deviceNow) - seconds);
        player()->m_TimeRecords[TIME_TOWER_RESET] = r;
    }
    QMTowerMenu* enter() {
        auto* menu = static_cast<QMTowerMenu*>(QMTowerMenu::createScene());
        if (!menu) return nullptr;
        engine::Director::getInstance()->replaceScene(menu);
        frames(2);
        return menu;
    }
    static int floors() { return static_cast<int>(QMDataManager::getInstance()->m_TowerLayerInfo->size()); }
    // Returns the first box among the direct children, or null if there is none.
    static QMCommonDialog* boxOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* d = dynamic_cast<QMCommonDialog*>(child)) return d;
        }
        return nullptr;
    }
    // Stays 0, and the team empty, until the battle callback runs.
    int towerFloor = 0;
    std::map<int, int> towerTeam;
};

TEST_F(TowerTest, TheListRestsAtTheBottomTheTopOrCentresTheFloor) {
    struct Case {
        int floor;
        float y;
    };
    // A view 647 high over 30 rows of 266, 7980 in all.
    const float view = 647, content = 30 * 266;
    // Floor 1 lies at the bottom with offset 0, and floor 30 rests at the top with 647 - 7980 =
    // -7333. Floor 5 has its middle at 4.5 x 266 = 1197, so -873.5 brings it to the view's middle
    // at 323.5.
    for (const Case& c : std::vector<Case>{{1, 0}, {30, view - content}, {5, view * 0.5f - 4.5f * 266}}) {
        EXPECT_FLOAT_EQ(QMTowerMenu::offsetFor(c.floor, 30, view, content), c.y) << c.floor;
    }
    setFloor(5);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getShownFloor(), 5);
    EXPECT_EQ(menu->getFloorText()->getString(), "第5层");
    // The same rule on the table on screen, with its own floor count and content height, so the
    // scene must really apply it.
    EXPECT_FLOAT_EQ(menu->getTable()->getContentOffset().y,
                    QMTowerMenu::offsetFor(5, floors(), 647, menu->getTable()->getContainerSize().height));
}

TEST_F(TowerTest, TheFloorsDefendersFillTheHoldersAndTheRestAreEmpty) {
    setFloor(1);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    const auto& defenders = QMDataManager::getInstance()->m_TowerLayerInfo->getInfo(1)->battleArray;
    // The test needs fewer guards than holders, or there would be no empty holder to check.
    ASSERT_LT(defenders.size(), 6u);
    menu->getHeroHolder(6)->addChild(engine::Node::create()); // left over from an earlier floor
    menu->refreshInfo();
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const bool defended = static_cast<size_t>(i) <= defenders.size();
        // The screen has been filled twice by now, on entry and by refreshInfo, so a single child
        // also proves that the old card was removed.
        EXPECT_EQ(menu->getHeroHolder(i)->getChildren().size(), defended ? 1u : 0u);
        if (defended) {
            auto* card = dynamic_cast<QMHeroCardNode*>(menu->getHeroHolder(i)->getChildren().front());
            ASSERT_NE(card, nullptr);
            EXPECT_GT(card->getHeroId(), 0);
        }
    }
    // Floor 1's three guards stand at level 7 with one star (no star bonus);
    // each adds hp + 1350, attack + 125, armours + 16 and + 13, crit + 0.052,
    // dodge + 0.03 and crit damage + 1.5 of its tower row to its hero's values:
    //   hp = hp x 1.9 + 1350; attack = attack + 6 x (rarity x 2.5 + 2.5) + 125;
    //   armours = armour + 12 + 16 and + 13; power = hp / 10 + attack x 3
    //   + (armours) x 1.5 + (dodge + crit) x 150 + crit damage x 15, cut to an integer.
    //   墨影 (920 hp, 108 atk, rarity 4, 13/15, dodge .06, crit .08): 309.8 + 924 + 121.5 + 33.3 + 45 = 1433
    //   金铃 (960, 114, rarity 5, 14/16, dodge 0, crit .09): 317.4 + 987 + 124.5 + 25.8 + 45 = 1499
    //   碧波 (1000, 120, rarity 1, 15/12, dodge .02, crit .05): 325 + 825 + 120 + 22.8 + 45 = 1337
    EXPECT_EQ(menu->getPowerText()->getString(), "4269");
}

TEST_F(TowerTest, RecoveryAndResetCooldownsCountDown) {
    setFloor(2);
    // The config gives minutes; the clock and the records count seconds.
    const int period = QMDataManager::getInstance()->m_GameConfig->getInt32("Restore_Tower_Power") * 60;
    const int now = static_cast<int>(deviceNow);
    // For a period of 600 and a clock at 1000250, this gives 1000200. Less than a period has
    // passed, so no point has come due and the power stays at 3.
    setTowerPower(3, 5, now - now % period); // recovering: the next point at the period's end
    lastResetAgo(100);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->getRecoverText()->isVisible());
    // One icon for each point of power.
    EXPECT_EQ(menu->getPowerHolder()->getChildren().size(), 3u);
    EXPECT_FALSE(menu->getResetButton()->isEnabled());
    EXPECT_TRUE(menu->getResetTimeNode()->isVisible());
    const int interval = QMDataManager::getInstance()->m_GameConfig->getInt32("Tower_Reset_Interval");
    EXPECT_EQ(menu->getResetTimeText()->getString(), VornTools::timestampToString(interval - 100, 1));
    // The clock is moved by hand, and the frames give the screen time to rewrite its countdown,
    // now at 101 seconds since the reset.
    deviceNow += 1;
    frames(6);
    EXPECT_EQ(menu->getResetTimeText()->getString(), VornTools::timestampToString(interval - 101, 1));

    setTowerPower(5, 5, now);
    // One second past the cooldown, so the button must work again.
    lastResetAgo(interval + 1);
    menu->refreshInfo();
    EXPECT_FALSE(menu->getRecoverText()->isVisible()) << "full power: no countdown";
    // The periodic rewrite runs once more and must not bring the hidden text back.
    frames(6);
    EXPECT_FALSE(menu->getRecoverText()->isVisible()) << "rewritten, still hidden";
    EXPECT_TRUE(menu->getResetButton()->isEnabled());
    EXPECT_FALSE(menu->getResetTimeNode()->isVisible());
}

TEST_F(TowerTest, AMissingRecoveryPeriodHidesTheCountdown) {
    const std::string file = ::testing::TempDir() + "/config.json";
    // The unnamed stream closes at the end of this statement, so the file is complete when it is
    // read below.
    std::ofstream(file)
        << R"([{"key": "Restore_Tower_Power", "value": "0"}, {"key": "Tower_Reset_Interval", "value": "10"}])";
    QMDataManager::getInstance()->m_GameConfig = std::make_unique<QMGameConfig>();
    // Reads the JSON written above, in spite of the CSV in its name.
    ASSERT_TRUE(QMDataManager::getInstance()->m_GameConfig->ReadInfoFromCSVFile(file));
    // With a period of 0 there is no next point to count towards, and -1 says so.
    EXPECT_EQ(QMTowerMenu::secondsToRecovery(100, 200), -1);
    setFloor(1);
    // Below the maximum, so full power cannot be the reason why the countdown is hidden.
    setTowerPower(1, 5, 100);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    frames(6);
    EXPECT_FALSE(menu->getRecoverText()->isVisible());
}

TEST_F(TowerTest, TheResetDialogOffersFloorOneAndEachTenBelowTheCurrentFloor) {
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("Tower_Reset_Cost");
    setFloor(35);
    auto* dialog = openOnScene(QMTowerResetDialog::create());
    ASSERT_NE(dialog, nullptr);
    const engine::RefPtr<QMTowerResetDialog> kept(dialog); // read after it removed itself
    // Level 0 stands for floor 1 and level n for floor 10 x n, so below floor 35 the levels reach
    // 3, which is floor 30.
    EXPECT_EQ(QMTowerResetDialog::maxLevel(), 3);
    EXPECT_FALSE(dialog->getMinusButton()->isEnabled());
    EXPECT_EQ(dialog->getFloorText()->getString(), "1");
    // One step more than there are levels. The handler is called directly, past the disabled
    // button, so it must stop at the top by itself.
    for (int level = 1; level <= 4; ++level) dialog->onClickBtnAdd(nullptr);
    EXPECT_EQ(dialog->getLevel(), 3);
    EXPECT_EQ(dialog->getFloorText()->getString(), "30");
    // The cost grows with the level: three times the configured price for floor 30.
    EXPECT_EQ(dialog->getCostText()->getString(), std::to_string(3 * cost));
    EXPECT_FALSE(dialog->getAddButton()->isEnabled());
    dialog->onClickBtnOk(nullptr);
    ASSERT_TRUE(lastBody<pb::ReqResetTowerData>());
    // Mode 2 goes with a floor chosen in the dialog; a cleared tower asks with mode 1.
    EXPECT_EQ(lastBody<pb::ReqResetTowerData>()->mode(), 2);
    EXPECT_EQ(lastBody<pb::ReqResetTowerData>()->layer(), 30);
    pb::OnReqResetTowerData reply;
    reply.set_curlayer(30);
    backend.replyLast(replyOf({response(69, 0, &reply)}));
    frames(30);
    EXPECT_EQ(dialog->getParent(), nullptr) << "closed on the reply";

    // Floor 10 is not below itself, so floor 1 is the one choice and adding changes nothing.
    setFloor(10);
    auto* low = openOnScene(QMTowerResetDialog::create());
    ASSERT_NE(low, nullptr);
    EXPECT_FALSE(low->getAddButton()->isEnabled());
    low->onClickBtnAdd(nullptr);
    EXPECT_EQ(low->getLevel(), 0);
}

TEST_F(TowerTest, AClearedTowerAsksToResetAtEveryRefreshUntilAnswered) {
    // One past the last floor marks a cleared tower. No such floor exists in the table, so the
    // screen shows the last one.
    setFloor(floors() + 1);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getShownFloor(), floors());
    QMCommonDialog* box = boxOn(menu);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(tap(box->getOkButton()));
    frames(30);
    ASSERT_TRUE(lastBody<pb::ReqResetTowerData>());
    EXPECT_EQ(lastBody<pb::ReqResetTowerData>()->mode(), 1);
    EXPECT_EQ(lastBody<pb::ReqResetTowerData>()->layer(), 1);
    pb::OnReqResetTowerData reply;
    // The new floor comes from this reply; the test does not call setFloor again.
    reply.set_curlayer(1);
    backend.replyLast(replyOf({response(69, 0, &reply)}));
    frames(90); // the reset animation's event rebuilds the screen
    EXPECT_EQ(menu->getShownFloor(), 1);
}

TEST_F(TowerTest, TheStartReplyOpensTheBattleWithTheFloorsHeroes) {
    setFloor(3);
    QMTowerMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    // The press only sends the request. The battle opens on the reply, with the floor and the
    // heroes named there.
    menu->onClickBtnBattle(nullptr);
    EXPECT_EQ(lastBody<pb::ReqStartTowerData>()->layer(), 3);
    pb::OnReqStartTowerData reply;
    reply.set_layer(3);
    (*reply.mutable_battlearray())[1].set_heroid(10003);
    (*reply.mutable_battlearray())[2].set_heroid(0); // an empty place
    (*reply.mutable_battlearray())[4].set_heroid(10005);
    backend.replyLast(replyOf({response(67, 0, &reply)}));
    EXPECT_EQ(towerFloor, 3);
    // The place with hero 0 is left out, and the others keep their numbers: 4 does not move up to
    // 2.
    EXPECT_EQ(towerTeam, (std::map<int, int>{{1, 10003}, {4, 10005}}));
}

TEST_F(TowerTest, OnlyTheCurrentFloorsDoorIsOpen) {
    setFloor(2);
    // The nodes stand in no scene. setLayer compares its floor with the player's, so the floor is
    // set first.
    QMTowerLayerNode* current = QMTowerLayerNode::create();
    QMTowerLayerNode* other = QMTowerLayerNode::create();
    ASSERT_NE(current, nullptr);
    current->setLayer(2);
    other->setLayer(3);
    EXPECT_TRUE(current->getOpenDoor()->isVisible());
    EXPECT_FALSE(current->getClosedDoor()->isVisible());
    EXPECT_FALSE(other->getOpenDoor()->isVisible());
    EXPECT_TRUE(other->getClosedDoor()->isVisible());
}

} // namespace
} // namespace screentest
