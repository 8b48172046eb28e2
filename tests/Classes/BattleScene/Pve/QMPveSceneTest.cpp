/*
 * Runs a whole battle scene on the director and drives it the way play would, with hub events,
 * server replies and stepped frames, then reads back what changed. The fixture gives a level 20
 * player three heroes, enters stage 1 and puts a recording backend under HttpTool, so requests can
 * be counted and answered by hand. Events go through ObserverCenter and their effects are read
 * from QMGameState, the scene's layers and its HUD. The game state, the player's data and the
 * config tables are singletons, so values written in one case are still there in the next unless
 * the loop resets them or freshBattle replaces the battle.
 */
#include "Classes/BattleScene/BattleUiFixture.h"
#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "message.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// The heroes SetUp gives the player. Some saved teams below list them out of id order, so that a
// team sorted by id instead of by place would fail.
constexpr int A = 10001, B = 10002, C = 10003;
constexpr int kNotOwned = 10004; // in the tables, not among the player's heroes
// The refusal test spells this number out in its expected log texts, so a change here has to be
// made there too.
constexpr int kChapter = 110001;

// Starts each test with stage 1 already set but the fight not begun: the team is built later, when
// the server accepts the start.
class QMPveSceneTest : public battletest::BattleUiFixture {
protected:
    // The order matters: the network is replaced before anything can send, and the tables and the
    // player's heroes are in place before the battle that reads them is created.
    void SetUp() override {
        BattleUiFixture::SetUp();
        // HttpTool is handed pointers to members of this fixture, so it has to be reset before
        // they are destroyed.
        HttpTool::getInstance()->setBackend(&backend);
        HttpTool::getInstance()->setUi(&ui);
        ASSERT_TRUE(HttpTool::getInstance()->setServerAddr("127.0.0.1", 9200));
        QMDataManager::getInstance()->preLoad();
        givePlayer(20);
        // Each hero gets levels for skills 1 to 3, so that it has more than its main skill when
        // the battle builds it.
        for (int id : {A, B, C}) {
            pb::PBHero hero;
            hero.set_heroid(id);
            hero.set_level(20);
            hero.set_star(3);
            for (int skill = 1; skill <= 3; ++skill) (*hero.mutable_skilllevels())[skill] = 3;
            PlayerNetData::getInstance()->addHero(hero);
        }
        battle = QMPveScene::createScene();
        ASSERT_NE(battle, nullptr);
        director->replaceScene(battle);
        // One frame lets the director make the battle the running scene before its stage is set.
        director->stepFrames(1);
        battle->SetStage(STORY_NORMAL, kChapter, 1);
    }
    // HttpTool goes first because it still points at backend and ui, which are destroyed with the
    // fixture after this returns.
    void TearDown() override {
        HttpTool::resetInstance();
        BattleUiFixture::TearDown();
    }

