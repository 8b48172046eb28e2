/*
 * Builds and runs the battlefield of a story stage or dungeon. SetStage or setDungeon, called
 * after init, writes the choice into QMGameState, then enterBattle checks the row, loads its files
 * and opens the preparation menu. From there the controller calls back: onToBattle creates ship
 * and team, onBattleStart sets them and the spawner going, onGameResult stops the field, and
 * onGameEnd submits the result. The reply brings the rewards and opens the end dialog. Enemies
 * arrive through an event from outside, and the shared battle state ties spawner, controller and
 * scene together.
 */
#include "Classes/BattleScene/Pve/QMPveScene.h"

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMEnemyManager.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Pve/QMBattlePreload.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include "message.pb.h"

#include <memory>
#include <string>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr int kFirstChapter = Constant::ID_TAG_CHAPTER * 1000 + 1;

// Open and not passed yet: state 1 or 3.
bool stageOpenNotPassed(int stageId) {
    // Holds only for a normal story stage of the first chapter, so a dungeon or another chapter
    // never sets off the guides that ask this.
    const QMGameState* state = QMGameState::getInstance();
    if (state->pveKind != PveKind::Story || state->storyType != STORY_NORMAL || state->chapterId != kFirstChapter ||
        state->stageId != stageId) {
        return false;
    }
    const auto* record = PlayerNetData::getInstance()->getStageRecord(state->storyType, state->chapterId, stageId);
    // Masking out the bit of value 2 folds 1 and 3 into 1: 3 & ~2 is 1, while 0 and 2 give 0 and 5
    // stays 5. A stage without a record counts as not open.
    return record != nullptr && (record->stagestate() & ~2) == 1;
}

// The event carries the address of this parameter, which is gone once the call returns; an
// observer that needs the group later must copy the number.
void showGuide(int group) { ObserverCenter::getInstance()->notify(EVENT_SHOW_GUIDE, &group); }

std::string levelName() {
    const QMGameState* state = QMGameState::getInstance();
    return std::to_string(state->chapterId) + "_" + std::to_string(state->stageId);
}

// Every node of the tree under root that is running and not paused, root first.
void collectRunning(engine::Node* root, std::vector<engine::RefPtr<engine::Node>>& out) {
    // A paused node is left out, but its children are still visited, since each node is paused on
    // its own. The references keep a node alive until the resume even if it leaves the tree in
    // between.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isTargetPaused(root)) out.emplace_back(root);
    for (engine::Node* child : root->getChildren()) collectRunning(child, out);
}

} // namespace

QMPveScene* QMPveScene::createScene() { return engine::makeAutoreleased<QMPveScene>(); }

bool QMPveScene::init() {
    if (!engine::Scene::init()) return false;
    QMGameState* state = QMGameState::getInstance();
    state->mode = GameMode::Pve;
    // The HUD's and the hero badges' frames (the loading scene may have read them already).
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/battle.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pic/hero/hero.plist");
    QMBattlePreload::effects();

    // The controller does not schedule itself; stepController hands it the frame time. Scheduling
    // it as well would run its timers at double speed.
    m_controller = QMPveController::create(this);
    if (m_controller == nullptr) return false;
    addChild(m_controller);

    m_shipLayer = engine::Layer::create();
    addFieldLayers(m_shipLayer);
    m_hud = QMGameUILayer::create();
    if (m_hud == nullptr) return false;
    addChild(m_hud);

    // Both helpers are children of the scene and are also entered in the battle state, where the
    // controller and the phase hooks below look them up. The spawner stays empty until enterBattle
    // gives it waves.
    QMAutoAI* autoAI = QMAutoAI::create();
    state->autoAI = autoAI;
    addChild(autoAI);
    m_spawner = QMStageController::create();
    state->stageController = m_spawner;
    addChild(m_spawner);

    m_rangeLineOne = makeRangeLine(QMDataManager::getInstance()->m_DebugEnemyLineOne);
    m_rangeLineTwo = makeRangeLine(QMDataManager::getInstance()->m_DebugEnemyLineTwo);
    scheduleUpdate();
    return true;
}

