#pragma once
// The arena lobby (the navigator's EnterPvp): the player's arena card and the
// opponents the server offers (request 30), one QMPvpListNode each, the list
// scrolled so that the player's own row is first. From here: challenge
// (request 32, then the PvP battle), an opponent's details (53), the records
// (31), arena power when short (49 through the UI services), the honour shop
// (shop 2, pushed on top), or back to the main menu.
//
// Layout "ui/PvpListMenu.csb": "sp_kuang"/"sp_p_flag", "sp_c_power", "lbl_name",
// "lbl_ce", "lbl_honor_coin", "lbl_power", "lbl_rank", "lbl_lv",
// "NodeRankEffect", "NodeList", "btn_record", "btn_honor_shop", "btn_return",
// "sp_rp", "HeroIcon". Main thread only.

#include "engine/scene/Scene.h"
#include "engine/ui/TableViewDataSource.h"

namespace engine {
class Ref;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class TableView;
class TableViewCell;
class Text;
class TextAtlas;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMPvpListMenu : public engine::Scene, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayoutFile = "ui/PvpListMenu.csb";
    static constexpr float kViewHeight = 490.0f;
    static constexpr float kRowHeight = 100.0f;

    static engine::Scene* createScene();
    static QMPvpListMenu* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initLocalInfo();
    void refreshPower();

    // TableViewDataSource
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;

    void onPvpNodeClick(int userId);
    void onBtnRecordClick(engine::Ref* sender);
    void onBtnShopClick(engine::Ref* sender);
    void onBtnReturnClick(engine::Ref* sender);
    void onGetPvpList(const QMHttpResponse& response);
    void onGetCheckPvpTarget(const QMHttpResponse& response);
    void OnReqPvpRecord(const QMHttpResponse& response);
    void onReqBuyPower(const QMHttpResponse& response);
    void onReqGetOtherPlayerInfo(const QMHttpResponse& response);

    // The list's offset that brings row `position` to the top of the view, never past the list's top.
    static float listOffsetY(float contentHeight, int position);
    // The flag of an arena rank: "p_flag1.png" above 1000, "p_flag2.png" from 11 to 1000, else "p_flag3.png".
    static const char* flagFor(int rank);

    engine::ui::TableView* getTable() const { return table_; }
    engine::ui::TextAtlas* getRankText() const { return rank_; }
    engine::Node* getRankEffectNode() const { return effectNode_; }
    engine::Sprite* getFlag() const { return flag_; }
    engine::ui::Text* getPowerText() const { return power_; }
    engine::Sprite* getPowerIcon() const { return powerIcon_; }
    engine::Node* getHeroIcon() const { return heroIcon_; }
    engine::Sprite* getRedPoint() const { return redPoint_; }

private:
    engine::Sprite* flag_ = nullptr;
    engine::Sprite* powerIcon_ = nullptr;
    engine::ui::Text* name_ = nullptr;
    engine::ui::Text* ce_ = nullptr;
    engine::ui::Text* honour_ = nullptr;
    engine::ui::Text* power_ = nullptr;
    engine::ui::TextAtlas* rank_ = nullptr;
    engine::ui::TextBMFont* level_ = nullptr;
    engine::Node* effectNode_ = nullptr;
    engine::Node* list_ = nullptr;
    engine::ui::Button* record_ = nullptr;
    engine::ui::Button* shop_ = nullptr;
    engine::ui::Button* return_ = nullptr;
    engine::Sprite* redPoint_ = nullptr;
    engine::Node* heroIcon_ = nullptr;
    engine::SkeletonAnimation* effect_ = nullptr;
    engine::ui::TableView* table_ = nullptr;
};