    // The saved story team: slot key -> hero id; keys left out are missing from the team.
    static void saveStoryTeam(const std::map<int, int>& slots) {
        pb::PBTeam team;
        team.set_teamtype(TEAM_STORY);
        team.set_teamidx(1);
        for (auto [key, id] : slots) (*team.mutable_slots())[key] = id;
        // Replaces the whole entry for team 1, so no slot of an earlier saved team remains.
        PlayerNetData::getInstance()->m_StoryTeams[1] = team;
    }
    // A fresh battle of that stage or dungeon, entered from a plain scene (a battle
    // scene's exit clears the battle state).
    QMPveScene* freshBattle(std::optional<int> stage, DungeonType dungeon = DUNGEON_GOLD) {
        // The plain scene needs a frame of its own so that the old battle has left, and cleared
        // the shared state, before the new one is created. Without it the old scene's exit could
        // wipe what the new battle had just set up.
        director->replaceScene(engine::Scene::create());
        director->stepFrames(1);
        battle = QMPveScene::createScene();
        director->replaceScene(battle);
        director->stepFrames(1);
        // A stage number wins over the dungeon argument, which is read only when no stage is
        // given.
        if (stage) {
            battle->SetStage(STORY_NORMAL, kChapter, *stage);
        } else {
            battle->setDungeon(dungeon, DUNGEON_DIFFICULT_1);
        }
        return battle;
    }
    // The server's yes to the start of the story battle.
    static void startAccepted() {
        // Sent straight through the hub under the reply's own id, past HttpTool, so no request has
        // to be pending. The handlers have run by the time this returns.
        QMHttpResponse accepted;
        accepted.responseId = pb::OnReqStartStory;
        accepted.data = std::make_unique<pb::OnReqStartStoryData>();
        ObserverCenter::getInstance()->notifyServer(pb::OnReqStartStory, accepted);
    }
    int phase() const { return battle->getController()->getCurStateId(); }
    // Relies on phase ids growing as the battle goes on. It gives up after 600 frames, ten seconds
    // of play, and the check then catches a battle that stalled as well as one that ran past the
    // wanted phase. A failed ASSERT leaves only this helper, so the calling test carries on.
    void stepUntil(int wanted) {
        for (int i = 0; i < 60 * 10 && phase() < wanted; ++i) director->stepFrames(1);
        ASSERT_EQ(phase(), wanted);
    }
    // A blow no hero survives.
    static void fell(QMUnit* unit) {
        QMAtkValue blow;
        blow.attackType = ATTACK_MAGIC; // never dodged
        blow.attackValue = 1000000;
        unit->beHurt(blow, nullptr);
    }
    // Keeps the order of the state's list. A unit that is not a QMBaseHero, such as one made by
    // hero(), comes out as null, so callers check before they use an entry.
    static std::vector<QMBaseHero*> team() {
        std::vector<QMBaseHero*> out;
        for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) out.push_back(dynamic_cast<QMBaseHero*>(unit));
        return out;
    }

    // The payload carries the answer back: the handler fills in result during notify, so it can be
    // read on the next line. It stays null when nothing was spawned. The caller does not own the
    // enemy.
    QMBaseEnemy* spawn(int enemyId, float x, float y) {
        CreateEnemyPayload request{enemyId, false, x, y, nullptr};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_ENEMY, &request);
        return request.result;
    }
    // A bare unit without hero data, enough for the freeze and pause tests. It has to be both a
    // child of the unit layer, which keeps it alive after the autorelease, and an entry in the
    // state's list, where the battle looks for heroes.
    QMUnit* hero() {
        auto* unit = new QMUnit();
        unit->autorelease();
        battle->getUnitLayer()->addChild(unit);
        QMGameState::getInstance()->heroes.push_back(unit);
        return unit;
    }
    // Asks the scheduler rather than the unit, so it is true whatever holds the unit: the pause, a
    // time stop or a freeze buff. isFrozen would not tell of a pause.
    static bool suspended(engine::Node* node) {
        return engine::Director::getInstance()->getScheduler()->isTargetPaused(node);
    }

    // Keeps each request in posts instead of sending it; a test answers the latest with replyLast.
    transporttest::RecordingBackend backend;
    transporttest::RecordingUi ui;
    // Not owned. It points at the scene the director runs and goes stale when a test replaces that
    // scene by other means than freshBattle.
    QMPveScene* battle = nullptr;
};

