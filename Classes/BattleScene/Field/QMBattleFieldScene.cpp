/*
 * Builds the layers of a battle scene and turns battle events into bullets, area effects, hit
 * effects, time stops and camera shakes. Observers are registered while the scene is entered;
 * their handlers put new objects into a layer for drawing and, for bullets and area effects, into
 * QMGameState, which the time stop and the sweep work from. A frame steps the controller, then the
 * colliders, then removes what was destroyed. addFieldLayers must run before the first event,
 * because the handlers use the layers unchecked.
 */
#include "Classes/BattleScene/Field/QMBattleFieldScene.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Aoe/QMAoeManager.h"
#include "Classes/Battle/Aoe/QMBaseAoe.h"
#include "Classes/Battle/Bullet/QMBaseBullet.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Bullet/QMBulletManager.h"
#include "Classes/Battle/Collider/QMColliderManager.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// Above every unit on the field (their order is 720 - y), below a casting hero
// (raised by 1000 for its cast).
constexpr int kDarkZOrder = 990;

} // namespace

// Layers with equal order draw in the order they are added, so this sequence fixes what covers
// what: lower effects, the optional belowUnits, units, hit effects, upper effects, bullets.
// Changing it changes the picture.
void QMBattleFieldScene::addFieldLayers(engine::Layer* belowUnits) {
    m_bgLayer = engine::Layer::create();
    m_lowerEffectLayer = engine::Layer::create();
    m_unitLayer = engine::Layer::create();
    m_hitEffectLayer = engine::Layer::create();
    m_upperEffectLayer = engine::Layer::create();
    m_bulletLayer = engine::Layer::create();
    addChild(m_bgLayer, -1);
    addChild(m_lowerEffectLayer);
    if (belowUnits != nullptr) addChild(belowUnits);
    addChild(m_unitLayer);
    addChild(m_hitEffectLayer);
    addChild(m_upperEffectLayer);
    addChild(m_bulletLayer);
    m_darkLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    m_darkLayer->setVisible(false);
    // The dark layer sits among the units rather than above their layer, so that a raised caster
    // can stand in front of it while the other units are dimmed.
    m_unitLayer->addChild(m_darkLayer, kDarkZOrder);
    m_shaking = false;
}

void QMBattleFieldScene::onEnter() {
    engine::Scene::onEnter();
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->addObserver(this, &QMBattleFieldScene::onCreateBulletEvent, EVENT_CREATE_BULLET);
    hub->addObserver(this, &QMBattleFieldScene::onCreateAoeEventNew, EVENT_CREATE_AOE);
    hub->addObserver(this, &QMBattleFieldScene::onHeroMainSkillStart, EVENT_HERO_MAIN_SKILL_START);
    hub->addObserver(this, &QMBattleFieldScene::onHeroMainSkillFire, EVENT_HERO_MAIN_SKILL_FIRE);
    hub->addObserver(this, &QMBattleFieldScene::onCreateHitEffect, EVENT_CREATE_HIT_EFFECT);
    hub->addObserver(this, &QMBattleFieldScene::onRequestShakeScreen, EVENT_SHAKE_SCREEN);
    int track = kBattleMusic;
    hub->notify(EVENT_PLAY_MUSIC, &track);
}

void QMBattleFieldScene::onExit() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    // This list must match the registrations in onEnter. An event left out would still be sent to
    // a scene that has been left.
    for (int id : {EVENT_CREATE_BULLET, EVENT_CREATE_AOE, EVENT_HERO_MAIN_SKILL_START, EVENT_HERO_MAIN_SKILL_FIRE,
                   EVENT_CREATE_HIT_EFFECT, EVENT_SHAKE_SCREEN}) {
        hub->removeObserver(this, id);
    }
    engine::Scene::onExit();
    // The game state and the colliders are held by singletons that outlive the scene, so they are
    // emptied here; otherwise the next battle would start with what this one left.
    QMGameState::getInstance()->reset();
    QMColliderManager::getInstance()->ClearAllCollider();
    int track = kMenuMusic;
    hub->notify(EVENT_PLAY_MUSIC, &track);
}

// --- frame ------------------------------------------------------------------

void QMBattleFieldScene::update(float dt) {
    // The order matters: colliders are tested against this frame's movement, and the sweep comes
    // last so that objects destroyed in either step go in the same frame.
    stepController(dt);
    QMColliderManager::getInstance()->RunColliderSystem(dt);
    ClearDestroyedObject();
}

void QMBattleFieldScene::ClearDestroyedObject() { QMGameState::getInstance()->sweep(); }

// --- creation events --------------------------------------------------------

void QMBattleFieldScene::onCreateBulletEvent(int, void* data) {
    auto* request = static_cast<CreateBulletPayload*>(data);
    if (request == nullptr || request->config == nullptr) return;
    QMBaseBullet* bullet = QMBulletManager::getInstance()->createBullet(request->config);
    if (bullet == nullptr) return;
    bullet->setPosition(engine::Vec2(request->x, request->y));
    // The shooter is held by a handle that may be empty by now; the bullet then keeps the camp it
    // was created with.
    if (QMUnit* shooter = request->config->shooter.get()) bullet->setCamp(shooter->getCamp());
    m_bulletLayer->addChild(bullet);
    // Besides being drawn, the bullet must be in this list, or a time stop would not freeze it.
    QMGameState::getInstance()->bullets.push_back(bullet);
}

