#pragma once
// The tower screen (the navigator's EnterTower, which calls refreshInfo before
// showing it): the floors bottom-up with the player's current floor in view,
// and the current floor's defenders as hero cards with their summed power,
// its rewards, the tower power with its recovery countdown, and the reset
// with its cooldown. The battle button asks the server to start the floor
// (request 67); the reply opens the PvP battle against the floor's heroes.
// After the last floor a box announces it and resets the tower to floor 1.
//
// Layout "ui/TowerMenu.csb": "TopPanel" ("btn_return"), "PanelTower",
// "PanelRight" ("lbl_layer", "lbl_ce", "lbl_recover", "lbl_time", "NodeHero1"..
// "NodeHero6", "NodeReward", "NodePower", "NodeResetTime", "btn_battle",
// "btn_reset"). Main thread only.

#include "engine/scene/Scene.h"
#include "engine/ui/TableViewDataSource.h"
#include "message.pb.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Ref;
class SkeletonAnimation;
struct SkeletonEvent;
class TrackEntry;
namespace ui {
class Button;
class TableView;
class TableViewCell;
class Text;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMTowerMenu : public engine::Scene, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayoutFile = "ui/TowerMenu.csb";
    static constexpr float kFloorHeight = 266.0f;
    static constexpr int kHolders = 6;

    static engine::Scene* createScene();
    static QMTowerMenu* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void refreshInfo();
    void updateTime(float dt);
    void onLocalPowerChanged(int eventId, void* payload);

    // TableViewDataSource
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;

    void onClickBtnReturn(engine::Ref* sender);
    void onClickBtnBattle(engine::Ref* sender);
    void onClickBtnReset(engine::Ref* sender);
    void onReqStartTower(const QMHttpResponse& response);
    void onReqResetTower(const QMHttpResponse& response);
    void spineEventListener(engine::TrackEntry* entry, const engine::SkeletonEvent& event);

    // The list's offset for current floor d of `floors`: the bottom at floor 1, the top at the last, else d centred.
    static float offsetFor(int floor, int floors, float viewHeight, float contentHeight);
    // The summed power of a floor's defenders.
    static int floorPower(int floor);
    // Seconds to the next tower power point, or -1 when the recovery period is unknown (missing or 0).
    static int secondsToRecovery(int refreshTime, int now);

    int getShownFloor() const { return shownFloor_; }
    engine::ui::TableView* getTable() const { return table_; }
    engine::ui::Text* getFloorText() const { return layer_; }
    engine::ui::Text* getPowerText() const { return ce_; }
    engine::ui::Text* getRecoverText() const { return recover_; }
    engine::ui::Text* getResetTimeText() const { return time_; }
    engine::Node* getResetTimeNode() const { return resetTime_; }
    engine::ui::Button* getResetButton() const { return reset_; }
    engine::Node* getHeroHolder(int i) const { return i >= 1 && i <= kHolders ? heroes_[i - 1] : nullptr; }
    engine::Node* getRewardHolder() const { return reward_; }
    engine::Node* getPowerHolder() const { return power_; }
    engine::SkeletonAnimation* getResetEffect() const { return resetEffect_; }
    const std::map<int, std::unique_ptr<VevovOveDede::HttpMessage::PBHeroValue>>& getFloorTeam() const {
        return floorTeam_;
    }

private:
    void showPower();
    void showRecovery(const char* suffix);
    void showResetCooldown();
    int floors() const;

    engine::Node* root_ = nullptr;
    engine::ui::Text* layer_ = nullptr;
    engine::ui::Text* ce_ = nullptr;
    engine::ui::Text* recover_ = nullptr;
    engine::ui::Text* time_ = nullptr;
    std::array<engine::Node*, kHolders> heroes_{};
    engine::Node* reward_ = nullptr;
    engine::Node* power_ = nullptr;
    engine::Node* resetTime_ = nullptr;
    engine::ui::Button* return_ = nullptr;
    engine::ui::Button* battle_ = nullptr;
    engine::ui::Button* reset_ = nullptr;
    engine::SkeletonAnimation* resetEffect_ = nullptr;
    engine::ui::TableView* table_ = nullptr;
    int shownFloor_ = 1;
    // The floor's team as the start reply gave it, kept while the battle takes it over.
    std::map<int, std::unique_ptr<VevovOveDede::HttpMessage::PBHeroValue>> floorTeam_;
};
