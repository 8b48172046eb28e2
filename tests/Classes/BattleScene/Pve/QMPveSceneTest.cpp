#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include "Classes/Foundation/UI/QMGuideState.h"
#include "message.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class QMPveSceneTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        battle = QMPveScene::createScene();
        ASSERT_NE(battle, nullptr);
        director->replaceScene(battle);
        director->stepFrames(1);
        battle->SetStage(STORY_NORMAL, 110001, 1);
    }

    QMBaseEnemy* spawn(int enemyId, float x, float y) {
        CreateEnemyPayload request{enemyId, false, x, y, nullptr};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_ENEMY, &request);
        return request.result;
    }
    QMUnit* hero() {
        auto* unit = new QMUnit();
        unit->autorelease();
        battle->getUnitLayer()->addChild(unit);
        QMGameState::getInstance()->heroes.push_back(unit);
        return unit;
    }
    static bool suspended(engine::Node* node) {
        return engine::Director::getInstance()->getScheduler()->isTargetPaused(node);
    }

    QMPveScene* battle = nullptr;
};

TEST_F(QMPveSceneTest, NestedTimeStopsLiftOnlyAfterTheLastFireAndOnlyWhatTheyFroze) {
    QMUnit* first = hero();
    QMUnit* second = hero();
    QMBaseEnemy* enemy = spawn(20001, 900, 300);
    ASSERT_NE(enemy, nullptr);
    QMGameState* state = QMGameState::getInstance();
    ObserverCenter* hub = ObserverCenter::getInstance();

    hub->notify(EVENT_HERO_MAIN_SKILL_FIRE, first); // no time stop yet: nothing
    EXPECT_EQ(state->mainSkillCount, 0);

    hub->notify(EVENT_HERO_MAIN_SKILL_START, first);
    hub->notify(EVENT_HERO_MAIN_SKILL_START, second);
    EXPECT_EQ(state->mainSkillCount, 2);
    EXPECT_FALSE(first->isFrozen());
    EXPECT_TRUE(second->isFrozen());
    EXPECT_TRUE(enemy->isFrozen());
    EXPECT_TRUE(battle->getDarkLayer()->isVisible());
    EXPECT_TRUE(state->stageController->isStagePaused());

    hub->notify(EVENT_HERO_MAIN_SKILL_FIRE, second);
    EXPECT_TRUE(enemy->isFrozen());
    // The second caster fires last: it is lifted too, since this stop froze it.
    hub->notify(EVENT_HERO_MAIN_SKILL_FIRE, first);
    EXPECT_EQ(state->mainSkillCount, 0);
    EXPECT_FALSE(state->timeStop);
    EXPECT_FALSE(second->isFrozen());
    EXPECT_FALSE(enemy->isFrozen());
    EXPECT_FALSE(battle->getDarkLayer()->isVisible());
    EXPECT_FALSE(state->stageController->isStagePaused());
}

TEST_F(QMPveSceneTest, ResumingFromPauseWakesOnlyWhatThePauseSuspended) {
    QMUnit* caster = hero();
    QMUnit* waiting = hero();
    QMBaseEnemy* buffed = spawn(20001, 900, 300);
    QMBaseEnemy* walking = spawn(20002, 950, 260);
    ASSERT_TRUE(buffed && walking);
    buffed->freeze(); // a freeze buff
    QMGameState* state = QMGameState::getInstance();
    ObserverCenter* hub = ObserverCenter::getInstance();

    hub->notify(EVENT_HERO_MAIN_SKILL_START, caster);
    hub->notify(EVENT_OPEN_SETTING_DIALOG);
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(suspended(caster));
    hub->notify(EVENT_CLOSE_SETTING_DIALOG);
    EXPECT_FALSE(state->paused);
    EXPECT_FALSE(suspended(caster));
    // Still held by the time stop and the buff; the spawner waits for the stop.
    EXPECT_TRUE(suspended(waiting));
    EXPECT_TRUE(suspended(walking));
    EXPECT_TRUE(suspended(buffed));
    EXPECT_TRUE(state->stageController->isStagePaused());

    hub->notify(EVENT_HERO_MAIN_SKILL_FIRE, caster);
    EXPECT_FALSE(suspended(waiting));
    EXPECT_FALSE(suspended(walking));
    EXPECT_TRUE(suspended(buffed)); // the buff has not ended
    EXPECT_FALSE(state->stageController->isStagePaused());

    // The tutorial's pause and resume do the same.
    hub->notify(EVENT_GAME_PAUSE);
    EXPECT_TRUE(suspended(walking));
    hub->notify(EVENT_GAME_RESUME);
    EXPECT_FALSE(suspended(walking));
    EXPECT_TRUE(suspended(buffed));
}

