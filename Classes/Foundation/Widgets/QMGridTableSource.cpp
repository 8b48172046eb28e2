/*
 * Lays a flat item list out as table rows. The table asks for the row count, then for rows, which
 * are filled through makeItem; when it drops a row, recycleItem takes the items back. The item
 * count is asked for afresh each time, so the table needs a reload after the list changes.
 */
#include "Classes/Foundation/Widgets/QMGridTableSource.h"

#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <vector>

engine::ui::TableView* QMGridTableSource::createTable(const engine::Size& viewSize) {
    auto* table = engine::ui::TableView::create(this, viewSize);
    if (!table) return nullptr;
    table->setDelegate(this);
    table->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    // Comes last so that the first fill already uses the delegate, direction and fill order set
    // above.
    table->reloadData();
    return table;
}

int QMGridTableSource::numberOfCellsInTableView(engine::ui::TableView*) {
    const int columns = layout_.columns > 0 ? layout_.columns : 1;
    const int count = itemCount();
    // Rounds up so a partly filled last row counts: 9 items in 4 columns give (9 + 3) / 4 = 3
    // rows.
    return count > 0 ? (count + columns - 1) / columns : 0;
}

engine::Size QMGridTableSource::tableCellSizeForIndex(engine::ui::TableView*, int) { return layout_.rowSize; }

engine::ui::TableViewCell* QMGridTableSource::tableCellAtIndex(engine::ui::TableView*, int row) {
    auto* cell = engine::ui::TableViewCell::create();
    const int count = itemCount();
    for (int column = 0; column < layout_.columns; ++column) {
        const int index = row * layout_.columns + column;
        // Ends a short last row: with 9 items in 4 columns, row 2 places index 8 and stops at 9.
        if (index >= count) break;
        engine::Node* item = makeItem(index);
        // A missing item leaves a gap; later columns keep their own places.
        if (!item) continue;
        item->setPosition(engine::Vec2(layout_.firstItem.x + layout_.pitchX * column, layout_.firstItem.y));
        cell->addChild(item);
    }
    return cell;
}

void QMGridTableSource::tableCellWillRecycle(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    // A copy: handing an item back removes it from the list being walked.
    const std::vector<engine::Node*> children = cell->getChildren();
    for (engine::Node* child : children) {
        // The item is handed over while the cell still holds it, since removing it first could
        // free it. Children that recycleItem refuses stay in the cell.
        if (recycleItem(child)) cell->removeChild(child, false);
    }
}
