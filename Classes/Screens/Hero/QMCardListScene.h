#pragma once
// The hero list: every hero of the hero table as a card, five to a row, under
// four tabs (all, melee, middle range, long range). An owned hero opens the
// detail menu; a hero not owned is summoned with request 40 when its
// fragments suffice, else shown in the hero popup. Navigator name
// "CardListScene"; its saved state is [tab, hero of the open detail menu,
// that menu's panel].
//
// Order (calHeroList, comesBefore): story-team members first, then owned
// heroes (rarer, then higher level first), then heroes not owned (ready to
// summon first, then by id). The first getOwnedCount() entries of the
// all-heroes list are exactly the owned heroes; the detail menu's arrows
// walk them. Main thread only.

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Widgets/QMGridTableSource.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
class Layout;
class TableView;
} // namespace ui
} // namespace engine

class QMCardHouseInfoMenu;
class QMCardListCardNode;
class QMHttpResponse;

class QMCardListScene : public engine::Scene, public QMSceneStack {
public:
    static constexpr const char* kSceneName = "CardListScene";
    static constexpr const char* kLayoutFile = "ui/CardListMenu.csb";

    static QMCardListScene* createScene();
    bool init() override;
    ~QMCardListScene() override;
    void onEnter() override;
    void onExit() override;

    SceneState getSceneState() override;
    void setSceneState(const std::vector<int>& state) override;

    void onBtnReturnClick();
    void onClickTab(int tab);
    void setTargetHeroType(int tab);
    void calHeroList();
    void openInfoMenu(int heroId);
    void onReqUnlockHero(const QMHttpResponse& response);

    // Whether hero a is listed before hero b.
    static bool comesBefore(int a, int b);

    int getCurrentTab() const { return m_currentTab; }
    const std::vector<int>* getCurrentList() const { return m_currentList; }
    const std::vector<int>& getAllHeroes() const { return m_allHeroes; }
    const std::vector<int>& getRangeHeroes(int range) const;
    int getOwnedCount() const { return m_ownedCount; }
    engine::Node* getLayout() const { return m_layout; }
    engine::ui::TableView* getTable() const { return m_table; }
    QMGridTableSource* getGrid() const { return m_grid.get(); }
    QMCardHouseInfoMenu* getInfoMenu() const { return m_infoMenu; }
    engine::Sprite* getTabOn(int tab) const { return m_tabOn[tab - 1]; }
    engine::Sprite* getTabOff(int tab) const { return m_tabOff[tab - 1]; }

private:
    void fillCard(QMCardListCardNode* card, int index);
    void onCardClick(QMCardListCardNode* card, int heroId);
    void showHeroPopup(int heroId, bool unlock);
    void hideLayout(bool pause);
    void showLayout(bool resume);
    void removeObservers();

    int m_currentTab = 0;
    const std::vector<int>* m_currentList = nullptr;
    std::vector<int> m_allHeroes;
    std::vector<int> m_meleeHeroes;
    std::vector<int> m_middleHeroes;
    std::vector<int> m_longRangeHeroes;
    int m_ownedCount = 0;
    engine::Node* m_layout = nullptr;
    engine::ui::Button* m_btnReturn = nullptr;
    engine::Sprite* m_tabOn[4] = {};
    engine::Sprite* m_tabOff[4] = {};
    engine::ui::Button* m_tabButtons[4] = {};
    engine::ui::Layout* m_panelTable = nullptr;
    engine::ui::TableView* m_table = nullptr;
    std::unique_ptr<QMGridTableSource> m_grid;
    QMCardHouseInfoMenu* m_infoMenu = nullptr;
    bool observing_ = false;
};