TEST_F(QMPveSceneTest, AreaEffectsGoOnTheirLayerAndAnUnknownLayerAboveTheUnits) {
    QMUnit* caster = hero();
    caster->setCamp(UnitCamp::Player);
    Aoe_Info* row = QMDataManager::getInstance()->m_AoeInfo->getInfoById(40002);
    ASSERT_NE(row, nullptr);
    struct Case {
        int layer;
        engine::Layer* expected;
    };
    const Case cases[] = {
        {1, battle->getUpperEffectLayer()}, {2, battle->getLowerEffectLayer()}, {7, battle->getUpperEffectLayer()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        row->aniLayer = c.layer;
        engine::RefPtr<QMAoeConfig> config(QMAoeConfig::createInstant(40002, caster, QMAtkValue{}, {100, 100}));
        CreateAoePayload request{config.get(), 700, 300};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_AOE, &request);
        ASSERT_FALSE(QMGameState::getInstance()->aoes.empty());
        QMEnity* aoe = QMGameState::getInstance()->aoes.back().get();
        ASSERT_NE(aoe, nullptr);
        EXPECT_EQ(aoe->getParent(), c.expected);
        EXPECT_EQ(aoe->getPosition(), engine::Vec2(700, 300));
    }
}

TEST_F(QMPveSceneTest, ADestroyedEnemyLeavesTheFieldInTheSameFrame) {
    QMBaseEnemy* enemy = spawn(20001, 900, 300);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->getParent(), battle->getUnitLayer());
    EXPECT_EQ(spawn(29999, 900, 300), nullptr); // not in the stage's enemy group: nothing spawns
    enemy->destroy();
    director->stepFrames(1);
    EXPECT_TRUE(QMGameState::getInstance()->enemies.empty());
}

TEST_F(QMPveSceneTest, AShakeIsNotRestartedWhileItRuns) {
    battle->shakeScreen();
    EXPECT_TRUE(battle->isShaking());
    ObserverCenter::getInstance()->notify(EVENT_SHAKE_SCREEN);
    director->stepFrames(4);
    EXPECT_TRUE(battle->isShaking());
    director->stepFrames(10);
    EXPECT_FALSE(battle->isShaking());
}

TEST_F(QMPveSceneTest, DungeonBackgroundsScrollWithoutAGap) {
    QMPveScene* dungeon = QMPveScene::createScene();
    director->replaceScene(dungeon);
    director->stepFrames(1);
    dungeon->setDungeon(DUNGEON_GOLD, DUNGEON_DIFFICULT_1);
    ASSERT_NE(dungeon->getSecondBackground(), nullptr);
    for (int second = 0; second < 40; ++second) {
        director->stepFrames(60);
        const float a = dungeon->getBackground()->getPositionX();
        const float b = dungeon->getSecondBackground()->getPositionX();
        EXPECT_NEAR(std::fabs(a - b), 1280.0f, 0.5f) << second;
        EXPECT_GE(std::min(a, b), -640.0f - 1.0f);
    }
    EXPECT_TRUE(dungeon->getSecondBackground()->isFlippedX());
}

TEST_F(QMPveSceneTest, TutorialTriggersOnlyOnTheFirstChapterStagesWhileTheGroupIsEarlyEnough) {
    struct Case {
        int stage, group, state;
        bool starting; // the fight begins (stage 3) rather than the preparation (stage 2)
        std::vector<int> shown;
    };
    const Case cases[] = {
        {2, 4, 3, false, {3}}, {2, 5, 3, false, {}}, {2, 4, 2, false, {}},
        {3, 8, 1, true, {7}},  {3, 9, 1, true, {}},  {4, 0, 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 100 + c.group);
        std::vector<int> shown;
        struct Watcher {
            std::vector<int>* shown;
            void on(int, void* data) { shown->push_back(*static_cast<int*>(data)); }
        } watcher{&shown};
        ObserverCenter::getInstance()->addObserver(&watcher, &Watcher::on, EVENT_SHOW_GUIDE);
        QMGuideState::setGroupQuery([group = c.group] { return group; });
        VevovOveDede::HttpMessage::PBStageRecord record;
        record.set_storytype(STORY_NORMAL);
        record.set_chapterid(110001);
        record.set_stageid(c.stage);
        record.set_stagestate(c.state);
        PlayerNetData::getInstance()->addStageRecord(record);
        PlayerNetData::getInstance()->getStageRecord(STORY_NORMAL, 110001, c.stage)->set_stagestate(c.state);
        QMPveScene* other = QMPveScene::createScene();
        other->retain();
        other->SetStage(STORY_NORMAL, 110001, c.stage);
        if (c.starting) other->onBattleStart();
        ObserverCenter::getInstance()->removeObserver(&watcher, EVENT_SHOW_GUIDE);
        QMGuideState::setGroupQuery(nullptr);
        other->release();
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
