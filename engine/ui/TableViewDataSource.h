#pragma once
// What a TableView asks of its owner. Indexes run from 0 to
// numberOfCellsInTableView - 1 in fill order (the first cell is at the top of
// a top-down table, at the bottom of a bottom-up one, at the left of a
// horizontal one).
//
// tableCellAtIndex returns an autoreleased cell, new or from
// table->dequeueCell(); the table retains it while it is shown. Null leaves
// the place empty.

#include "engine/base/Size.h"

namespace engine::ui {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    // The size of every cell, for tables whose cells are all alike.
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size(); }
    // The size of one cell; by default cellSizeForTable.
    virtual Size tableCellSizeForIndex(TableView* table, int /*idx*/) { return cellSizeForTable(table); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine::ui
