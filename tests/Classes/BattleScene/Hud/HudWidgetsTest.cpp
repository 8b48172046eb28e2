/*
 * Checks three battle widgets through the channels that feed them in a fight. The boss bar adds up
 * the health of several bosses and counts hits down from observer events, the hero slot maps a
 * state number to an animation, a lock text and an enabled flag, and the energy bar polls the
 * shared game state each frame. The energy bar also moves between follow, full and drain states,
 * where leaving full takes the skill event and not just a lower energy value.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"
#include "Classes/BattleScene/Hud/QMGameEnergyBar2.h"
#include "Classes/BattleScene/Hud/QMPrepareHeroSlot.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include <gtest/gtest.h>

namespace {

class HudWidgetsTest : public battletest::BattleUiFixture {};

TEST_F(HudWidgetsTest, BossesShareOneBarThatHitsCountDown) {
    // The enemy table is loaded before the bar is created, because the name expected below belongs
    // to enemy id 20011 and is never passed in.
    QMDataManager::getInstance()->m_EnemyInfo->load();
    QMGameBossHpBar* bar = QMGameBossHpBar::create(20011);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    EXPECT_EQ(bar->getNameText()->getString(), "巨石魔像");
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100.0f);

    bar->addMaxHp(1000);
    bar->addMaxHp(500);
    bar->setLv(12);
    EXPECT_FLOAT_EQ(bar->getMaxHp(), 1500.0f);
    EXPECT_EQ(bar->getLevelText()->getString(), "12");
    // The event carries a pointer to the damage as an int. One hit of 300 leaves 1500 - 300 =
    // 1200, which is 80 % of the shared maximum.
    int hit = 300;
    ObserverCenter::getInstance()->notify(EVENT_BOSS_BE_HURT, &hit);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 80.0f);
    EXPECT_EQ(bar->getHpText()->getString(), "1200");

    // Past zero the value goes negative; the bar stops at 0 %.
    hit = 1500;
    ObserverCenter::getInstance()->notify(EVENT_BOSS_BE_HURT, &hit);
    EXPECT_FLOAT_EQ(bar->getCurHp(), -300.0f);
    EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 0.0f);

    // Off the scene it hears nothing.
    bar->retain();
    // The extra reference taken above keeps the bar alive after its parent drops it, so its health
    // can still be read. The hit is still 1500: a bar that went on listening would fall from -300
    // to -1800.
    bar->removeFromParent();
    ObserverCenter::getInstance()->notify(EVENT_BOSS_BE_HURT, &hit);
    EXPECT_FLOAT_EQ(bar->getCurHp(), -300.0f);
    bar->release();
}

TEST_F(HudWidgetsTest, SlotStatesAndAreas) {
    QMPrepareHeroSlot* slot = QMPrepareHeroSlot::create();
    scene->addChild(slot);
    slot->setPosition(engine::Vec2(200, 300));
    struct Case {
        int state;
        const char* animation;
        bool lockShown, enabled;
    };
    // Only the locked state disables the slot and shows the lock text, and only the empty state
    // loops its animation.
    const Case cases[] = {
        {SLOT_NORMAL, "normal", false, true},
        {SLOT_LOCKED, "lock", true, false},
        {SLOT_EMPTY, "empty", false, true},
        {SLOT_HIGHLIGHTED, "light", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        slot->setState(c.state);
        EXPECT_EQ(slot->isEnable(), c.enabled);
        EXPECT_EQ(slot->getLockText()->isVisible(), c.lockShown);
        ASSERT_NE(slot->getGridAnimation()->getCurrent(0), nullptr);
        EXPECT_EQ(slot->getGridAnimation()->getCurrent(0)->getAnimation()->name, c.animation);
        EXPECT_EQ(slot->getGridAnimation()->getCurrent(0)->getLoop(), c.state == SLOT_EMPTY);
    }

    // The cell is 126 x 109 around (200, 300): its top edge at 354.5.
    EXPECT_TRUE(slot->putAreaContainPoint(engine::Vec2(200, 350)));
    // This point is 30 above the top edge: outside the area for putting a hero, yet still inside
    // the one for touches. The next checks bound that extension: 391 is 36.5 above the edge and no
    // longer counts, and x = 270 is 70 from the centre, past the half width of 63.
    EXPECT_FALSE(slot->putAreaContainPoint(engine::Vec2(200, 384.5f)));
    EXPECT_TRUE(slot->touchAreaContainPoint(engine::Vec2(200, 384.5f)));
    EXPECT_FALSE(slot->touchAreaContainPoint(engine::Vec2(200, 391)));
    EXPECT_FALSE(slot->touchAreaContainPoint(engine::Vec2(270, 300)));

    // Unlocking waits 0.6 s, plays "unlock", then the place is empty.
    slot->setState(SLOT_LOCKED);
    slot->playUnlockAni();
    // The checks fall at 0.5, 0.7 and 1.3 s: before the 0.6 s wait ends, during the unlock
    // animation, and after it. The state stays locked through the wait.
    stepSeconds(0.5f);
    EXPECT_EQ(slot->getState(), SLOT_LOCKED);
    stepSeconds(0.2f);
    EXPECT_FALSE(slot->getLockText()->isVisible());
    EXPECT_EQ(slot->getGridAnimation()->getCurrent(0)->getAnimation()->name, "unlock");
    stepSeconds(0.6f);
    EXPECT_EQ(slot->getState(), SLOT_EMPTY);
}

class EnergyBarTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        bar = QMGameEnergyBar2::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        bar->setMaxEnergy(10);
    }
    // The bar is not told about a change; it reads the shared value when a frame runs, so each new
    // value needs one step before anything is checked.
    void energy(float value) {
        QMGameState::getInstance()->energy = value;
        director->stepFrames(1);
    }
    std::vector<float> percents() const {
        std::vector<float> out;
        for (auto* unit : bar->getUnits()) out.push_back(unit->getPercent());
        return out;
    }
    QMGameEnergyBar2* bar = nullptr;
};

TEST_F(EnergyBarTest, UnitsFollowTheEnergyAndAPartUnitShowsItsFraction) {
    bar->setMaxEnergy(6);
    ASSERT_EQ(bar->getUnits().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(bar->getUnits()[i]->getPositionX(), 25.0f * i);
    EXPECT_EQ(bar->getMaxLabel()->getString(), "6");
    bar->setMaxEnergy(10);

    energy(3.5f);
    // Each unit stands for one point of energy, so 3.5 fills three units and half of the fourth.
    // The part unit is also dimmed to opacity 150, and the label drops the fraction.
    EXPECT_EQ(percents(), (std::vector<float>{100, 100, 100, 50, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bar->getUnits()[3]->getOpacity(), 150);
    EXPECT_EQ(bar->getUnits()[2]->getOpacity(), 255);
    EXPECT_TRUE(bar->getUnits()[2]->getMaxAni()->isVisible()); // a unit that just filled flashes
    EXPECT_EQ(bar->getEnergyLabel()->getString(), "3");

    energy(1.25f); // spent without a skill event: followed at once
    EXPECT_EQ(percents(), (std::vector<float>{100, 25, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bar->getCurState(), ENERGY_FOLLOW);
}

TEST_F(EnergyBarTest, FullFlashesOnceAndOnlyADrainLeavesIt) {
    energy(10.0f);
    EXPECT_EQ(bar->getCurState(), ENERGY_FULL);
    size_t flashes = 0;
    for (engine::Node* child : bar->getUnitRow()->getChildren()) {
        // The units and the flash share one row, so the flash is picked out by its type.
        if (dynamic_cast<engine::SkeletonAnimation*>(child)) ++flashes;
    }
    EXPECT_EQ(flashes, 1u);
    // The expected middle is an integer division: 9 * 25 = 225, and 225 / 2 gives 112, not 112.5.
    EXPECT_FLOAT_EQ(bar->getUnitRow()->getChildren().back()->getPositionX(), 112.0f); // (9 * 25) / 2
    energy(10.0f);
    EXPECT_EQ(bar->getCurState(), ENERGY_FULL);

    // Spending without the event leaves the bar full; the skill's event drains it.
    energy(7.0f);
    EXPECT_EQ(bar->getCurState(), ENERGY_FULL);
    ObserverCenter::getInstance()->notify(EVENT_ACTIVE_MAIN_SKILL);
    EXPECT_EQ(bar->getCurState(), ENERGY_DRAIN);
    int frames = 0;
    // The frame limit makes a drain that never ends fail the checks below instead of hanging the
    // test run.
    while (bar->getCurState() == ENERGY_DRAIN && frames < 100) {
        director->stepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 15, 1); // 0.2 a frame from 10 to 7
    EXPECT_EQ(bar->getCurState(), ENERGY_FOLLOW);
    // The units are read only after one more frame, which the bar spends in the follow state at
    // the real energy of 7.
    director->stepFrames(1);
    EXPECT_EQ(percents(), (std::vector<float>{100, 100, 100, 100, 100, 100, 100, 0, 0, 0}));
}

} // namespace
