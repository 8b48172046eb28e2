#pragma once
// The team panel of a story stage or dungeon before the fight
// ("ui/GamePrepareMenu.csb", timelines "enter" and "leave"): the shared team
// editing of QMPrepareMenuBase on the story team, the places in front of the
// ship with the ship behind them, and a top panel with the stage, the ship's
// hit points, the player's level and experience. Start asks the server to
// start the battle (24 or 59); the PvE controller waits for that reply.

#include "Classes/BattleScene/Menus/QMPrepareMenuBase.h"

namespace engine {
class Sprite;
namespace ui {
class LoadingBar;
}
} // namespace engine

class QMPvePrepareMenu : public QMPrepareMenuBase {
public:
    static constexpr const char* kLayoutFile = "ui/GamePrepareMenu.csb";

    static QMPvePrepareMenu* create();
    QMPvePrepareMenu();
    bool init() override;

    void refrestTop() override;
    void onBtnReturnCallback() override;

    engine::ui::TextBase* getStageLabel() const { return m_stageLabel; }
    engine::ui::TextBase* getShipHpText() const { return m_shipHpText; }
    engine::Sprite* getTitle() const { return m_title; }
    engine::Node* getShipPreview() const { return m_ship; }

protected:
    float onOpen() override;
    float onClose() override;
    void findTopNodes(LayoutNodes& nodes, engine::Node* top) override;
    void sendStart() override;

private:
    engine::Sprite* m_title = nullptr;
    engine::ui::TextBase* m_stageLabel = nullptr;
    engine::ui::LoadingBar* m_shipHpBar = nullptr;
    engine::ui::TextBase* m_shipHpText = nullptr;
    engine::ui::TextBase* m_levelLabel = nullptr;
    engine::ui::LoadingBar* m_expBar = nullptr;
    engine::Node* m_ship = nullptr; // the ship's skeleton, or a plain node without one
};
