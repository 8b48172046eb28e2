#pragma once
// The team panel before a fight, shared by the story/dungeon and the
// arena/tower menus. The player drags heroes from the list of owned heroes onto
// six places, between places, or out again; every change of the team is saved
// at once (request 23), and a failed save puts the saved team back. What
// differs between the fights is data (the layout, the saved team, where the
// places stand, whether the top panel shows the saved team) plus the top
// panel, the start and the return, which each menu supplies.
//
// Rules the menu keeps: a hero stands at most once in the team, the list
// never shows a hero of the team, and the team never holds more heroes than
// the player's level allows (2 to 6). Which places are shown locked is a
// count, not a place: below the limit a hero may go on any place.
//
// Touches come twice for what the list does not take (the menu's own
// listener above everything, then the modal layer's); the drag state makes
// the second delivery change nothing. A cancelled touch drops nothing. Main
// thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Net/State/PlayerRecordList.h"
#include "Classes/Proto/GameEnums.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include "struct.pb.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class ActionTimeline;
class EventListenerTouchOneByOne;
namespace ui {
class Button;
class TableView;
class TextBase;
} // namespace ui
} // namespace engine
class LayoutNodes;
class QMHttpResponse;
class QMPrepareHeroSlot;

class QMPrepareMenuBase : public QMStaticLayer,
                          public engine::ui::TableViewDataSource,
                          public engine::ui::TableViewDelegate {
public:
    static constexpr float kCellSize = 153.0f;
    static constexpr float kListWidth = 940.0f;
    static constexpr float kListHeight = 160.0f;
    static constexpr float kListDragStart = 60.0f;
    static constexpr int kSlots = 6;

    using PBHero = VevovOveDede::HttpMessage::PBHero;

    // What tells one fight's team panel from another's.
    struct Kind {
        const char* layoutFile;
        TeamType teamType; // the saved team edited (index 1)
        engine::Vec2 (*slotPlace)(int index); // in "Node_HeroSlots"
        // The top panel shows the saved team (its power): refreshed after a
        // drop and after the reply to the save, and drawn after the places.
        bool topShowsSavedTeam;
    };

    bool init() override;

    void refreshUI();
    virtual void refrestTop() = 0;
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

    // Below the limit it asks first ("上场人数未满，是否继续战斗？").
    void onBtnStartCallback();
    virtual void onBtnReturnCallback() = 0;
    void onBtnNextPage();
    void onBtnPrePage();
    void onGetChangeTeam(const QMHttpResponse& response);
    // A fetch of the heroes replaced every record: the list shows what the player has now.
    void onGetUserHero(const QMHttpResponse& response);

    // --- what tests and the scenes look at ------------------------------------------
    const Kind& getKind() const { return kind_; }
    const std::map<int, int>& getTeam() const { return m_team; }
    // The ids of the heroes the list shows, in order.
    const std::vector<int>& getHeroList() const { return m_heroList.keys(); }
    QMPrepareHeroSlot* getSlot(int index) const { return m_slots[index]; }
    engine::Node* getSlotHero(int index) const { return m_slotHeroes[index]; }
    engine::Node* getSlotInfo(int index) const { return m_slotInfos[index]; }
    engine::Node* getDraggedHero() const { return m_dragHero; }
    int getDraggedHeroId() const { return m_dragHeroId; }
    engine::ui::TableView* getTableView() const { return m_table; }
    engine::ui::Button* getStartButton() const { return m_btnStart; }
    engine::ui::Button* getReturnButton() const { return m_btnReturn; }
    engine::ui::TextBase* getHeroCountLabel() const { return m_heroNum; }
    engine::Node* getSlotNode() const { return m_slotNode; }
    engine::Node* getHeroNode() const { return m_heroNode; }

protected:
    explicit QMPrepareMenuBase(const Kind& kind) : kind_(kind) {}

    float onOpen() override;
    float onClose() override;
    void onStaticEnter() override;
    void onStaticExit() override;

    // Looks up the menu's own nodes of the top panel (a failed lookup is
    // recorded in `nodes`).
    virtual void findTopNodes(LayoutNodes& nodes, engine::Node* top) = 0;
    // The start request of the fight; the team is not below the limit, or the
    // player confirmed.
    virtual void sendStart() = 0;

    int limit() const;
    // The sum of the team heroes' power.
    int64_t teamPower() const;
    // The saved team edited here, or null.
    VevovOveDede::HttpMessage::PBTeam* savedTeam() const;

    engine::Node* m_top = nullptr;
    engine::Node* m_bottom = nullptr;

private:
    void saveTeam();
    void afterTeamEdit();
    engine::Node* createDragHero(int heroId, const engine::Vec2& world);
    void setSlotsNormal();
    void setButtonsTouch(bool enabled);

    Kind kind_;
    engine::ActionTimeline* m_timeline = nullptr; // runs on m_root
    engine::Node* m_root = nullptr;
    engine::Node* m_slotNode = nullptr;
    engine::Node* m_heroNode = nullptr;
    engine::ui::Button* m_btnReturn = nullptr;
    engine::ui::TextBase* m_heroNum = nullptr;
    engine::ui::Button* m_btnNext = nullptr;
    engine::ui::Button* m_btnPre = nullptr;
    engine::ui::Button* m_btnStart = nullptr;
    engine::EventListenerTouchOneByOne* m_listener = nullptr; // owned by the dispatcher
    engine::Vec2 m_touchStart;
    PlayerHeroList m_heroList;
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
