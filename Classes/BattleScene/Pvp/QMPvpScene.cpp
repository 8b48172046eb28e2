/*
 * Builds the field, HUD, auto battle and phase controller of one fight, then carries out the steps
 * the controller hands it. setArena or setTower must come before the preparation phase, because
 * the menu, the opponent's entry and the result request read the kind and the opponent record from
 * the battle state. The saved team and that record become units in the shared hero list, which
 * later steps walk to activate or end them. The last step sends the result, and a dialog opens
 * only when the server's reply comes back through the observers.
 */
#include "Classes/BattleScene/Pvp/QMPvpScene.h"

#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include "message.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Teams number their slots from 1 to 6, while grid places and setSlot count from 0, so slot 1
// becomes index 0 and slot 6 index 5.
constexpr int kSlots = 6;

// Everything but Lose counts as a win. The result is read when it is sent and again when the reply
// arrives, so it must be decided before onGameEnd and stay unchanged until the dialog is open.
bool won() { return QMGameState::getInstance()->result != BattleResult::Lose; }

} // namespace

QMPvpScene* QMPvpScene::createScene() { return engine::makeAutoreleased<QMPvpScene>(); }

bool QMPvpScene::init() {
    if (!engine::Scene::init()) return false;
    QMGameState* state = QMGameState::getInstance();
    state->mode = GameMode::Pvp;
    // The HUD's and the hero badges' frames (the loading scene may have read them already).
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/battle.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pic/hero/hero.plist");

    addFieldLayers();
    m_bg = engine::Sprite::create(kBackground);
    // If the picture cannot be loaded, an empty sprite takes its place, so the lines below still
    // have a node to position and the fight can go on without a background.
    if (m_bg == nullptr) m_bg = engine::Sprite::create();
    m_bg->setPosition(engine::Vec2(Constant::WIN_WIDTH * 0.5f, Constant::WIN_HEIGHT * 0.5f));
    m_bgLayer->addChild(m_bg);

    m_hud = QMPvpUILayer::create();
    // A missing HUD or controller fails the whole set-up, since the phase steps use both pointers
    // without checking them.
    if (m_hud == nullptr) return false;
    addChild(m_hud);
    QMPvpAutoAI* autoAI = QMPvpAutoAI::create();
    // The battle state gets its own reference to the auto battle; onBattleStart and onGameEnd
    // reach it through there, as the scene keeps no member for it.
    state->pvpAutoAI = autoAI;
    addChild(autoAI);
    m_controller = QMPvpController::create(this);
    if (m_controller == nullptr) return false;
    addChild(m_controller);
    scheduleUpdate();
    return true;
}

void QMPvpScene::onEnter() {
    QMBattleFieldScene::onEnter();
    // Registered on entering and removed in onExit under the same message ids, so a result reply
    // reaches this scene only while it is on stage. A new observer here needs its removal there.
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->addServerObserver(this, &QMPvpScene::onReqSubmitPvpResult, pb::OnReqSubmitPvpResult, 0);
    hub->addServerObserver(this, &QMPvpScene::onReqSubmitTowerResult, pb::OnReqSubmitTowerResult, 0);
}

void QMPvpScene::onExit() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->removeServerObserver(this, pb::OnReqSubmitPvpResult);
    hub->removeServerObserver(this, pb::OnReqSubmitTowerResult);
    QMBattleFieldScene::onExit();
}

// --- set-up -----------------------------------------------------------------

void QMPvpScene::setArena(const pb::PBPvpUserBaseInfo* opponent) {
    // Only the needed fields are taken over and the pointer is not kept. The new record replaces
    // the one of an earlier fight.
    QMGameState* state = QMGameState::getInstance();
    state->pvpKind = PvpKind::Arena;
    auto record = std::make_unique<PvpOpponentData>();
    if (opponent != nullptr) {
        record->id = opponent->userid();
        record->name = opponent->nickname();
        record->level = opponent->level();
        record->power = opponent->pvpce();
    }
    // Its team comes with the start reply.
    state->opponent = std::move(record);
}

void QMPvpScene::setTower(int floor, const std::map<int, pb::PBHeroValue*>& heroes) {
    QMGameState* state = QMGameState::getInstance();
    state->pvpKind = PvpKind::Tower;
    auto record = std::make_unique<PvpOpponentData>();
    // The floor number doubles as the opponent's id, which onGameEnd sends back as the tower
    // layer: floor 12 gives id 12, level 12 and layer 12 in the result.
    record->id = floor;
    record->level = floor;
    record->name = "第" + std::to_string(floor) + "层";
    record->calHeroValue(heroes);
    state->opponent = std::move(record);
}

// --- phases -----------------------------------------------------------------

void QMPvpScene::onEnterPvp() { m_hud->showPrepareMenu(); }