// Puts one range line at an offset from the left edge of the enemy area. When the skeleton cannot
// be made, an empty node takes its place, so that onDebugChangeLine can move both lines without a
// null test.
engine::Node* QMPveScene::makeRangeLine(int offset) {
    engine::SkeletonAnimation* line =
        SkeletonManager::getInstance()->createAnimation("spine/ui/ui_rangeline.json", "spine/ui/ui_rangeline.atlas");
    engine::Node* node = line != nullptr ? static_cast<engine::Node*>(line) : engine::Node::create();
    if (line != nullptr) line->setAnimation(0, "ui_denguang", true);
    node->setPosition(engine::Vec2(Constant::ENEMY_AREA_LEFT + static_cast<float>(offset),
                                   Constant::ENEMY_AREA_BOTTOM + Constant::ENEMY_AREA_HEIGHT + 45.0f));
    m_bgLayer->addChild(node);
    return node;
}

void QMPveScene::onEnter() {
    QMBattleFieldScene::onEnter();
    ObserverCenter* hub = ObserverCenter::getInstance();
    // Each event added here must also be taken off in onExit, which goes by id; one forgotten
    // there would leave the hub with an observer that has left the stage.
    hub->addObserver(this, &QMPveScene::onCreateEnemy, EVENT_CREATE_ENEMY);
    hub->addObserver(this, &QMPveScene::onOpenSettingDialog, EVENT_OPEN_SETTING_DIALOG);
    hub->addObserver(this, &QMPveScene::onCloseSettingDialog, EVENT_CLOSE_SETTING_DIALOG);
    hub->addObserver(this, &QMPveScene::onRequestPauseOrResume, EVENT_GAME_PAUSE);
    hub->addObserver(this, &QMPveScene::onRequestPauseOrResume, EVENT_GAME_RESUME);
    hub->addObserver(this, &QMPveScene::onDebugChangeLine, EVENT_DEBUG_CHANGE_LINE);
    hub->addServerObserver(this, &QMPveScene::onGetSubmitStoryResult, pb::OnReqSubmitStoryResult, 0);
    hub->addServerObserver(this, &QMPveScene::onReqSubmitDungeonResult, pb::OnReqSubmitDungeonResult, 0);
}

void QMPveScene::onExit() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    for (int id : {EVENT_CREATE_ENEMY, EVENT_OPEN_SETTING_DIALOG, EVENT_CLOSE_SETTING_DIALOG, EVENT_GAME_PAUSE,
                   EVENT_GAME_RESUME, EVENT_DEBUG_CHANGE_LINE}) {
        hub->removeObserver(this, id);
    }
    hub->removeServerObserver(this, pb::OnReqSubmitStoryResult);
    hub->removeServerObserver(this, pb::OnReqSubmitDungeonResult);
    QMBattleFieldScene::onExit();
}

// --- set-up -----------------------------------------------------------------

void QMPveScene::addBackground(const std::string& sceneFile, bool mirrored) {
    const std::string file = "pic/level/" + sceneFile + ".jpg";
    // A missing picture gives an empty sprite instead of null, because the position calls and the
    // scroll step below use the pointers unchecked.
    m_bg = engine::Sprite::create(file);
    if (m_bg == nullptr) m_bg = engine::Sprite::create();
    m_bg->setPosition(engine::Vec2(640, 360));
    m_bgLayer->addChild(m_bg, -1);
    if (!mirrored) return;
    // The second picture sits 1280 to the right of the first and is flipped, so the two edges that
    // meet are the same edge of the picture and no seam shows, neither here nor after a wrap.
    m_bg2 = engine::Sprite::create(file);
    if (m_bg2 == nullptr) m_bg2 = engine::Sprite::create();
    m_bg2->setPosition(engine::Vec2(1920, 360));
    m_bg2->setFlippedX(true);
    m_bgLayer->addChild(m_bg2, -1);
    schedule(
        [this](float dt) {
            for (engine::Sprite* bg : {m_bg, m_bg2}) {
                bg->setPositionX(bg->getPositionX() - kScrollSpeed * dt);
                // A picture whose centre has passed -640 jumps ahead by two widths of 1280. At
                // -645 it goes to 1915 while the other stands at 635, so they remain 1280 apart.
                // Adding 2560 rather than setting a fixed place keeps the overshoot of the frame.
                if (bg->getPositionX() < -640.0f) bg->setPositionX(bg->getPositionX() + 2560.0f);
            }
        },
        "bgMove");
}

