#pragma once
// The quest screen (navigator name "QuestListScene"): the active quests in
// three tabs (1 all, 2 main line, 3 daily), sorted by kind, priority and id,
// one pooled row each below a 20-point spacer. A claim (request 46) rebuilds
// the lists from the player state and keeps the list where it was. The tab is
// the screen's saved state, so coming back from a quest's jump shows the same
// tab.
//
// Layout "ui/QuestListMenu.csb": "LeftPanel" with "sp_c_tab_light",
// "sp_q_tab_all", "sp_q_tab_main", "sp_q_tab_daily", "btn_tab_all",
// "btn_tab_main", "btn_tab_daily"; "RightPanel" with "btn_return",
// "PanelTable", "NodeCoinLabel", "NodeGemLabel", "NodePowerLabel".
// Main thread only.

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <array>
#include <vector>

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class TableView;
class TableViewCell;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMQuestListScene : public engine::Scene,
                         public QMSceneStack,
                         public engine::ui::TableViewDataSource,
                         public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kLayoutFile = "ui/QuestListMenu.csb";
    static constexpr const char* kSceneName = "QuestListScene";

    static engine::Scene* createScene();
    static QMQuestListScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void calQuestList();
    void setTargetList(int tab);
    void onClickTab(engine::Ref* sender);
    void onBtnReturnClick(engine::Ref* sender);
    void onReqCompleteQuest(const QMHttpResponse& response);

    // QMSceneStack
    SceneState getSceneState() override;
    void setSceneState(const std::vector<int>& state) override;

    // TableViewDataSource / TableViewDelegate
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, int idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;
    void tableCellWillRecycle(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

    // The tab light's place for a tab.
    static engine::Vec2 tabLightPosition(int tab) { return engine::Vec2(110, 603 - 93 * tab); }

    int getTab() const;
    const std::vector<int>& getList(int tab) const { return lists_[static_cast<size_t>(tab - 1)]; }
    engine::ui::TableView* getTable() const { return table_; }
    engine::Sprite* getTabLight() const { return tabLight_; }
    engine::Sprite* getTabLabel(int tab) const { return tabLabels_[static_cast<size_t>(tab - 1)]; }

private:
    std::array<std::vector<int>, 3> lists_; // all, main line, daily
    const std::vector<int>* current_ = nullptr;
    engine::Sprite* tabLight_ = nullptr;
    std::array<engine::Sprite*, 3> tabLabels_{};
    std::array<engine::ui::Button*, 3> tabs_{};
    engine::ui::Button* return_ = nullptr;
    engine::ui::TableView* table_ = nullptr;
};