void QMPvpScene::onToBattle() {
    QMGameState* state = QMGameState::getInstance();
    PlayerNetData* player = PlayerNetData::getInstance();
    const pb::PBTeam* team = player->getTeam(TEAM_PVP, 1);
    // With no saved team the loop does not run and the player's side stays empty, which the
    // controller counts as eliminated.
    for (int slot = 1; slot <= kSlots && team != nullptr; ++slot) {
        auto it = team->slots().find(slot);
        // A slot missing from the map and a hero id of 0 or less both mean an empty place.
        if (it == team->slots().end() || it->second <= 0) continue;
        // A hero the player does not own (a stale saved team) stays out of the fight.
        if (player->getHero(it->second) == nullptr) continue;
        QMBaseHero* hero = QMHeroManager::getInstance()->createHero(player->getHeroValue(it->second));
        if (hero == nullptr) continue;
        // The layer puts the unit on the field, the hero list puts it into the fight:
        // onBattleStart and onGetBattleResult reach units only through the battle state.
        m_unitLayer->addChild(hero);
        state->heroes.push_back(hero);
        hero->setPosition(VornTools::getPVPHeroGridPos(slot - 1, static_cast<int>(UnitCamp::Player)));
        hero->setSlot(slot - 1);
        hero->setCamp(UnitCamp::Player);
    }
    m_hud->showBattleMenu();
    int sound = kEnterSound;
    // The event carries the address of a local variable, so observers must read it during the call
    // and not keep it.
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
}

void QMPvpScene::onOpponentEnter() {
    QMGameState* state = QMGameState::getInstance();
    for (int slot = 1; slot <= kSlots && state->opponent; ++slot) {
        const QMHeroValue* value = state->opponent->getHeroValue(slot);
        // An empty slot of the record is skipped without closing the gap, so the other heroes keep
        // the places their own slots give them.
        if (value == nullptr) continue;
        QMBaseHero* hero = QMHeroManager::getInstance()->createHero(*value);
        if (hero == nullptr) continue;
        m_unitLayer->addChild(hero);
        state->heroes.push_back(hero);
        hero->setPosition(VornTools::getPVPHeroGridPos(slot - 1, static_cast<int>(UnitCamp::Opponent)));
        hero->setSlot(slot - 1);
        hero->setFlipX(true);
        hero->setCamp(UnitCamp::Opponent);
        hero->playFleshEffect();
    }
    m_hud->playBattleStartAni2();
}

void QMPvpScene::onBattleStart() {
    QMGameState* state = QMGameState::getInstance();
    // The list holds both camps, so the two teams become active in the same step, however far
    // apart they entered.
    for (QMUnit* unit : state->liveHeroes()) unit->setActive(true);
    QMPvpAutoAI* autoAI = state->pvpAutoAI.get();
    if (autoAI == nullptr) return;
    autoAI->start();
    if (QMUserSetting::getInstance()->pvpAutoBattle) autoAI->startPlayerAuto();
}

void QMPvpScene::onGetBattleResult() {
    for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) {
        if (!unit->isDead()) unit->onGameEnd();
    }
}

void QMPvpScene::onGameEnd() {
    QMGameState* state = QMGameState::getInstance();
    // The id is a user id in the arena and a floor number in the tower; without a record 0 is
    // sent.
    const int opponentId = state->opponent ? state->opponent->id : 0;
    if (state->pvpKind == PvpKind::Arena) {
        auto body = std::make_unique<pb::ReqSubmitPvpResultData>();
        body->set_targetuserid(opponentId);
        body->set_iswin(won());
        HttpTool::getInstance()->send(pb::ReqSubmitPvpResult, std::move(body), true);
    } else {
        auto body = std::make_unique<pb::ReqSubmitTowerResultData>();
        body->set_layer(opponentId);
        body->set_iswin(won());
        HttpTool::getInstance()->send(pb::ReqSubmitTowerResult, std::move(body), true);
    }
    if (QMPvpAutoAI* autoAI = state->pvpAutoAI.get()) autoAI->stop();
}

// The scene drives the controller by hand through this hook, which is why init schedules only the
// scene's own update.
void QMPvpScene::stepController(float dt) { m_controller->update(dt); }

// --- result replies ---------------------------------------------------------

void QMPvpScene::onReqSubmitPvpResult(const QMHttpResponse& response) {
    // A reply with an error code ends here: no dialog opens and no reward is booked. The tower
    // handler keeps the same rule.
    if (response.rstCode != 0) return;
    const auto* body = response.body<pb::OnReqSubmitPvpResultData>();
    if (body == nullptr) return;
    // The arena's rewards are the dialog's to show; the player state has them from the reply's refresh.
    std::vector<Reward> rewards;
    for (const pb::PBReward& reward : body->rewards()) {
        rewards.push_back({reward.maintype(), reward.subtype(), reward.count()});
    }
    m_hud->showAreneEndDialog(won(), body->oldrank(), body->newrank(), rewards);
}

void QMPvpScene::onReqSubmitTowerResult(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* body = response.body<pb::OnReqSubmitTowerResultData>();
    if (body == nullptr) return;
    QMGameState* state = QMGameState::getInstance();
    // The arena dialog is handed its rewards, but this one gets only the win flag, so the rewards
    // are booked in the battle state before it opens.
    for (const pb::PBReward& reward : body->rewards()) {
        state->addAwards(static_cast<RewardMainType>(reward.maintype()), reward.subtype(), reward.count());
    }
    // The recorded floor is the one the server reports, not the one just fought.
    PlayerNetData::getInstance()->setEventRecord(EVENT_TOWER_LAYER, body->curlayer());
    m_hud->showGameEndDialog(won());
}
