#pragma once
// What a TableView tells its owner about touches and cells. Every hook is
// optional.
//
// For one touch on a cell: tableCellHighlight when the finger goes down on it;
// then either (a tap) tableCellUnhighlight and tableCellTouched when it lifts,
// or (a drag, a cancel, cancelTouchTracking) tableCellUnhighlight alone.
// tableCellWillRecycle comes before a cell leaves the table for the reuse
// queue (scrolled out of view, or reloadData), while it still has its index
// and children. scrollViewDidScroll follows every move of the content.

namespace engine::ui {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

} // namespace engine::ui
