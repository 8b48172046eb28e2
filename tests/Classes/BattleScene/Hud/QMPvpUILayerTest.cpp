/*
 * Follows the PvP HUD from its preparation menu into the fight and checks the opening banner on
 * the way. The player's name and team power come from the player data, the opponent's from the
 * shared game state, and both are filled in before the HUD is created. The banner is up while the
 * battle menu opens and then has to clear itself.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "engine/scene/Label.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

class QMPvpUILayerTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        PlayerNetData* player = PlayerNetData::getInstance();
        givePlayer(5, "挑战者");
        pb::PBTeam team;
        team.set_teamtype(TEAM_PVP);
        team.set_teamidx(1);
        team.set_teamce(1234);
        // The map key matches the team index set in the record. The power of 1234 must come back
        // in the banner's own side.
        player->m_PvpTeams[1] = team;
        QMGameState* state = QMGameState::getInstance();
        state->opponent = std::make_unique<PvpOpponentData>();
        state->opponent->name = "守擂者";
        state->opponent->power = 4321;
        hud = QMPvpUILayer::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud);
    }
    // The texts of the labels under a side's information node.
    static std::vector<std::string> texts(engine::Node* info) {
        std::vector<std::string> out;
        // Only direct children are searched, and nodes that are not labels are skipped. The order
        // is kept, so the comparisons below also fix that the name comes before the power.
        for (engine::Node* child : info->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
        }
        return out;
    }
    QMPvpUILayer* hud = nullptr;
};

TEST_F(QMPvpUILayerTest, ClosingThePreparationOpensTheFightsMenuUnderTheFirstBanner) {
    hud->showPrepareMenu();
    stepSeconds(1.0f);
    ASSERT_TRUE(hud->getPrepareMenu()->isOpen());
    hud->showBattleMenu();
    stepSeconds(1.0f);
    EXPECT_FALSE(hud->getPrepareMenu()->isOpen());
    EXPECT_TRUE(hud->getBattleMenu()->isOpen());

    engine::Node* own = hud->getBannerLayer()->getChildByName("pvp_info_player");
    engine::Node* other = hud->getBannerLayer()->getChildByName("pvp_info_opponent");
    // Both pointers are asserted together because the following lines dereference them.
    ASSERT_TRUE(own && other);
    EXPECT_EQ(texts(own), (std::vector<std::string>{"挑战者", "战斗力:1234"}));
    EXPECT_EQ(texts(other), (std::vector<std::string>{"守擂者", "战斗力:4321"}));
    // Each rides on its own side of the banner.
    EXPECT_LT(own->getPositionX(), 640.0f);
    EXPECT_GT(other->getPositionX(), 640.0f);
    // With the second already spent, 2.5 s have passed since the battle menu was requested.
    stepSeconds(1.5f); // the banner's two seconds are over
    EXPECT_TRUE(hud->getBannerLayer()->getChildren().empty());
}

} // namespace