void QMPveScene::SetStage(StoryType storyType, int chapterId, int stageId) {
    // The choice must be in the state before enterBattle runs: the guide test in onEnterGame reads
    // it at once, and later onCreateEnemy, onGameEnd and the start reply read it again. A missing
    // table ends like a missing row, with the battle refused.
    QMGameState* state = QMGameState::getInstance();
    state->pveKind = PveKind::Story;
    state->storyType = storyType;
    state->chapterId = chapterId;
    state->stageId = stageId;
    const QMStageInfo* stages = QMDataManager::getInstance()->m_StageInfo.get();
    enterBattle(stages ? stages->getStageInfo(storyType, chapterId, stageId) : nullptr, false,
                "stage " + std::to_string(storyType) + "/" + std::to_string(chapterId) + "/" +
                    std::to_string(stageId));
}

void QMPveScene::setDungeon(DungeonType type, DungeonDifficult difficulty) {
    // The story fields keep their old values here; pveKind tells the readers which set counts.
    // Dungeons get the scrolling double background, story stages the still one.
    QMGameState* state = QMGameState::getInstance();
    state->pveKind = PveKind::Dungeon;
    state->dungeonType = type;
    state->dungeonDifficult = difficulty;
    const QMStageDungeonInfo* dungeons = QMDataManager::getInstance()->m_StageDungeonInfo.get();
    enterBattle(dungeons ? dungeons->getDungeonInfo(type, difficulty) : nullptr, true,
                "dungeon " + std::to_string(type) + "/" + std::to_string(difficulty));
}

// Common way in for both kinds of battle. Both checks come before the preloading and the
// background, so a refused battle costs no loading and leaves no half-built field. The text in
// `what` serves the log only.
void QMPveScene::enterBattle(const StageBase* row, bool mirrored, const std::string& what) {
    if (row == nullptr) {
        engine::logError("PvE scene: no row for %s; the battle is not started", what.c_str());
        refuseBattle();
        return;
    }
    // The waves must be handed over before hasWaves is asked, as the answer depends on what the
    // spawner could use of them.
    m_spawner->setWaves(row->waves);
    // Nothing to fight would be a win for nothing.
    if (!m_spawner->hasWaves()) {
        engine::logError("PvE scene: %s names no wave that spawns; the battle is not started", what.c_str());
        refuseBattle();
        return;
    }
    m_spawner->preloadMaps();
    // The same enemyConfigId is looked up again at each spawn in onCreateEnemy, so what is loaded
    // here is the group the fight draws from.
    QMBattlePreload::enemies(row->enemyConfigId);
    addBackground(row->sceneFile, mirrored);
    onEnterGame();
}

void QMPveScene::refuseBattle() {
    QMSharedInterface::getInstance()->addToast(kNoBattleToast);
    // The spawner goes with this scene; the blackboard must not keep naming it
    // (a battle still showing keeps its own).
    QMGameState* state = QMGameState::getInstance();
    // Compared with this scene's own spawner first: another battle may have entered its spawner
    // since, and clearing that one would leave it without waves.
    if (state->stageController == m_spawner) state->stageController = nullptr;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (running != nullptr && running != this) {
        // Handed over but not shown yet: the screen the player started from stays.
        director->replaceScene(running);
    } else {
        // Reached when this scene is already the running one, or when none is running; there is
        // then no earlier screen to stay on.
        QMUIManager::getInstance()->EnterMainMenu();
    }
}

