#pragma once
// The scene of an arena fight (against another player's stored team) and of
// a tower floor (against the floor's fixed team). Both teams are heroes of
// the battle state's one hero list: the player's of camp 1 on the left, the
// opponent's of camp 4 on the right, mirrored. The opponent always fights
// under the PvP auto battle; the player's side too when the saved arena
// auto-battle setting is on. The scene owns the phase controller and the HUD.
//
//   auto* scene = QMPvpScene::createScene();
//   scene->setArena(&opponentRecord);          // or setTower(floor, floorHeroes)
//   director->replaceScene(scene);
//
// The navigator calls the set-up right before the hand-over. The arena's
// start reply (33) brings the opponent's team; a tower floor starts when the
// preparation menu pushes the start event. The result goes to the server (34
// or 68) and its reply opens the arena dialog or the PvE-style result dialog.
// There is no pause in these fights. Main thread only.

#include "Classes/BattleScene/Field/QMBattleFieldScene.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleHooks.h"

#include <map>

namespace engine {
class Sprite;
}
namespace VevovOveDede::HttpMessage {
class PBHeroValue;
class PBPvpUserBaseInfo;
} // namespace VevovOveDede::HttpMessage
class QMHttpResponse;
class QMPvpController;
class QMPvpUILayer;

class QMPvpScene : public QMBattleFieldScene, public QMPvpBattleHooks {
public:
    static constexpr int kEnterSound = 151004;
    static constexpr const char* kBackground = "pic/pvp/pvp_bg.jpg";

    static QMPvpScene* createScene();
    bool init() override;

    void setArena(const VevovOveDede::HttpMessage::PBPvpUserBaseInfo* opponent);
    void setTower(int floor, const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>& heroes);

    void onEnterPvp() override;
    void onToBattle() override;
    void onOpponentEnter() override;
    void onBattleStart() override;
    void onGetBattleResult() override;
    void onGameEnd() override;

    void onReqSubmitPvpResult(const QMHttpResponse& response);
    void onReqSubmitTowerResult(const QMHttpResponse& response);

    void onEnter() override;
    void onExit() override;

    QMPvpController* getController() const { return m_controller; }
    QMPvpUILayer* getHud() const { return m_hud; }
    engine::Sprite* getBackground() const { return m_bg; }

protected:
    void stepController(float dt) override;

private:
    QMPvpUILayer* m_hud = nullptr;
    QMPvpController* m_controller = nullptr;
    engine::Sprite* m_bg = nullptr;
};
