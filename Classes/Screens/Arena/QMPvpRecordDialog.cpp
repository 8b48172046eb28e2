/*
 * Shows the arena records held in PvpNetData as a scrolling table inside a dialog. init builds the
 * layout and loads the table at once, so the records must already be stored when create is called;
 * the table then asks this class for the row count, size and cells. Opening only plays the
 * layout's animation.
 */
#include "Classes/Screens/Arena/QMPvpRecordDialog.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Screens/Arena/QMPvpRecordNode.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

QMPvpRecordDialog* QMPvpRecordDialog::create() { return engine::makeAutoreleased<QMPvpRecordDialog>(); }

bool QMPvpRecordDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    LayoutNodes nodes(root, kLayoutFile);
    auto* panel = nodes.find<engine::ui::Widget>("Panel");
    engine::Node* list = nodes.find("NodeList", panel);
    if (!nodes.complete()) return false;

    panel->setTouchEnabled(true);
    // removeFromParent comes last because it may release the final reference to the dialog;
    // nothing may touch the object after it.
    panel->addClickEventListener([this](engine::Ref*) {
        close();
        removeFromParent();
    });
    table_ = engine::ui::TableView::create(this, engine::Size(565, 330));
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    list->addChild(table_);
    // No handler here reloads the table, so records stored later do not refresh an open dialog.
    table_->reloadData();
    return true;
}

float QMPvpRecordDialog::onOpen() {
    playAnimation(getLayoutTimeline(), kOpenKey);
    return 0.0f;
}

int QMPvpRecordDialog::numberOfCellsInTableView(engine::ui::TableView*) {
    return static_cast<int>(PvpNetData::getInstance()->m_PvpRecords.size());
}

engine::Size QMPvpRecordDialog::cellSizeForTable(engine::ui::TableView*) { return engine::Size(565, 80); }

engine::ui::TableViewCell* QMPvpRecordDialog::tableCellAtIndex(engine::ui::TableView*, int idx) {
    auto* cell = engine::ui::TableViewCell::create();
    const auto& records = PvpNetData::getInstance()->m_PvpRecords;
    // An index beyond the stored records gives an empty cell instead of reading past the end.
    if (idx < 0 || static_cast<size_t>(idx) >= records.size()) return cell;
    if (QMPvpRecordNode* row = QMPvpRecordNode::create(records[static_cast<size_t>(idx)].get())) {
        row->setPosition(0, 5);
        cell->addChild(row);
    }
    return cell;
}
