#pragma once
// The top-up screen (navigator name "ShopScene"): the purchasable items of
// shop 1 four to a row in a scrolling table, the VIP progress above them, the
// gold and diamond labels. A tapped item starts its purchase through the
// publisher (SdkManager::pay); the payment road raises EVENT_PAY_RESULT once
// the purchase is confirmed, and the screen redraws its VIP progress. It
// listens for that event for its whole life, whatever the navigator does.
//
// Layout "ui/ChargeScene.csb": "TopPanel" with "NodeCoinLabel", "NodeGemLabel",
// "btn_return"; "NodeVip"; "ItemPanel"; "NodeNPC". Main thread only.

#include "engine/scene/Scene.h"
#include "engine/ui/TableViewDataSource.h"

#include <vector>

namespace engine {
class Ref;
namespace ui {
class Button;
class TableView;
class TableViewCell;
} // namespace ui
} // namespace engine

class QMVipInfoNode;

class QMChargeScene : public engine::Scene, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayoutFile = "ui/ChargeScene.csb";
    static constexpr int kColumns = 4;

    static engine::Scene* createScene();
    static QMChargeScene* create();
    QMChargeScene();
    ~QMChargeScene() override;
    bool init() override;

    // TableViewDataSource
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;

    void onClickReturn(engine::Ref* sender);
    void onPaySuccess(int eventId, void* payload);

    // Rows of four for n items.
    static int rowsFor(int items) { return items <= 0 ? 0 : (items + kColumns - 1) / kColumns; }

    QMVipInfoNode* getVipNode() const { return vipNode_; }
    engine::ui::TableView* getTable() const { return table_; }
    const std::vector<int>& getItems() const { return items_; }

private:
    QMVipInfoNode* vipNode_ = nullptr;
    engine::ui::TableView* table_ = nullptr;
    engine::ui::Button* returnButton_ = nullptr;
    engine::Node* npcHolder_ = nullptr;
    std::vector<int> items_; // pay-code ids of shop 1
};