void QMPveScene::onEnterGame() {
    m_hud->showPrepareUI();
    // Guide group 3 opens over the preparation menu for stage 2 while the player's current group
    // is 4 or lower; at group 5 or above nothing is shown.
    if (QMGuideState::currentGroup() <= 4 && stageOpenNotPassed(2)) showGuide(3);
}

// --- phases -----------------------------------------------------------------

void QMPveScene::onToBattle() {
    QMGameState* state = QMGameState::getInstance();
    int sound = kShipSound;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
    // One ship and one team per battle, whatever the replies do.
    if (state->getShip() != nullptr || !state->heroes.empty()) {
        engine::logError("PvE scene: the battle was already set up; a second start is ignored");
        return;
    }
    QMBaseShip* ship = QMBaseShip::create();
    // A ship that cannot be made does not stop the battle: the state keeps null, which the other
    // hooks and the controller's result check all test for.
    if (ship != nullptr) {
        ship->setCamp(UnitCamp::Player);
        ship->setPosition(engine::Vec2(Constant::SHIP_WIDTH * 0.5f, Constant::SHIP_HEIGHT * 0.5f));
        m_shipLayer->addChild(ship);
        state->ship = ship;
    }
    PlayerNetData* player = PlayerNetData::getInstance();
    const pb::PBTeam* team = player->getTeam(TEAM_STORY, 1);
    // Team slots are numbered 1 to 6, grid places and hero slots 0 to 5, hence slot - 1 below.
    // Slot 4 of the team stands on grid place 3. Without a team the loop does not run at all and
    // no hero is created.
    for (int slot = 1; slot <= 6 && team != nullptr; ++slot) {
        auto it = team->slots().find(slot);
        // The map gives a hero id per slot; a slot that is absent or holds 0 or less is empty.
        // Gaps are kept: heroes in slots 1 and 3 do not move together.
        if (it == team->slots().end() || it->second <= 0) continue;
        // A hero the player does not own (a stale saved team) stays out of the fight.
        if (player->getHero(it->second) == nullptr) continue;
        QMBaseHero* hero = QMHeroManager::getInstance()->createHero(player->getHeroValue(it->second));
        if (hero == nullptr) continue;
        hero->setCamp(UnitCamp::Player);
        // The hero joins both the layer and the battle state, but is not set active yet; that
        // waits for onBattleStart, once the 2 s are over.
        m_unitLayer->addChild(hero);
        state->heroes.push_back(hero);
        hero->setPosition(VornTools::getHeroGridPos(slot - 1));
        hero->setSlot(slot - 1);
        // The portrait of its skill button, shown when the fight's menu opens.
        engine::TextureCache::getInstance()->addImage(QMHeroLook::iconPicture(it->second));
    }
    // The saved setting decides whether the hand or the AI begins the fight. It is read after the
    // team has been created, so the AI starts with its heroes in the state.
    if (QMUserSetting::getInstance()->autoBattle) {
        if (QMAutoAI* autoAI = state->autoAI.get()) autoAI->start();
    }
    // Last, because the fight's menu shows the heroes that the loop above has put into the state.
    m_hud->showBattleUI();
}

void QMPveScene::onBattleStart() {
    QMGameState* state = QMGameState::getInstance();
    // This is where waiting ends for everyone: the spawner starts its stage, and heroes and ship,
    // placed during onToBattle, are set active. Enemies need no such step, as onCreateEnemy sets
    // each one active when it spawns.
    if (state->stageController != nullptr) state->stageController->startStage();
    for (QMUnit* hero : state->liveHeroes()) hero->setActive(true);
    if (QMBaseShip* ship = state->getShip()) ship->setActive(true);
    // Guide group 7 belongs to the start of the fight in stage 3 and shows while the current group
    // is 8 or lower.
    if (QMGuideState::currentGroup() <= 8 && stageOpenNotPassed(3)) showGuide(7);
}

