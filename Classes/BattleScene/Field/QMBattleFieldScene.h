#pragma once
// What the story/dungeon scene and the arena/tower scene share: the
// battlefield's layers, the bullets, area effects and hit effects built from
// the skills' creation events, the main-skill time stop, the screen shake and
// the frame (the scene's controller, the collision pass, then the sweep of
// destroyed bullets, area effects and enemies; fallen heroes stay on the field).
//
//   class QMPvpScene : public QMBattleFieldScene, ... {
//       bool init() override {
//           if (!engine::Scene::init()) return false;
//           addFieldLayers();                   // z -1 background, lower effects, units, hits, upper effects, bullets
//           ...HUD, auto battle, controller...
//           scheduleUpdate();
//       }
//       void stepController(float dt) override { m_controller->update(dt); }
//   };
//
// While on the stage it observes EVENT_CREATE_BULLET, EVENT_CREATE_AOE,
// EVENT_HERO_MAIN_SKILL_START / _FIRE, EVENT_CREATE_HIT_EFFECT and
// EVENT_SHAKE_SCREEN, and plays the battle music; leaving resets the battle
// state and the collision registry and plays the menu music.
//
// The time stop freezes every unit of both lists except the caster, every
// bullet and every area effect; it records what it froze and lifts exactly
// that when the last caster fires. A freeze buff is a hold of the unit's own
// (its time-stop counter), which the unit weighs with this one before it lets
// its skeleton go on.
// Main thread only.

#include "Classes/Battle/Handle/QMHandle.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace engine {
class Layer;
class LayerColor;
} // namespace engine
class QMEnity;

class QMBattleFieldScene : public engine::Scene {
public:
    static constexpr float kHitEffectLinger = 2.0f;
    static constexpr int kBattleMusic = 2;
    static constexpr int kMenuMusic = 1;

    void update(float dt) override;
    void shakeScreen();
    // After the collision pass: destroyed bullets, area effects and enemies
    // leave the field and their lists (QMGameState::sweep).
    virtual void ClearDestroyedObject();

    void onCreateBulletEvent(int eventId, void* data);
    void onCreateAoeEventNew(int eventId, void* data);
    void onHeroMainSkillStart(int eventId, void* data);
    void onHeroMainSkillFire(int eventId, void* data);
    void onCreateHitEffect(int eventId, void* data);
    void onRequestShakeScreen(int eventId, void* data);

    void onEnter() override;
    void onExit() override;

    engine::Layer* getBackgroundLayer() const { return m_bgLayer; }
    engine::Layer* getUnitLayer() const { return m_unitLayer; }
    engine::Layer* getBulletLayer() const { return m_bulletLayer; }
    engine::Layer* getUpperEffectLayer() const { return m_upperEffectLayer; }
    engine::Layer* getLowerEffectLayer() const { return m_lowerEffectLayer; }
    engine::Layer* getHitEffectLayer() const { return m_hitEffectLayer; }
    engine::LayerColor* getDarkLayer() const { return m_darkLayer; }
    bool isShaking() const { return m_shaking; }

protected:
    // Creates and adds, in drawing order, the background layer (z -1), the
    // lower effect layer, `belowUnits` when given (the PvE ship), the unit,
    // hit-effect, upper effect and bullet layers, and the hidden dark layer
    // of the time stop inside the unit layer.
    void addFieldLayers(engine::Layer* belowUnits = nullptr);

    // The scene's phase controller, first in every frame.
    virtual void stepController(float dt) = 0;
    // What else the time stop holds (the ship, the wave spawner).
    virtual void onTimeStopChanged(bool stopped) {}

    engine::Layer* m_bgLayer = nullptr;
    engine::Layer* m_lowerEffectLayer = nullptr;
    engine::Layer* m_unitLayer = nullptr;
    engine::Layer* m_hitEffectLayer = nullptr;
    engine::Layer* m_upperEffectLayer = nullptr;
    engine::Layer* m_bulletLayer = nullptr;
    engine::LayerColor* m_darkLayer = nullptr;
    bool m_shaking = false;

private:
    void freezeForTimeStop(QMEnity* entity);

    // What the current time stop froze, to lift exactly that.
    std::vector<QMHandle<QMEnity>> frozenByTimeStop_;
};