void QMBattleFieldScene::onCreateAoeEventNew(int, void* data) {
    auto* request = static_cast<CreateAoePayload*>(data);
    if (request == nullptr || request->config == nullptr) return;
    const QMAoeInfo* table = QMDataManager::getInstance()->m_AoeInfo.get();
    // The row only decides the layer. Without a table or a row the effect is still created and
    // goes above the units, with no log entry.
    const Aoe_Info* row = table ? table->getInfoById(request->config->id) : nullptr;
    QMBaseAoe* aoe = QMAoeManager::getInstance()->createAoe(request->config);
    if (aoe == nullptr) return;
    // Only 2 means below the units; any other layer goes above them, so an
    // effect always has a parent and is drawn.
    engine::Layer* layer = (row != nullptr && row->aniLayer == 2) ? m_lowerEffectLayer : m_upperEffectLayer;
    if (row != nullptr && row->aniLayer != 1 && row->aniLayer != 2) {
        engine::logError("battle scene: area effect %d names layer %d; drawn above the units", row->id, row->aniLayer);
    }
    layer->addChild(aoe);
    aoe->setPosition(engine::Vec2(request->x, request->y));
    if (QMUnit* caster = request->config->caster.get()) aoe->setCamp(caster->getCamp());
    QMGameState::getInstance()->aoes.push_back(aoe);
}

void QMBattleFieldScene::onCreateHitEffect(int, void* data) {
    auto* request = static_cast<HitEffectPayload*>(data);
    if (request == nullptr) return;
    engine::SkeletonAnimation* hit =
        SkeletonManager::getInstance()->createAnimation("spine/effect/hit.json", "spine/effect/hit.atlas");
    if (hit == nullptr) return;
    hit->setScale(0.5f);
    hit->setPosition(engine::Vec2(request->x, request->y));
    m_hitEffectLayer->addChild(hit);
    engine::TrackEntry* entry = hit->setAnimation(0, request->aniName, false);
    hit->setTrackCompleteListener(entry, [hit](engine::TrackEntry*) {
        // Removal waits kHitEffectLinger after the animation ends and runs from the node's own
        // schedule, not inside the skeleton's track callback.
        hit->scheduleOnce([hit](float) { hit->removeFromParent(); }, kHitEffectLinger, "remove");
    });
}

// --- time stop --------------------------------------------------------------

void QMBattleFieldScene::freezeForTimeStop(QMEnity* entity) {
    if (entity == nullptr) return;
    entity->freeze();
    // Kept as a handle, since the entity may be destroyed before the stop ends.
    frozenByTimeStop_.emplace_back(entity);
}

void QMBattleFieldScene::onHeroMainSkillStart(int, void* data) {
    QMGameState* state = QMGameState::getInstance();
    // Counted even when time is already stopped, so overlapping casts share one stop. Hero A
    // starts (1, freeze), hero B starts (2), one fires (1, still stopped), the other fires (0,
    // thaw).
    ++state->mainSkillCount;
    if (state->timeStop) return;
    auto* caster = static_cast<QMUnit*>(data);
    frozenByTimeStop_.clear();
    for (QMUnit* hero : state->liveHeroes()) {
        // The caster keeps moving so that its skill can play. With a null caster, all live heroes
        // are frozen.
        if (hero != caster) freezeForTimeStop(hero);
    }
    // The set is taken once, at the start of the stop; objects created later are not added to it.
    for (QMEnity* bullet : QMGameState::live(state->bullets)) freezeForTimeStop(bullet);
    for (QMEnity* aoe : QMGameState::live(state->aoes)) freezeForTimeStop(aoe);
    for (QMUnit* enemy : state->liveEnemies()) freezeForTimeStop(enemy);
    m_darkLayer->setVisible(true);
    // The hook runs before state->timeStop changes, here and at the end of the stop, so an
    // override must use its argument and not the state.
    onTimeStopChanged(true);
    state->timeStop = true;
}

void QMBattleFieldScene::onHeroMainSkillFire(int, void*) {
    QMGameState* state = QMGameState::getInstance();
    // A skill that fires with no stop running changes nothing, not even the count.
    if (!state->timeStop) return;
    if (--state->mainSkillCount > 0) return;
    state->mainSkillCount = 0;
    // Exactly what the stop froze (also the first caster of a nested stop). A
    // unit under a freeze buff thaws here but its skeleton stays still: the
    // unit counts that hold apart and keeps its skeleton paused until it ends.
    for (const QMHandle<QMEnity>& entry : frozenByTimeStop_) {
        // Entities destroyed during the stop give null here and are skipped.
        if (QMEnity* entity = entry.get()) entity->unfreeze();
    }
    frozenByTimeStop_.clear();
    m_darkLayer->setVisible(false);
    onTimeStopChanged(false);
    state->timeStop = false;
}

// --- shake ------------------------------------------------------------------

void QMBattleFieldScene::onRequestShakeScreen(int, void*) { shakeScreen(); }

void QMBattleFieldScene::shakeScreen() {
    // A request during a running shake is dropped, so offsets do not pile up. The flag is set only
    // once a camera is found; otherwise it would stay set with no action to clear it.
    if (m_shaking) return;
    engine::Camera* camera = engine::Camera::getDefaultCamera(this);
    if (camera == nullptr) return;
    m_shaking = true;
    // The moves add up to zero, 3 - 8 + 9 - 4 in x and 3 - 7 + 6 - 2 in y, so the camera ends
    // where it began after 0.12 s. Keep that sum when changing a step, or the view drifts with
    // each shake.
    camera->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.02f, engine::Vec2(3, 3)), engine::MoveBy::create(0.04f, engine::Vec2(-8, -7)),
        engine::MoveBy::create(0.04f, engine::Vec2(9, 6)), engine::MoveBy::create(0.02f, engine::Vec2(-4, -2)),
        engine::CallFunc::create([this] { m_shaking = false; })));
}
