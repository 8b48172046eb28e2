/*
 * Exercises the battle HUD as the receiver of observer events and as the owner of two menus.
 * Events for floating numbers and coin drops must put short-lived nodes into the matching layer, a
 * spawned wave must announce its number, and the preparation and battle menus must replace each
 * other. The number cases also run on the PvP HUD, whose plain digits have another scale. The last
 * test binds a skill button to a real hero's main skill and follows it through energy,
 * interruption and cooldown.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "message.pb.h"

#include <gtest/gtest.h>

namespace {

namespace pb = VevovOveDede::HttpMessage;

class QMGameUILayerTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // Tables and player data are in place before the HUD is created, so its children can
        // already read them while they are built.
        QMDataManager::getInstance()->preLoad();
        givePlayer(5);
        hud = QMGameUILayer::create();
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud);
    }
    QMGameUILayer* hud = nullptr;
};

TEST_F(QMGameUILayerTest, FloatingNumbersByKindAndStyleOnBothHuds) {
    // A negative value cannot be mistaken for one of the real scales in the table. It is swapped
    // for the current HUD's plain scale when compared, 0.8 or 1.0, so one table serves both HUDs.
    constexpr float kPlain = -1.0f; // the HUD's own scale of plain digits
    struct Case {
        int kind, style;
        bool shown, digits;
        float scale;
    };
    // Kind 1 is shown in three styles, the last without a digit label; kind 2 only in style 0;
    // kind 3 not at all. Where nothing is shown, the digits and scale columns are not read.
    const Case cases[] = {
        {1, 0, true, true, kPlain}, {1, 1, true, true, 2.0f}, {1, 2, true, false, 1.0f},
        {2, 0, true, true, kPlain}, {2, 1, false, false, 0},  {3, 0, false, false, 0},
    };
    // Only one HUD listens at a time, as only one battle scene runs.
    hud->removeFromParent();
    struct Hud {
        engine::RefPtr<QMBattleUILayer> layer; // kept while the other HUD is on the scene
        float plain;
    };
    const Hud huds[] = {{QMGameUILayer::create(), 0.8f}, {QMPvpUILayer::create(), 1.0f}};
    for (const Hud& h : huds) {
        SCOPED_TRACE(h.plain);
        scene->addChild(h.layer.get());
        for (const Case& c : cases) {
            // Kind and style are packed into one number for the failure message: kind 1 with style
            // 2 reads 12.
            SCOPED_TRACE(c.kind * 10 + c.style);
            // The layer is emptied first, so the count after the event belongs to this request
            // alone.
            h.layer->getNumberLayer()->removeAllChildren();
            FloatingNumberPayload request{c.kind, c.style, 300, 400, 125};
            ObserverCenter::getInstance()->notify(EVENT_CREATE_NUMS, &request);
            ASSERT_EQ(h.layer->getNumberLayer()->getChildren().size(), c.shown ? 1u : 0u);
            if (!c.shown) continue;
            engine::Node* number = h.layer->getNumberLayer()->getChildren()[0];
            auto* label = dynamic_cast<engine::Label*>(number);
            EXPECT_EQ(label != nullptr, c.digits);
            if (label != nullptr) {
                EXPECT_EQ(label->getString(), "125");
            }
            EXPECT_FLOAT_EQ(number->getScale(), c.scale == kPlain ? h.plain : c.scale);
            stepSeconds(0.6f); // jump, fade, gone
            EXPECT_TRUE(h.layer->getNumberLayer()->getChildren().empty());
        }
        h.layer->removeFromParent();
    }
}

TEST_F(QMGameUILayerTest, OnlyCoinsDropAndAWaveBannerShowsTheWavesSpawned) {
    CoinDropPayload equipment{8, 61012, 0, 500, 300};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_DROPS, &equipment);
    EXPECT_TRUE(hud->getDropLayer()->getChildren().empty());
    CoinDropPayload coin{5, 1, 0, 500, 300};
    // Watching starts after the refused drop and before the coin, so the single sound expected at
    // the end belongs to the coin.
    watch(EVENT_PLAY_SOUND);
    ObserverCenter::getInstance()->notify(EVENT_CREATE_DROPS, &coin);
    EXPECT_EQ(hud->getDropLayer()->getChildren().size(), 1u);
    stepSeconds(2.0f);
    EXPECT_TRUE(hud->getDropLayer()->getChildren().empty());
    EXPECT_EQ(raised, std::vector<int>{EVENT_PLAY_SOUND});

    QMStageController* spawner = QMStageController::create();
    scene->addChild(spawner);
    // The spawner is both a child of the scene, so that it gets frames, and registered in the
    // shared state, before the stage starts.
    QMGameState::getInstance()->stageController = spawner;
    spawner->setWaves({11000110, 11000111, 11000112});
    spawner->startStage();
    director->stepFrames(1); // the first wave spawns and is announced
    auto* number = dynamic_cast<engine::Label*>(hud->getBannerLayer()->getChildByName("wave_number"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "1");
    stepSeconds(2.0f);
    // The banner has to remove its number by itself; a leftover would be found under the same name
    // when the next wave is announced.
    EXPECT_EQ(hud->getBannerLayer()->getChildByName("wave_number"), nullptr);
    spawner->stopStage();
}

TEST_F(QMGameUILayerTest, ClosingThePreparationOpensTheBattleMenu) {
    hud->showPrepareUI();
    stepSeconds(0.5f);
    EXPECT_TRUE(hud->getPrepareMenu()->isOpen());
    EXPECT_FALSE(hud->getBattleMenu()->isOpen());
    // One call has to do both halves of the switch, closing the preparation and opening the battle
    // menu. The half second lets the menus finish moving before their state is read.
    hud->showBattleUI();
    stepSeconds(0.5f);
    EXPECT_FALSE(hud->getPrepareMenu()->isOpen());
    EXPECT_TRUE(hud->getBattleMenu()->isOpen());
    EXPECT_FALSE(hud->getBannerLayer()->getChildren().empty()); // the start banner
    hud->showPrepareUI();
    stepSeconds(0.5f);
    EXPECT_FALSE(hud->getBattleMenu()->isOpen());
}

TEST_F(QMGameUILayerTest, ASkillButtonChargesOnlyOnTheFrameItBecomesUsableAndDarkensWhileItsHeroCannotAct) {
    pb::PBHero record;
    record.set_heroid(10001);
    record.set_level(5);
    record.set_star(1);
    (*record.mutable_skilllevels())[1] = 1;
    // The hero is created from the player's stored record, so the record has to be added before
    // the manager is asked for it.
    PlayerNetData::getInstance()->addHero(record);
    QMBaseHero* hero = QMHeroManager::getInstance()->createHero(PlayerNetData::getInstance()->getHeroValue(10001));
    ASSERT_NE(hero, nullptr);
    scene->addChild(hero);
    QMLuaMainSkill* skill = hero->getMainSkill();
    ASSERT_NE(skill, nullptr);
    QMGameSkillButton* button = QMGameSkillButton::create();
    scene->addChild(button);
    button->bindMainSkill(skill);
    // Cooldown is already over while energy is empty, so just one of the two conditions holds and
    // no charge effect may play.
    QMGameState::getInstance()->energy = 0.0f;
    skill->setCooldown(0.0f);
    director->stepFrames(3);
    EXPECT_FALSE(button->isEnergyReady());
    EXPECT_TRUE(button->isCooldownReady());
    EXPECT_EQ(button->getChargeCount(), 0);

    QMGameState::getInstance()->energy = 10.0f; // the second condition comes true
    director->stepFrames(1);
    EXPECT_TRUE(button->isReady());
    // The charge counts the change from not ready to ready. Ten more ready frames must leave it at
    // 1.
    EXPECT_EQ(button->getChargeCount(), 1);
    director->stepFrames(10);
    EXPECT_EQ(button->getChargeCount(), 1); // not every frame

    hero->addInterrupt(); // stunned
    director->stepFrames(1);
    EXPECT_FALSE(button->isEnabledButton());
    EXPECT_EQ(button->getColor(), engine::Color3B(50, 50, 50));
    EXPECT_FALSE(button->getHighlight()->isVisible());
    // The overlay stays at 0 because the skill is not cooling down: being unable to act shows
    // through the grey tint and the hidden highlight instead.
    EXPECT_FLOAT_EQ(button->getCooldownOverlay()->getPercentage(), 0.0f);
    hero->reduceInterrupt();
    director->stepFrames(1);
    EXPECT_TRUE(button->isEnabledButton());
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);

    const Skill_Info* row = skill->getRow();
    ASSERT_NE(row, nullptr);
    skill->setCooldown(row->cd / 2);
    director->stepFrames(1);
    // Half of the row's cooldown should cover half of the button. The tolerance of 1 leaves room
    // for the frame that has already passed since it was set.
    EXPECT_NEAR(button->getCooldownOverlay()->getPercentage(), 50.0f, 1.0f);
    EXPECT_FALSE(button->isCooldownReady());
}

} // namespace