void QMPveScene::onGameResult(bool) {
    QMGameState* state = QMGameState::getInstance();
    // Decided: nothing more comes, not even a boss still waiting for its entrance.
    if (state->stageController != nullptr) state->stageController->stopStage();
    // Both sides are told whatever the result was, so the win flag is not used. Units already dead
    // are passed over; they may still be in the lists.
    for (QMUnit* unit : state->liveHeroes()) {
        if (!unit->isDead()) unit->onGameEnd();
    }
    for (QMUnit* unit : state->liveEnemies()) {
        if (!unit->isDead()) unit->onGameEnd();
    }
}

void QMPveScene::onGameEnd(bool win) {
    QMGameState* state = QMGameState::getInstance();
    // Sends the result and nothing more. The end dialog waits for the matching reply, handled by
    // onGetSubmitStoryResult or onReqSubmitDungeonResult.
    if (state->pveKind == PveKind::Story) {
        auto body = std::make_unique<pb::ReqSubmitStoryResultData>();
        body->set_storytype(state->storyType);
        body->set_chapterid(state->chapterId);
        body->set_stageid(state->stageId);
        const QMBaseShip* ship = state->getShip();
        // A story result also reports the hit points the ship has left; with no ship, or a ship
        // without a state, that is 0. Dungeon results carry no such value.
        body->set_lefthp(ship && ship->getState() ? ship->getState()->getCurHp() : 0);
        body->set_iswin(win);
        HttpTool::getInstance()->send(pb::ReqSubmitStoryResult, std::move(body), true);
    } else {
        auto body = std::make_unique<pb::ReqSubmitDungeonResultData>();
        body->set_dungeontype(state->dungeonType);
        body->set_difficult(state->dungeonDifficult);
        body->set_iswin(win);
        HttpTool::getInstance()->send(pb::ReqSubmitDungeonResult, std::move(body), true);
    }
    // onGameResult has already stopped the spawner once; the AI, however, keeps running through
    // the Result phase and is stopped only here.
    if (state->stageController != nullptr) state->stageController->stopStage();
    if (QMAutoAI* autoAI = state->autoAI.get()) autoAI->stop();
}

void QMPveScene::onGetSubmitStoryResult(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* body = response.body<pb::OnReqSubmitStoryResultData>();
    if (body == nullptr) return;
    PlayerNetData* player = PlayerNetData::getInstance();
    // The reply lists only records that changed, possibly of stages other than the one just
    // played, so each is found by its own three keys. A known record is updated in place, an
    // unknown one is added whole.
    for (const pb::PBStageRecord& changed : body->changedrecords()) {
        pb::PBStageRecord* record =
            player->getStageRecord(static_cast<StoryType>(changed.storytype()), changed.chapterid(), changed.stageid());
        if (record == nullptr) {
            player->addStageRecord(changed);
            continue;
        }
        record->set_stagestate(changed.stagestate());
        record->set_star1(changed.star1());
        record->set_star2(changed.star2());
        record->set_star3(changed.star3());
        record->set_dailycount(changed.dailycount());
    }
    QMGameState* state = QMGameState::getInstance();
    // The new-stage flag and the rewards go into the state before showGameEndDialog is called, so
    // that they are there when the dialog opens.
    state->passNewStage = body->passnewstage();
    for (const pb::PBReward& reward : body->rewards()) {
        state->addAwards(static_cast<RewardMainType>(reward.maintype()), reward.subtype(), reward.count());
    }
    // Win or loss comes from the local battle state, not from the reply, and uses the same test as
    // the controller, so the dialog agrees with what was submitted.
    const bool win = state->result != BattleResult::Lose;
    if (win) {
        engine::Analytics::getInstance()->finishLevel(levelName());
    } else {
        engine::Analytics::getInstance()->failLevel(levelName());
    }
    m_hud->showGameEndDialog(win);
}

