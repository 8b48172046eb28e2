// The last stage of the first chapter ends on its boss, from the sample data:
// the real scene plays it on auto battle at the fixed step until the boss has
// been announced, has entered and has been hit.

#include "Classes/BattleScene/BattleUiFixture.h"
#include "support/StoryTeam.h"

#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/scene/Sprite.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr int kChapter = 110001;
constexpr int kLastStage = 8;
constexpr int kBoss = 20011;

class QMPveBossStageTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        QMUserSetting::getInstance()->setAutoBattle(true);
        support::giveStoryTeamOfSix();

        battle = QMPveScene::createScene();
        ASSERT_NE(battle, nullptr);
        director->replaceScene(battle);
        director->stepFrames(1);
        battle->SetStage(STORY_NORMAL, kChapter, kLastStage);
        ObserverCenter::getInstance()->addObserver(this, &QMPveBossStageTest::onWave, EVENT_NEW_WAVE_START);
        // The server's yes to the start.
        QMHttpResponse accepted;
        accepted.responseId = pb::OnReqStartStory;
        accepted.data = std::make_unique<pb::OnReqStartStoryData>();
        ObserverCenter::getInstance()->notifyServer(pb::OnReqStartStory, accepted);
    }
    void TearDown() override {
        ObserverCenter::getInstance()->removeObserver(this, EVENT_NEW_WAVE_START);
        BattleUiFixture::TearDown();
    }
    void onWave(int, void* data) { announcements.push_back(*static_cast<bool*>(data)); }

    // Steps until `done` or the battle is decided; true when `done`.
    bool playUntil(const std::function<bool()>& done, int maxFrames = 60 * 240) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            if (battle->getController()->getCurStateId() >= PVE_RESULT) return done();
            director->stepFrames(1);
        }
        return done();
    }
    QMBaseEnemy* boss() const {
        for (QMUnit* unit : QMGameState::getInstance()->liveEnemies()) {
            auto* enemy = dynamic_cast<QMBaseEnemy*>(unit);
            if (enemy != nullptr && enemy->getIsBoss()) return enemy;
        }
        return nullptr;
    }

    QMPveScene* battle = nullptr;
    std::vector<bool> announcements;
};

TEST_F(QMPveBossStageTest, TheChaptersLastStageAnnouncesItsBossBringsItAfterTheDelayAndShowsItsBar) {
    QMStageController* spawner = QMGameState::getInstance()->stageController;
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->getTotalWave(), 3);
    QMPveBattleMenu* menu = battle->getHud()->getBattleMenu();

    ASSERT_TRUE(playUntil([&] { return spawner->isBossPending(); })) << "no boss announced";
    // Two ordinary waves, then the last wave's first group, then the boss.
    EXPECT_EQ(announcements, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(spawner->getWaveIndex(), 2);
    EXPECT_FALSE(menu->getWavePanel()->isVisible());
    EXPECT_EQ(menu->getBossBar(), nullptr);
    EXPECT_EQ(boss(), nullptr);

    // The boss enters after 2 s of spawner time (a time stop in between holds it too).
    int runningFrames = 0;
    ASSERT_TRUE(playUntil([&] {
        if (boss() != nullptr) return true;
        if (!spawner->isStagePaused()) ++runningFrames;
        return false;
    }));
    EXPECT_NEAR(runningFrames, QMStageController::kBossDelay * 60, 1);
    EXPECT_EQ(announcements.size(), 3u) << "no wave announcement after the boss group";
    EXPECT_TRUE(spawner->isTimeLineEnd());

    QMBaseEnemy* entered = boss();
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(entered->getEnemyId(), kBoss);
    QMGameBossHpBar* bar = menu->getBossBar();
    ASSERT_NE(bar, nullptr);
    const float maxHp = entered->getState()->GetValue(StateType::Hp);
    EXPECT_FLOAT_EQ(bar->getMaxHp(), maxHp);
    EXPECT_FLOAT_EQ(bar->getCurHp(), maxHp);

    // The heroes reach it; the bar follows every hit.
    ASSERT_TRUE(playUntil([&] { return bar->getCurHp() < maxHp; })) << "the boss was never hit";
    if (QMBaseEnemy* alive = boss()) {
        EXPECT_FLOAT_EQ(bar->getCurHp(), static_cast<float>(alive->getState()->getCurHp()));
    }
}

} // namespace
