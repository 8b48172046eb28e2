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
// Frame: the controller, the collision pass, then the sweep of destroyed
// bullets, area effects and enemies; a fallen hero lies where it fell.
// Drawing order: background, lower effects, ship, units, hit effects, upper
// effects, bullets, HUD.
//
// Pausing (the pause dialog, the tutorial) suspends exactly what was running
// and resuming wakes exactly that: what a time stop or a freeze buff holds
// stays held. The time stop itself lifts exactly what it froze.
//
// A stage or dungeon without a row or a wave to spawn is refused in SetStage /
// setDungeon: logged, a toast for the player, nothing sent, and the screen the
// player came from stays. Main thread only.

#include "Classes/BattleScene/Field/QMBattleFieldScene.h"
#include "Classes/BattleScene/Pve/QMPveBattleHooks.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class LayerColor;
class SkeletonAnimation;
class Sprite;
} // namespace engine
class QMGameUILayer;
class QMHttpResponse;
class QMPveController;
class QMStageController;
struct StageBase;

class QMPveScene : public QMBattleFieldScene, public QMPveBattleHooks {
public:
    static constexpr int kShipSound = 151004;
    static constexpr float kScrollSpeed = 40.0f;
    static constexpr const char* kNoBattleToast = "关卡数据缺失，无法开始战斗。";

    static QMPveScene* createScene();
    bool init() override;

    void SetStage(StoryType storyType, int chapterId, int stageId);
    void setDungeon(DungeonType type, DungeonDifficult difficulty);

    void onToBattle() override;
    void onBattleStart() override;
    void onGameResult(bool win) override;
    void onGameEnd(bool win) override;

    void gamePause();
    void gameResume();

    void onCreateEnemy(int eventId, void* data);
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
    engine::Sprite* getBackground() const { return m_bg; }
    engine::Sprite* getSecondBackground() const { return m_bg2; }
    engine::Node* getRangeLine(int line) const { return line == 1 ? m_rangeLineOne : m_rangeLineTwo; }
    bool isGamePaused() const { return pausedByGame_; }

protected:
    void stepController(float dt) override;
    void onTimeStopChanged(bool stopped) override;

private:
    void onEnterGame();
    // The battle of a stage or dungeon row: its waves, group maps, enemy skeletons and
    // background, then the preparation. A missing row, or one naming no wave that spawns,
    // is refused instead.
    void enterBattle(const StageBase* row, bool mirrored, const std::string& what);
    // Logged by the caller: the player is told, no start or result is ever sent, and the
    // screen the player came from stays (the main menu when this battle already shows).
    void refuseBattle();
    void addBackground(const std::string& sceneFile, bool mirrored);
    engine::Node* makeRangeLine(int offset);

    engine::Layer* m_shipLayer = nullptr;
    QMGameUILayer* m_hud = nullptr;
    engine::Sprite* m_bg = nullptr;
    engine::Sprite* m_bg2 = nullptr;
    QMPveController* m_controller = nullptr;
    QMStageController* m_spawner = nullptr;
    engine::Node* m_rangeLineOne = nullptr;
    engine::Node* m_rangeLineTwo = nullptr;

    // What the pause suspended (it was running), to wake exactly that.
    std::vector<engine::RefPtr<engine::Node>> suspended_;
    bool pausedByGame_ = false;
};