void QMPveScene::onReqSubmitDungeonResult(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* body = response.body<pb::OnReqSubmitDungeonResultData>();
    if (body == nullptr) return;
    QMGameState* state = QMGameState::getInstance();
    // Dungeons have no stage records to update and report no level to the analytics; only the
    // rewards are taken over before the dialog opens.
    for (const pb::PBReward& reward : body->rewards()) {
        state->addAwards(static_cast<RewardMainType>(reward.maintype()), reward.subtype(), reward.count());
    }
    m_hud->showGameEndDialog(state->result != BattleResult::Lose);
}

// --- frame ------------------------------------------------------------------

void QMPveScene::stepController(float dt) { m_controller->update(dt); }

// --- creation events --------------------------------------------------------

void QMPveScene::onCreateEnemy(int, void* data) {
    // Answers a spawn request and hands the new enemy back through request->result. On each early
    // return that field stays as the sender left it, so the sender has to preset it to tell a
    // failure.
    auto* request = static_cast<CreateEnemyPayload*>(data);
    if (request == nullptr) return;
    QMGameState* state = QMGameState::getInstance();
    QMDataManager* tables = QMDataManager::getInstance();
    // Stays 0 when the table or the row is missing. The lookup below is still made with it, and if
    // it finds nothing the log names group 0.
    int enemyConfigId = 0;
    if (state->pveKind == PveKind::Story) {
        const Stage_Info* row = tables->m_StageInfo
            ? tables->m_StageInfo->getStageInfo(state->storyType, state->chapterId, state->stageId)
            : nullptr;
        enemyConfigId = row ? row->enemyConfigId : 0;
    } else {
        const StageDungeon_Info* row = tables->m_StageDungeonInfo
            ? tables->m_StageDungeonInfo->getDungeonInfo(state->dungeonType, state->dungeonDifficult)
            : nullptr;
        enemyConfigId = row ? row->enemyConfigId : 0;
    }
    const EnemyValue* value =
        tables->m_StageEnemyInfo ? tables->m_StageEnemyInfo->getEnemyValue(enemyConfigId, request->enemyId) : nullptr;
    if (value == nullptr) {
        engine::logError("PvE scene: enemy %d is not in enemy group %d; not spawned", request->enemyId, enemyConfigId);
        return;
    }
    QMBaseEnemy* enemy = QMEnemyManager::getInstance()->createZombie(*value);
    if (enemy == nullptr) return;
    enemy->setPosition(engine::Vec2(request->x, request->y));
    enemy->setCamp(UnitCamp::Enemy);
    enemy->setActive(true);
    // Done after setPosition, so the colliders are worked out with the enemy already at its spawn
    // point and not where it was created.
    for (QMCollider* collider : enemy->getColliders()) collider->calCollider();
    m_unitLayer->addChild(enemy);
    // From here on the enemy counts in checkGameResult: as long as it is alive, the battle cannot
    // be won.
    state->enemies.push_back(enemy);
    request->result = enemy;
    // Comes last, when the enemy already has its place, its layer and its entry in the state.
    if (request->isBoss) enemy->setBoss();
}

// --- time stop --------------------------------------------------------------

// The ship waits and no wave comes while a main skill holds the field.
void QMPveScene::onTimeStopChanged(bool stopped) {
    // Only ship and spawner are handled here. Both may be missing, the ship when it could not be
    // made and the spawner after a refused battle, so each is tested. Energy needs no call,
    // because the controller reads timeStop itself.
    QMGameState* state = QMGameState::getInstance();
    QMBaseShip* ship = state->getShip();
    if (stopped) {
        if (ship != nullptr) ship->pause();
        if (state->stageController != nullptr) state->stageController->pauseStage();
    } else {
        if (ship != nullptr) ship->resume();
        if (state->stageController != nullptr) state->stageController->resumeStage();
    }
}

