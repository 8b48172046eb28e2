#pragma once
// The scene of a story-stage or dungeon battle. It builds the battlefield's
// layers, owns the phase controller, the HUD, the auto-battle node and the
// wave spawner, turns the creation events of skills and spawns into battle
// objects, runs the main-skill time stop, pause and resume, screen shake and
// hit effects, submits the result and opens the result dialog.
//
//   auto* scene = QMPveScene::createScene();
//   director->replaceScene(scene);
//   scene->SetStage(STORY_NORMAL, 110001, 1);     // or setDungeon(type, difficulty)
//
// Frame: the controller, the collision pass, then the sweep of everything
// destroyed. Drawing order: background, lower effects, ship, units, hit
// effects, upper effects, bullets, HUD.
//
// Pausing (the pause dialog, the tutorial) suspends exactly what was running
// and resuming wakes exactly that: what a time stop or a freeze buff holds
// stays held. The time stop itself lifts exactly what it froze. Main thread
// only.

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/BattleScene/Pve/QMPveBattleHooks.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class LayerColor;
class SkeletonAnimation;
class Sprite;
} // namespace engine
class QMEnity;
class QMGameUILayer;
class QMHttpResponse;
class QMPveController;

class QMPveScene : public engine::Scene, public QMPveBattleHooks {
public:
    static constexpr int kShipSound = 151004;
    static constexpr float kHitEffectLinger = 2.0f;
    static constexpr float kScrollSpeed = 40.0f;

    static QMPveScene* createScene();
    bool init() override;

    void SetStage(StoryType storyType, int chapterId, int stageId);
    void setDungeon(DungeonType type, DungeonDifficult difficulty);

    void onToBattle() override;
    void onBattleStart() override;
    void onGameResult(bool win) override;
    void onGameEnd(bool win) override;

    void update(float dt) override;
    void gamePause();
    void gameResume();
    void shakeScreen();
    void ClearDestroyedObject();

    void GetCreateBulletEvent(int eventId, void* data);
    void GetCreateAoeEventNew(int eventId, void* data);
    void onHeroMainSkillStart(int eventId, void* data);
    void onHeroMainSkillFire(int eventId, void* data);
    void onCreateHitEffect(int eventId, void* data);
    void onCreateEnemy(int eventId, void* data);
    void onRequestShakeScreen(int eventId, void* data);
    void onOpenSettingDialog(int eventId, void* data);
    void onCloseSettingDialog(int eventId, void* data);
    void onRequestPauseOrResume(int eventId, void* data);
    void onDebugChangeLine(int eventId, void* data);
    void onGetSubmitStoryResult(const QMHttpResponse& response);
    void onReqSubmitDungeonResult(const QMHttpResponse& response);

    void onEnter() override;
    void onExit() override;

    QMPveController* getController() const { return m_controller; }
    QMGameUILayer* getHud() const { return m_hud; }
    engine::Layer* getUnitLayer() const { return m_unitLayer; }
    engine::Layer* getBulletLayer() const { return m_bulletLayer; }
    engine::Layer* getUpperEffectLayer() const { return m_upperEffectLayer; }
    engine::Layer* getLowerEffectLayer() const { return m_lowerEffectLayer; }
    engine::Layer* getHitEffectLayer() const { return m_hitEffectLayer; }
    engine::Layer* getBackgroundLayer() const { return m_bgLayer; }
    engine::LayerColor* getDarkLayer() const { return m_darkLayer; }
    engine::Sprite* getBackground() const { return m_bg; }
    engine::Sprite* getSecondBackground() const { return m_bg2; }
    engine::Node* getRangeLine(int line) const { return line == 1 ? m_rangeLineOne : m_rangeLineTwo; }
    bool isShaking() const { return m_shaking; }
    bool isGamePaused() const { return pausedByGame_; }

private:
    void onEnterGame();
    // Gives the spawner its waves and reads the battle's group maps and enemy skeletons.
    void loadWaves(const std::vector<int>& waves, int enemyGroup);
    void addBackground(const std::string& sceneFile, bool mirrored);
    engine::Node* makeRangeLine(int offset);
    void freezeForTimeStop(QMEnity* entity);

    engine::Layer* m_bgLayer = nullptr;
    engine::Layer* m_unitLayer = nullptr;
    engine::Layer* m_bulletLayer = nullptr;
    engine::Layer* m_shipLayer = nullptr;
    engine::Layer* m_lowerEffectLayer = nullptr;
    engine::Layer* m_upperEffectLayer = nullptr;
    engine::Layer* m_hitEffectLayer = nullptr;
    QMGameUILayer* m_hud = nullptr;
    engine::Sprite* m_bg = nullptr;
    engine::Sprite* m_bg2 = nullptr;
    engine::LayerColor* m_darkLayer = nullptr;
    bool m_shaking = false;
    QMPveController* m_controller = nullptr;
    engine::Node* m_rangeLineOne = nullptr;
    engine::Node* m_rangeLineTwo = nullptr;

    // What the current time stop froze, to lift exactly that.
    std::vector<QMHandle<QMEnity>> frozenByTimeStop_;
    // What the pause suspended (it was running), to wake exactly that.
    std::vector<engine::RefPtr<engine::Node>> suspended_;
    bool pausedByGame_ = false;
};