// Two heroes cast at once, and the stop is counted rather than switched. The first start freezes
// everyone but its caster; the second raises the count to 2 without freezing the first caster.
// Each fire takes one off, and the field is released when the count is back at 0.
TEST_F(QMPveSceneTest, NestedTimeStopsLiftOnlyAfterTheLastFireAndOnlyWhatTheyFroze) {
    QMUnit* first = hero();
    QMUnit* second = hero();
    QMBaseEnemy* enemy = spawn(20001, 900, 300);
    ASSERT_NE(enemy, nullptr);
    QMGameState* state = QMGameState::getInstance();
    ObserverCenter* hub = ObserverCenter::getInstance();

    // A fire without a start must leave the count at 0. Were it to drop to -1, the next start
    // would bring it to 0 and look like no stop at all.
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

    // The count goes from 2 to 1 here, so the enemy has to stay frozen although one of the casters
    // is done.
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

// Stacks three holds on the units, a freeze buff, a time stop and the pause, and takes them off
// one by one. A resume that simply woke every unit would free those still held by the other two.
TEST_F(QMPveSceneTest, ResumingFromPauseWakesOnlyWhatThePauseSuspended) {
    QMUnit* caster = hero();
    QMUnit* waiting = hero();
    QMBaseEnemy* buffed = spawn(20001, 900, 300);
    QMBaseEnemy* walking = spawn(20002, 950, 260);
    ASSERT_TRUE(buffed && walking);
    buffed->freeze(); // a freeze buff
    QMGameState* state = QMGameState::getInstance();
    ObserverCenter* hub = ObserverCenter::getInstance();

    // From here waiting and walking are held by the stop, buffed by its buff as well, and the
    // caster by nothing.
    hub->notify(EVENT_HERO_MAIN_SKILL_START, caster);
    hub->notify(EVENT_OPEN_SETTING_DIALOG);
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(suspended(caster));
    hub->notify(EVENT_CLOSE_SETTING_DIALOG);
    EXPECT_FALSE(state->paused);
    // The pause was the caster's only hold, so it is the one unit that wakes.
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
    // The time stop has ended by now, so this unit can be suspended only by the pause event
    // itself.
    EXPECT_TRUE(suspended(walking));
    hub->notify(EVENT_GAME_RESUME);
    EXPECT_FALSE(suspended(walking));
    EXPECT_TRUE(suspended(buffed));
}

// Layer 1 goes to the upper effect layer and 2 to the lower one; 7 stands for a number the scene
// does not know and must fall back to the upper one.
TEST_F(QMPveSceneTest, AreaEffectsGoOnTheirLayerAndAnUnknownLayerAboveTheUnits) {
    QMUnit* caster = hero();
    caster->setCamp(UnitCamp::Player);
    // This is the table's own row and not a copy, so writing aniLayer below changes what the
    // battle reads for this effect.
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
        // Set before the config is created, so the case holds whether the layer is read at
        // creation or when the event is handled.
        row->aniLayer = c.layer;
        // The payload carries a bare pointer, so this reference keeps the config alive while the
        // event is handled.
        engine::RefPtr<QMAoeConfig> config(QMAoeConfig::createInstant(40002, caster, QMAtkValue{}, {100, 100}));
        CreateAoePayload request{config.get(), 700, 300};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_AOE, &request);
        ASSERT_FALSE(QMGameState::getInstance()->aoes.empty());
        // No frame runs between the cases, so effects of earlier ones can still be listed; the
        // newest is at the back.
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
    // A single frame has to be enough for the removal. The empty list also shows that the refused
    // spawn added nothing.
    director->stepFrames(1);
    EXPECT_TRUE(QMGameState::getInstance()->enemies.empty());
}