// --- pause ------------------------------------------------------------------

void QMPveScene::gamePause() {
    // A second pause must not get past this line: it would empty the list, find every node already
    // paused and collect nothing, and the resume would then wake no one.
    if (pausedByGame_) return;
    pausedByGame_ = true;
    suspended_.clear();
    for (engine::Layer* layer : {m_bgLayer, m_shipLayer, m_unitLayer, m_bulletLayer, m_lowerEffectLayer,
                                 m_upperEffectLayer, m_hitEffectLayer}) {
        // Only nodes running at this moment are noted. A ship already paused by a time stop is not
        // in the list and so stays paused after gameResume, until the time stop itself ends.
        collectRunning(layer, suspended_);
    }
    // Kept apart from the collecting, so the walk through all layers sees the field as it was
    // before the first node was paused.
    for (const auto& node : suspended_) node->pause();
    m_hud->pause();
    QMGameState* state = QMGameState::getInstance();
    // The flag is for code that runs outside the paused nodes; the controller's energy growth
    // tests it.
    state->paused = true;
    if (state->stageController != nullptr) state->stageController->pauseStage();
    // The scene's own update stops too, and with it the stepping of the controller, so the phase
    // timers stand still during the pause.
    unscheduleUpdate();
}

void QMPveScene::gameResume() {
    // A resume without a pause does nothing. Otherwise it would wake the spawner and schedule the
    // update a second time.
    if (!pausedByGame_) return;
    pausedByGame_ = false;
    for (const auto& node : suspended_) node->resume();
    // Gives up the references; a node that left the tree during the pause can be freed now.
    suspended_.clear();
    m_hud->resume();
    QMGameState* state = QMGameState::getInstance();
    state->paused = false;
    if (state->stageController != nullptr) state->stageController->resumeStage();
    scheduleUpdate();
}

// The settings dialog and the pause events share one flag, not a count. If the dialog opens and
// EVENT_GAME_PAUSE follows, the first resume of either kind ends the pause.
void QMPveScene::onOpenSettingDialog(int, void*) { gamePause(); }

void QMPveScene::onCloseSettingDialog(int, void*) { gameResume(); }

void QMPveScene::onRequestPauseOrResume(int eventId, void*) {
    // One handler is registered for both events, so the id tells them apart.
    if (eventId == EVENT_GAME_PAUSE) {
        gamePause();
    } else {
        gameResume();
    }
}

// --- debug lines ------------------------------------------------------------

void QMPveScene::onDebugChangeLine(int, void* data) {
    auto* request = static_cast<DebugLinePayload*>(data);
    if (request == nullptr) return;
    QMDataManager* tables = QMDataManager::getInstance();
    // The request gives a place on the field, the tables keep the distance from the left edge of
    // the enemy area, which is the reverse of makeRangeLine. With an edge at 400, a line moved to
    // 650 is kept as 250 and would be drawn at 650 again. The cast drops any fraction.
    const int offset = static_cast<int>(static_cast<float>(request->x) - Constant::ENEMY_AREA_LEFT);
    if (request->line == 1) {
        m_rangeLineOne->setPositionX(static_cast<float>(request->x));
        tables->m_DebugEnemyLineOne = offset;
    } else if (request->line == 2) {
        m_rangeLineTwo->setPositionX(static_cast<float>(request->x));
        tables->m_DebugEnemyLineTwo = offset;
    }
    // Both offsets are written each time, the untouched one with the value it already has. A line
    // number other than 1 or 2 moves nothing and only stores the current values again.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("DEBUG_ENEMY_AREA_LINE_ONE", tables->m_DebugEnemyLineOne);
    store->setIntegerForKey("DEBUG_ENEMY_AREA_LINE_TWO", tables->m_DebugEnemyLineTwo);
    store->flush();
}
