#pragma once
// The team panel of a story stage or dungeon before the fight
// ("ui/GamePrepareMenu.csb", timelines "enter" and "leave"). The player drags
// heroes from the list of owned heroes onto the six places in front of the
// ship, between places, or out again; every change of the team is saved at
// once (request 23), and a failed save puts the saved team back. Start asks
// the server to start the battle (24 or 59); the PvE controller waits for
// that reply.
//
// Rules the menu keeps: a hero stands at most once in the team, the list
// never shows a hero of the team, and the team never holds more heroes than
// the player's level allows (2 to 6). Which places are shown locked is a
// count, not a place: below the limit a hero may go on any place.
//
// Touches come twice for what the list does not take (the menu's own
// listener above everything, then the modal layer's); the drag state makes
// the second delivery change nothing. Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include "struct.pb.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class ActionTimeline;
class EventListenerTouchOneByOne;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class TableView;
class TextBase;
} // namespace ui
} // namespace engine
class QMHttpResponse;
class QMPrepareHeroSlot;

class QMPvePrepareMenu : public QMStaticLayer,
                         public engine::ui::TableViewDataSource,
                         public engine::ui::TableViewDelegate {
public:
    static constexpr const char* kLayoutFile = "ui/GamePrepareMenu.csb";
    static constexpr float kCellSize = 153.0f;
    static constexpr float kListWidth = 940.0f;
    static constexpr float kListHeight = 160.0f;
    static constexpr float kListDragStart = 60.0f;
    static constexpr int kSlots = 6;

    using PBHero = VevovOveDede::HttpMessage::PBHero;

    static QMPvePrepareMenu* create();
    bool init() override;

    void refreshUI();
    void refrestTop();
    void refreshInBattleHero();
    void refreshGrid();
    void refreshSelectBar();
    void setHeroInGrid(int index, int heroId);
    void removeHeroInGrid(int index);
    int getInBattleHeroCount() const;
    void clear();

    // --- the hero list ----------------------------------------------------------
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, int idx) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;
    void tableCellHighlight(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void cancelDrag();

    void onBtnStartCallback();
    void onBtnReturnCallback();
    void onBtnNextPage();
    void onBtnPrePage();
    void onGetChangeTeam(const QMHttpResponse& response);

    // --- what tests look at -------------------------------------------------------
    const std::map<int, int>& getTeam() const { return m_team; }
    const std::vector<PBHero*>& getHeroList() const { return m_heroList; }
    QMPrepareHeroSlot* getSlot(int index) const { return m_slots[index]; }
    engine::Node* getSlotHero(int index) const { return m_slotHeroes[index]; }
    engine::Node* getSlotInfo(int index) const { return m_slotInfos[index]; }
    engine::Node* getDraggedHero() const { return m_dragHero; }
    int getDraggedHeroId() const { return m_dragHeroId; }
    engine::ui::TableView* getTableView() const { return m_table; }
    engine::ui::Button* getStartButton() const { return m_btnStart; }
    engine::ui::Button* getReturnButton() const { return m_btnReturn; }
    engine::ui::TextBase* getHeroCountLabel() const { return m_heroNum; }
    engine::ui::TextBase* getStageLabel() const { return m_stageLabel; }
    engine::ui::TextBase* getShipHpText() const { return m_shipHpText; }
    engine::Sprite* getTitle() const { return m_title; }
    engine::Node* getShipPreview() const { return m_ship; }
    engine::Node* getSlotNode() const { return m_slotNode; }
    engine::Node* getHeroNode() const { return m_heroNode; }

protected:
    float onOpen() override;
    float onClose() override;
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    int limit() const;
    void sendStart();
    void saveTeam();
    int64_t teamPower() const;
    engine::Node* createDragHero(int heroId, const engine::Vec2& world);
    void setSlotsNormal();
    void setButtonsTouch(bool enabled);

    engine::ActionTimeline* m_timeline = nullptr; // runs on m_root
    engine::Node* m_root = nullptr;
    engine::Node* m_top = nullptr;
    engine::Node* m_bottom = nullptr;
    engine::Node* m_slotNode = nullptr;
    engine::Node* m_heroNode = nullptr;
    engine::Sprite* m_title = nullptr;
    engine::ui::TextBase* m_stageLabel = nullptr;
    engine::ui::Button* m_btnReturn = nullptr;
    engine::ui::TextBase* m_heroNum = nullptr;
    engine::ui::Button* m_btnNext = nullptr;
    engine::ui::Button* m_btnPre = nullptr;
    engine::ui::Button* m_btnStart = nullptr;
    engine::ui::LoadingBar* m_shipHpBar = nullptr;
    engine::ui::TextBase* m_shipHpText = nullptr;
    engine::ui::TextBase* m_levelLabel = nullptr;
    engine::ui::LoadingBar* m_expBar = nullptr;
    engine::EventListenerTouchOneByOne* m_listener = nullptr; // owned by the dispatcher
    engine::Vec2 m_touchStart;
    std::vector<PBHero*> m_heroList; // the player's records, not owned
    engine::Node* m_ship = nullptr; // the ship's skeleton, or a plain node without one
    std::array<QMPrepareHeroSlot*, kSlots> m_slots{};
    std::array<engine::Node*, kSlots> m_slotHeroes{};
    std::array<engine::Node*, kSlots> m_slotInfos{};
    engine::Node* m_dragHero = nullptr;
    int m_dragHeroId = -1;
    int m_sourceSlot = -1;
    int m_sourceCell = -1;
    engine::ui::TableView* m_table = nullptr;
    std::map<int, int> m_team; // slot 1..6 -> hero id, 0 empty
};