// Overlapping shakes are the danger here: a second one started away from the rest position would
// leave the camera off its place when it ended.
TEST_F(QMPveSceneTest, AShakeRequestDuringARunningShakeIsDroppedAndTheCameraComesBackToRest) {
    engine::Camera* camera = engine::Camera::getDefaultCamera(battle);
    ASSERT_NE(camera, nullptr);
    // Read before the first request, since later the camera is already displaced.
    const engine::Vec2 rest = camera->getPosition();
    ObserverCenter::getInstance()->notify(EVENT_SHAKE_SCREEN);
    // Three frames at 60 a second are 0.05 s.
    director->stepFrames(3); // well inside the 0.12 s of moves
    ASSERT_TRUE(battle->isShaking());
    ASSERT_NE(camera->getPosition(), rest);

    ObserverCenter::getInstance()->notify(EVENT_SHAKE_SCREEN);
    // A second shake would show up as a second action on the camera.
    EXPECT_EQ(camera->getNumberOfRunningActions(), 1u);
    // The 30 frames are a limit of half a second, so a shake that does not end fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 30 && battle->isShaking(); ++i) director->stepFrames(1);
    EXPECT_FALSE(battle->isShaking());
    // The one shake's moves add up to nothing, and nothing moves it afterwards.
    EXPECT_NEAR(camera->getPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(camera->getPosition().y, rest.y, 1e-3f);
    director->stepFrames(10);
    EXPECT_NEAR(camera->getPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(camera->getPosition().y, rest.y, 1e-3f);

    // Once it is over, the next request shakes again.
    ObserverCenter::getInstance()->notify(EVENT_SHAKE_SCREEN);
    EXPECT_TRUE(battle->isShaking());
}

// Team keys count from 1 and hero slots from 0, so key 3 becomes slot 2. In the first case keys 1,
// 3 and 5 give slots 0, 2 and 4: the empty key 2 leaves a gap on the field and the later heroes do
// not move up.
TEST_F(QMPveSceneTest, TheStartBuildsTheShipAndTheSavedStoryTeamOnItsPlaces) {
    struct Case {
        const char* name;
        std::optional<std::map<int, int>> saved; // slot key -> hero id
        std::vector<int> heroes; // in list order
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"places kept, empty slots left out", std::map<int, int>{{1, B}, {2, 0}, {3, A}, {5, C}}, {B, A, C}, {0, 2, 4}},
        {"a hero no longer owned stays out", std::map<int, int>{{2, kNotOwned}, {4, A}, {6, C}}, {A, C}, {3, 5}},
        {"no saved team", std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the case with no saved team would get the team of the case before it.
        PlayerNetData::getInstance()->m_StoryTeams.clear();
        if (c.saved) saveStoryTeam(*c.saved);
        freshBattle(1);
        EXPECT_TRUE(team().empty()) << "the team is built at the start, not before";
        startAccepted();
        // Checked without stepping a frame: the accepted start builds the team and changes the
        // phase inside the notification.
        ASSERT_EQ(phase(), PVE_TO_BATTLE);

        const QMBaseShip* ship = QMGameState::getInstance()->getShip();
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->getPosition(), engine::Vec2(Constant::SHIP_WIDTH * 0.5f, Constant::SHIP_HEIGHT * 0.5f));
        // Collected in list order and compared as whole lists, so a missing, extra or misplaced
        // hero fails, and so does a wrong order.
        std::vector<int> ids, slots;
        for (const QMBaseHero* hero : team()) {
            ASSERT_NE(hero, nullptr);
            ids.push_back(hero->getHeroId());
            slots.push_back(hero->getSlot());
            EXPECT_EQ(hero->getPosition(), VornTools::getHeroGridPos(hero->getSlot()));
            EXPECT_EQ(hero->getParent(), battle->getUnitLayer());
            EXPECT_EQ(hero->getCamp(), UnitCamp::Player);
        }
        EXPECT_EQ(ids, c.heroes);
        EXPECT_EQ(slots, c.slots);
    }
}

// The dead keep their list entry because skill buttons are matched to heroes by their order. If
// the first hero were dropped, the second would move to button 0 under the player's finger.
TEST_F(QMPveSceneTest, AFallenHeroStaysListedAndOnTheFieldInItsLastPoseWhileTheOthersFightOn) {
    saveStoryTeam({{1, A}, {2, B}});
    freshBattle(1);
    startAccepted();
    stepUntil(PVE_BATTLE);
    const std::vector<QMBaseHero*> heroes = team();
    ASSERT_EQ(heroes.size(), 2u);
    // Held here too, so that a hero wrongly taken off the field can still be asked.
    const engine::RefPtr<QMBaseHero> fallen(heroes[0]);
    QMBaseHero* standing = heroes[1];

    fell(fallen.get());
    // Waits at most 300 frames, five seconds, for the death animation to finish.
    for (int i = 0; i < 60 * 5 && !fallen->isDestroyed(); ++i) director->stepFrames(1);
    ASSERT_TRUE(fallen->isDestroyed()) << "the death animation never ended";
    // Half a second more, so that a late removal or a return to another pose would be seen.
    director->stepFrames(30);

    EXPECT_EQ(team(), heroes);
    EXPECT_EQ(fallen->getParent(), battle->getUnitLayer());
    // A missing skeleton becomes a null pose and fails the next check instead of crashing.
    const engine::TrackEntry* pose = fallen->getSkeleton() ? fallen->getSkeleton()->getCurrent(0) : nullptr;
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->getAnimationName(), "death");
    // Time equal to duration means the animation stands on its last frame and does not loop.
    EXPECT_FLOAT_EQ(pose->getAnimationTime(), pose->getDuration());
    EXPECT_FALSE(fallen->ifBeAttackAble());
    EXPECT_FALSE(fallen->ifCanUseSkill());

    // One hero stands: the fight goes on, and each button stays on its own hero.
    EXPECT_EQ(phase(), PVE_BATTLE);
    const std::vector<QMGameSkillButton*>& buttons = battle->getHud()->getBattleMenu()->getSkillButtons();
    ASSERT_GE(buttons.size(), 2u);
    // The fallen hero's button keeps its skill and is merely disabled, so the second hero's stays
    // at index 1.
    EXPECT_EQ(buttons[0]->getSkill(), fallen->getMainSkill());
    EXPECT_FALSE(buttons[0]->isEnabledButton());
    EXPECT_EQ(buttons[1]->getSkill(), standing->getMainSkill());

    // The last one's fall loses the battle; both still lie where they fell.
    fell(standing);
    stepUntil(PVE_RESULT);
    EXPECT_EQ(QMGameState::getInstance()->result, BattleResult::Lose);
    EXPECT_EQ(team(), heroes);
}

