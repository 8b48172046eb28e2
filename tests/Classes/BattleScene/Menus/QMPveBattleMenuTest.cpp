/*
 * Plays the PvE battle menu with real heroes, simulated fingers and observer events. A touch that
 * begins on a ready skill button selects it, moving sets the aim point and lifting casts, which
 * the fixture counts through the main skill event. The remaining tests cover touches that must end
 * without a cast, the shared boss bar, the wave panel, pause and auto controls, and what a second
 * opening rebuilds. The heroes, the energy and the auto battle setting live in shared objects, so
 * the order of setup and the resets between cases matter.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"
#include "Classes/BattleScene/Hud/QMGameEnergyBar2.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace pb = VevovOveDede::HttpMessage;

class QMPveBattleMenuTest : public battletest::BattleUiFixture {
protected:
    // The order matters: tables and player first, then the heroes and their place in the shared
    // state, and only then the menu, whose buttons are bound to those heroes on opening. The two
    // frames let the buttons read their skills before a test touches them.
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        PlayerNetData* player = PlayerNetData::getInstance();
        givePlayer(5);
        for (int id : {10001, 10002}) {
            pb::PBHero record;
            record.set_heroid(id);
            record.set_level(5);
            record.set_star(1);
            (*record.mutable_skilllevels())[1] = 1;
            player->addHero(record);
            QMBaseHero* hero = QMHeroManager::getInstance()->createHero(player->getHeroValue(id));
            ASSERT_NE(hero, nullptr);
            // The number of heroes already stored sets the height, so the first stands at y = 510
            // and the second at 510 - 150 = 360.
            hero->setPosition(engine::Vec2(75, 510 - 150.0f * static_cast<float>(heroes.size())));
            scene->addChild(hero);
            heroes.push_back(hero);
            QMGameState::getInstance()->heroes.push_back(hero);
        }
        QMGameState::getInstance()->energy = 10.0f;
        // The fight's opening cooldown is over.
        for (QMBaseHero* hero : heroes) hero->getMainSkill()->setCooldown(0.0f);
        menu = QMPveBattleMenu::create();
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
        menu->open();
        director->stepFrames(2);
        // The observer is added once the menu is open, so only casts made by the test itself are
        // counted.
        ObserverCenter::getInstance()->addObserver(this, &QMPveBattleMenuTest::onCast, EVENT_ACTIVE_MAIN_SKILL);
    }
    void onCast(int, void*) { ++casts; }

    // The middle of the button's own rectangle is used, so the touches still land if the layout of
    // the buttons changes.
    engine::Vec2 buttonAt(int i) const {
        const engine::Rect r = menu->getSkillButtons()[i]->getRect();
        return engine::Vec2(r.getMidX(), r.getMidY());
    }

    std::vector<QMBaseHero*> heroes;
    QMPveBattleMenu* menu = nullptr;
    int casts = 0;
};

TEST_F(QMPveBattleMenuTest, TouchesPickAimAndCastOnlyReadySkills) {
    ASSERT_EQ(menu->getSkillButtons().size(), 6u);
    ASSERT_TRUE(menu->getSkillButtons()[0]->isReady());
    struct Case {
        const char* name;
        std::function<void()> before;
        bool fromButton;
        int expectedCasts;
    };
    // After the reset at the top of the loop the skill is castable, and each later row spoils one
    // thing: cooldown, energy, the hero, the finger's place or the auto setting. A wrong count
    // therefore points at a single condition.
    const Case cases[] = {
        {"a ready skill", [] {}, true, 1},
        {"on cooldown", [this] { heroes[0]->getMainSkill()->setCooldown(5.0f); }, true, 0},
        {"energy short", [] { QMGameState::getInstance()->energy = 0.0f; }, true, 0},
        {"the hero cannot act", [this] { heroes[0]->addInterrupt(); }, true, 0},
        {"no button under the finger", [] {}, false, 0},
        {"auto battle on", [] { QMUserSetting::getInstance()->setAutoBattle(true); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        casts = 0;
        heroes[0]->getMainSkill()->setCooldown(0.0f);
        QMGameState::getInstance()->energy = 10.0f;
        c.before();
        director->stepFrames(1); // the buttons read the skill each frame
        const engine::Vec2 at = c.fromButton ? buttonAt(0) : engine::Vec2(640, 400);
        touch->began(0, at);
        touch->ended(0, at);
        director->stepFrames(1);
        EXPECT_EQ(casts, c.expectedCasts);
        // Cast or not, lifting the finger must leave nothing selected, or the next touch would
        // start from an old choice.
        EXPECT_EQ(menu->getSelected(), -1);
        EXPECT_FALSE(menu->isTouching());
        while (heroes[0]->getInterrupt() > 0) heroes[0]->reduceInterrupt();
        // Interrupts and the auto setting are not reset at the top of the loop, so they are undone
        // here before the next row runs.
        QMUserSetting::getInstance()->setAutoBattle(false);
    }
}

TEST_F(QMPveBattleMenuTest, AimStopsAtTheEnemyAreaAndASecondFingerIsRefused) {
    touch->began(0, buttonAt(0));
    ASSERT_EQ(menu->getSelected(), 0);
    // The handler is called directly with null arguments, so the refusal has to come before it
    // looks at the touch.
    EXPECT_FALSE(menu->onTouchBegan(nullptr, nullptr)); // one touch at a time
    touch->moved(0, engine::Vec2(100, 400));
    const float width = heroes[0]->getMainSkill()->getSelectionSize().width;
    // The finger at x = 100 lies left of the enemy area. The aim stops half a selection width
    // inside its left edge, so the whole selection stays within, while y follows the finger
    // unchanged.
    EXPECT_FLOAT_EQ(menu->getAimPoint().x, Constant::ENEMY_AREA_LEFT + width * 0.5f);
    EXPECT_FLOAT_EQ(menu->getAimPoint().y, 400.0f);
    touch->moved(0, engine::Vec2(900, 300));
    EXPECT_EQ(menu->getAimPoint(), engine::Vec2(900, 300));
    touch->ended(0, engine::Vec2(900, 300));
    EXPECT_EQ(casts, 1);
    // The skill must receive the last aim point, not the place where the touch began.
    EXPECT_EQ(heroes[0]->getMainSkill()->getTargetPos(), engine::Vec2(900, 300));
}

TEST_F(QMPveBattleMenuTest, ACancelledTouchOrADeadHeroCastsNothingAndTheNextTouchWorks) {
    touch->began(0, buttonAt(0));
    // The aim is moved into the field before the cancel, so the circle and the arrow are in use
    // and their disappearance means something.
    touch->moved(0, engine::Vec2(800, 300));
    touch->cancelled(0, engine::Vec2(800, 300));
    EXPECT_EQ(casts, 0);
    EXPECT_EQ(menu->getSelected(), -1);
    EXPECT_FALSE(menu->getAimCircle()->isVisible());
    EXPECT_FALSE(menu->getAimArrow()->isVisible());

    const float energy = QMGameState::getInstance()->energy;
    touch->began(0, buttonAt(0));
    // The hero dies between touch and release, so readiness when the touch began is not enough;
    // lifting must check again. Equal energy below shows that the refused cast cost nothing.
    heroes[0]->setDead(true);
    touch->ended(0, buttonAt(0));
    EXPECT_EQ(casts, 0);
    EXPECT_FLOAT_EQ(QMGameState::getInstance()->energy, energy);
    heroes[0]->setDead(false);
    director->stepFrames(1);

    // The other hero's button is used now. A selection or touch flag left over from the refused
    // cast would block this one.
    touch->began(0, buttonAt(1));
    touch->ended(0, buttonAt(1));
    EXPECT_EQ(casts, 1);
}

TEST_F(QMPveBattleMenuTest, BossesShareOneBarAndWavesAndControlsShow) {
    BossPayload first{20011, 1000, 7};
    BossPayload second{20011, 500, 7};
    ObserverCenter::getInstance()->notify(EVENT_ENEMY_SET_AS_BOSS, &first);
    // Both payloads carry the same enemy and level but different health, so the maximum of 1000 +
    // 500 = 1500 proves that the second boss was added to the existing bar.
    ObserverCenter::getInstance()->notify(EVENT_ENEMY_SET_AS_BOSS, &second);
    ASSERT_NE(menu->getBossBar(), nullptr);
    EXPECT_FLOAT_EQ(menu->getBossBar()->getMaxHp(), 1500.0f);

    // The event carries a pointer to this flag; with true, a boss wave, the wave panel is hidden.
    bool boss = true;
    ObserverCenter::getInstance()->notify(EVENT_NEW_WAVE_START, &boss);
    EXPECT_FALSE(menu->getWavePanel()->isVisible());

    // The first stages of the first chapter, not yet passed, hide pause and auto.
    QMGameState::getInstance()->chapterId = 110001;
    QMGameState::getInstance()->stageId = 2;
    pb::PBStageRecord record;
    record.set_storytype(STORY_NORMAL);
    record.set_chapterid(110001);
    record.set_stageid(2);
    record.set_stagestate(3);
    PlayerNetData::getInstance()->addStageRecord(record);
    // The stage and its record are set after the menu opened, so the controls have to be worked
    // out again by this call.
    menu->refreshUI();
    EXPECT_FALSE(menu->getPauseButton()->isVisible());
    EXPECT_FALSE(menu->getAutoButton()->isVisible());

    watch(EVENT_OPEN_SETTING_DIALOG);
    // The handlers are called directly because both buttons are hidden at this point and could not
    // be tapped.
    menu->onPauseBtnClick();
    EXPECT_EQ(raised, std::vector<int>{EVENT_OPEN_SETTING_DIALOG});
    menu->onAutoBtnClick();
    EXPECT_TRUE(QMUserSetting::getInstance()->autoBattle);
    EXPECT_TRUE(menu->getAutoOn()->isVisible());
    EXPECT_FALSE(menu->getAutoOff()->isVisible());
}

// The first opening shows the buttons built with the menu; every later one
// builds its own. Either way each hero has one bound button and the bar ten
// empty units.
TEST_F(QMPveBattleMenuTest, EveryOpeningShowsOneButtonPerHeroAndAFullRowOfUnits) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // The list is fetched anew in each round, since closing empties it and opening fills it
        // again.
        const auto& buttons = menu->getSkillButtons();
        ASSERT_EQ(buttons.size(), static_cast<size_t>(QMPveBattleMenu::kButtons));
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(buttons[i]->isRunning());
            // With two heroes and six buttons, buttons 0 and 1 carry the heroes' skills in order
            // and buttons 2 to 5 stay unbound, so they can never be ready.
            EXPECT_EQ(buttons[i]->getSkill(), i < heroes.size() ? heroes[i]->getMainSkill() : nullptr);
            // Cooldown over and energy enough: a hero's button can be picked.
            EXPECT_EQ(buttons[i]->isReady(), i < heroes.size());
        }
        EXPECT_EQ(menu->getEnergyBar()->getUnits().size(), static_cast<size_t>(QMPveBattleMenu::kEnergyUnits));
        menu->close();
        director->stepFrames(2);
        // An empty list after closing shows that the next round checks newly supplied buttons and
        // not the ones from before.
        EXPECT_TRUE(menu->getSkillButtons().empty());
        menu->open();
        director->stepFrames(2);
    }
}

} // namespace