// Enters by way of QMUIManager, as the menus do, with stages and dungeons that yield no waves.
// Each must leave the player on the scene they came from, with a toast, a log line and no battle
// state. The last case takes the same path with proper data, so a check that refused everything
// would fail as well.
TEST_F(QMPveSceneTest, ABattleWithNothingToFightIsRefusedAndThePlayerStaysWhereTheyWere) {
    // EnterGame reaches the battle scene through these callbacks, so the real scene is registered
    // for it: one creates it, one sets a stage, one a dungeon.
    QMUIManager::registerPveScene(
        {[]() -> engine::Scene* { return QMPveScene::createScene(); },
         [](engine::Scene* s, StoryType type, int chapter, int stage) {
             static_cast<QMPveScene*>(s)->SetStage(type, chapter, stage);
         },
         [](engine::Scene* s, DungeonType type, DungeonDifficult difficulty) {
             static_cast<QMPveScene*>(s)->setDungeon(type, difficulty);
         }});
    Stage_Info* row = QMDataManager::getInstance()->m_StageInfo->getStageInfo(STORY_NORMAL, kChapter, 1);
    ASSERT_NE(row, nullptr);
    // A copy, because the cases overwrite the waves in the shared row and the original is put back
    // at the end.
    const std::vector<int> waves = row->waves;
    const auto enterStage = [](int stage) { QMUIManager::getInstance()->EnterGame(STORY_NORMAL, kChapter, stage); };
    struct Case {
        const char* name;
        std::function<void()> enter;
        std::vector<int> waves; // of stage 1's row
        const char* logged;
        bool refused;
    };
    // A wave number without a row counts as no wave, so {999999} is refused with the same words as
    // an empty list. The log text is compared in refused cases only, hence the empty string in the
    // last one.
    const Case cases[] = {
        {"no stage row", [&] { enterStage(99); }, waves, "no row for stage 1/110001/99", true},
        {"no dungeon row",
         [] { QMUIManager::getInstance()->EnterGame(static_cast<DungeonType>(9), DUNGEON_DIFFICULT_1); }, waves,
         "no row for dungeon 9/1", true},
        {"a stage without waves", [&] { enterStage(1); }, {}, "stage 1/110001/1 names no wave", true},
        {"a stage whose waves have no row", [&] { enterStage(1); }, {999999}, "stage 1/110001/1 names no wave", true},
        {"the stage as it is", [&] { enterStage(1); }, waves, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so comparing pointers afterwards tells whether the player was
        // moved.
        engine::Scene* where = engine::Scene::create();
        director->replaceScene(where);
        director->stepFrames(1);
        row->waves = c.waves;
        backend.posts.clear();
        engine::LogCapture log;

        c.enter();
        // Gives a scene change time to take effect, so that staying put is not just a change still
        // waiting.
        director->stepFrames(3);

        auto* entered = dynamic_cast<QMPveScene*>(director->getRunningScene());
        // Toasts hang on the shared notify layer and not on the scene, so they can be found even
        // after a scene change.
        const std::vector<Toast*> toasts = childrenOf<Toast>(QMSharedInterface::getInstance()->m_NotifyLayer);
        const bool told = std::any_of(toasts.begin(), toasts.end(), [](Toast* toast) {
            auto* label = toast->findDescendantByName<engine::Label>("text");
            return label != nullptr && label->getString() == QMPveScene::kNoBattleToast;
        });
        EXPECT_EQ(told, c.refused);
        if (c.refused) {
            EXPECT_EQ(director->getRunningScene(), where);
            EXPECT_TRUE(log.contains(c.logged));
            // A refusal must not leave a half-built battle behind in the shared state.
            EXPECT_EQ(QMGameState::getInstance()->stageController, nullptr);
            EXPECT_EQ(QMGameState::getInstance()->autoAI.get(), nullptr);
        } else {
            ASSERT_NE(entered, nullptr);
            EXPECT_TRUE(entered->getHud()->getPrepareMenu()->isOpen());
        }
        // Nothing was asked of the server: no start, no result.
        EXPECT_TRUE(backend.posts.empty());
        // The notify layer outlives the case, so a toast left on it would count as told in the
        // next one.
        for (Toast* toast : toasts) toast->removeFromParent();
    }
    // The tables are shared beyond this test, so later users of stage 1 need its own waves back.
    row->waves = waves;
}

// Ends a won battle, answers the result request by hand and checks what was taken over. With code
// 0 the rewards arrive and the end dialog opens; a story reply also updates the stage record. With
// another code none of this happens and the server's message is shown as a toast.
TEST_F(QMPveSceneTest, AResultReplyIsTakenOnlyWithCodeZeroAndARefusalIsShownToThePlayer) {
    struct Case {
        const char* name;
        bool dungeon;
        int code;
    };
    const Case cases[] = {
        {"story, taken", false, 0},
        {"story, refused", false, 1001},
        {"dungeon, taken", true, 0},
        {"dungeon, refused", true, 1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No stage number makes freshBattle enter the dungeon.
        freshBattle(c.dungeon ? std::nullopt : std::optional<int>(1));
        PlayerNetData* player = PlayerNetData::getInstance();
        pb::PBStageRecord before;
        before.set_storytype(STORY_NORMAL);
        before.set_chapterid(kChapter);
        before.set_stageid(1);
        before.set_stagestate(1);
        before.set_dailycount(1);
        // The player's data lasts from case to case, so a record raised to 2 by an earlier case is
        // set back to 1 here.
        if (pb::PBStageRecord* record = player->getStageRecord(STORY_NORMAL, kChapter, 1)) {
            record->CopyFrom(before);
        } else {
            player->addStageRecord(before);
        }
        // The fight is not played; the outcome is written directly and onGameEnd called as if it
        // had ended.
        QMGameState::getInstance()->result = BattleResult::Win;
        QMGameState::getInstance()->passNewStage = false; // outlives a battle
        // Cleared so that the single post counted below is the result request and nothing sent
        // earlier.
        backend.posts.clear();
        ui.toasts.clear();
        battle->onGameEnd(true);
        ASSERT_EQ(backend.posts.size(), 1u);

        pb::PBReward reward;
        reward.set_maintype(1);
        reward.set_subtype(0);
        reward.set_count(120);
        pb::OnReqSubmitStoryResultData story;
        pb::PBStageRecord* changed = story.add_changedrecords();
        // Starts as a copy of the old record and then goes from 1 to 2 in state and daily count,
        // so the final values show whether the reply was applied.
        changed->CopyFrom(before);
        changed->set_stagestate(2);
        changed->set_star1(1);
        changed->set_dailycount(2);
        story.set_passnewstage(true);
        *story.add_rewards() = reward;
        pb::OnReqSubmitDungeonResultData dungeon;
        *dungeon.add_rewards() = reward;
        const int replyId = c.dungeon ? pb::OnReqSubmitDungeonResult : pb::OnReqSubmitStoryResult;
        // Refused replies carry the full body too. Code that read it without looking at the reply
        // code would raise the record to 2 and be caught.
        const google::protobuf::Message* body = c.dungeon ? static_cast<const google::protobuf::Message*>(&dungeon)
                                                          : static_cast<const google::protobuf::Message*>(&story);
        const std::string refusal = c.code != 0 ? "结算失败" : "";
        backend.replyLast(transporttest::replyOf({transporttest::response(replyId, c.code, body, refusal)}));
        director->stepFrames(1);

        const bool taken = c.code == 0;
        const QMGameState* state = QMGameState::getInstance();
        EXPECT_EQ(state->awards.size(), taken ? 1u : 0u);
        EXPECT_EQ(battle->getHud()->getEndDialog()->isOpen(), taken);
        const pb::PBStageRecord* record = player->getStageRecord(STORY_NORMAL, kChapter, 1);
        ASSERT_NE(record, nullptr);
        // The condition groups as taken and not a dungeon, so 2 is expected for the accepted story
        // alone. A dungeon result must not touch the story record.
        EXPECT_EQ(record->stagestate(), taken && !c.dungeon ? 2 : 1);
        EXPECT_EQ(record->dailycount(), taken && !c.dungeon ? 2 : 1);
        EXPECT_EQ(state->passNewStage, taken && !c.dungeon);
        EXPECT_EQ(ui.toasts, taken ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    }
}

// Two pictures follow each other to the left, and each goes back behind the other once it has left
// the screen.
TEST_F(QMPveSceneTest, DungeonBackgroundsScrollWithoutAGap) {
    QMPveScene* dungeon = QMPveScene::createScene();
    director->replaceScene(dungeon);
    director->stepFrames(1);
    dungeon->setDungeon(DUNGEON_GOLD, DUNGEON_DIFFICULT_1);
    ASSERT_NE(dungeon->getSecondBackground(), nullptr);
    // Forty seconds of scrolling, looked at once a second.
    for (int second = 0; second < 40; ++second) {
        director->stepFrames(60);
        const float a = dungeon->getBackground()->getPositionX();
        const float b = dungeon->getSecondBackground()->getPositionX();
        // The centres stay one picture width apart. The absolute value is needed because either
        // picture may be in front.
        EXPECT_NEAR(std::fabs(a - b), 1280.0f, 0.5f) << second;
        // A centre at -640 puts the right edge of a 1280 wide picture at 0, just out of view, so
        // it has to wrap there. One unit is allowed for the step of a frame.
        EXPECT_GE(std::min(a, b), -640.0f - 1.0f);
    }
    // The mirrored copy makes equal edges meet at the seam.
    EXPECT_TRUE(dungeon->getSecondBackground()->isFlippedX());
}

// Stage 2 shows guide 3 while it is being prepared, with the record in state 3 and a group of at
// most 4; group 5 or state 2 shows nothing. Stage 3 shows guide 7 when the fight begins, up to
// group 8. Stage 4 shows none even at group 0.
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
        // Collects the guide numbers in order; the event's payload points at an int.
        struct Watcher {
            std::vector<int>* shown;
            void on(int, void* data) { shown->push_back(*static_cast<int*>(data)); }
        } watcher{&shown};
        ObserverCenter::getInstance()->addObserver(&watcher, &Watcher::on, EVENT_SHOW_GUIDE);
        // Replaces the source of the tutorial group, so no real progress is needed. The value is
        // captured by copy.
        QMGuideState::setGroupQuery([group = c.group] { return group; });
        VevovOveDede::HttpMessage::PBStageRecord record;
        record.set_storytype(STORY_NORMAL);
        record.set_chapterid(110001);
        record.set_stageid(c.stage);
        record.set_stagestate(c.state);
        PlayerNetData::getInstance()->addStageRecord(record);
        // Set once more on the record the lookup returns, so this case's state holds even if a
        // record from an earlier case is the one found.
        PlayerNetData::getInstance()->getStageRecord(STORY_NORMAL, 110001, c.stage)->set_stagestate(c.state);
        QMPveScene* other = QMPveScene::createScene();
        // This scene is not given to the director, so the test holds a reference of its own until
        // the release below.
        other->retain();
        other->SetStage(STORY_NORMAL, 110001, c.stage);
        if (c.starting) other->onBattleStart();
        // The hub still points at the local watcher, so it has to be removed before the loop body
        // ends.
        ObserverCenter::getInstance()->removeObserver(&watcher, EVENT_SHOW_GUIDE);
        QMGuideState::setGroupQuery(nullptr);
        other->release();
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
