/*
 * Shows a data source's cells in the scroll view's container, with nodes just for the rows in
 * view. layoutCells() asks for the sizes and builds starts_, the running sum of cell edges along
 * the scrolling axis. updateCells() searches that table for the visible range, passes cells
 * outside it to recycle() and fetches missing ones through showCell(); container moves trigger it
 * through onContainerMoved(). Cells on display sit in shown_ by index, and recycled ones wait in
 * freed_ until dequeueCell() hands them back to the source.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    TableView* table = makeAutoreleased<TableView>(&TableView::initWithViewSize, viewSize);
    if (table) {
        // The source has to be set before reloadData(), which asks it for the count and sizes.
        table->setDataSource(dataSource);
        table->reloadData();
    }
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize) {
    if (!ScrollView::init()) return false;
    setContentSize(viewSize);
    // Set last, so that setting the size above does not lay out cells yet.
    ready_ = true;
    return true;
}

void TableView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    if (ready_) layoutCells();
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection()) return;
    ScrollView::setDirection(direction);
    if (ready_) restart();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (ready_) restart();
}

void TableView::restart() {
    while (!shown_.empty()) {
        RefPtr<TableViewCell> cell = shown_.begin()->second;
        shown_.erase(shown_.begin());
        recycle(cell.get());
    }
    // Sets the container directly, so neither hook nor listener runs while no cells are shown.
    // With offset and minimum both 0, the new layout starts at its first cell.
    getInnerContainer()->setContentSize(getContentSize());
    getInnerContainer()->setPosition(Vec2(0, 0));
    layoutCells();
}

void TableView::reloadData() {
    releaseTouchedCell(false);
    while (!shown_.empty()) {
        RefPtr<TableViewCell> cell = shown_.begin()->second;
        // Leaves the map before recycle() calls the delegate, so cellAtIndex() no longer finds the
        // cell there. The local reference keeps it alive.
        shown_.erase(shown_.begin());
        recycle(cell.get());
    }
    layoutCells();
}

void TableView::layoutCells() {
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfCellsInTableView(this)) : 0;
    // Holds one more entry than there are cells: heights 40, 60 and 50 give 0, 40, 100, 150. Even
    // an empty table has the leading 0, so back() is valid.
    starts_.assign(1, 0.0f);
    sizes_.clear();
    const bool vertical = isVertical();
    for (int i = 0; i < count; ++i) {
        const Size s = dataSource_->tableCellSizeForIndex(this, i);
        sizes_.push_back(s);
        starts_.push_back(starts_.back() + (vertical ? s.height : s.width));
    }
    const float total = starts_.back();
    const Size& view = getContentSize();
    const Size content =
        vertical ? Size(view.width, std::max(total, view.height)) : Size(std::max(total, view.width), view.height);

    // Keep the distance scrolled from the first cell's edge.
    Vec2 offset = getContentOffset();
    const bool fromTop = vertical && fillOrder_ == VerticalFillOrder::TOP_DOWN;
    // Measured from the top, where a top-down table has its first cell. With a view of 200,
    // content of 500 and offset -250 this is 50; if the content grows to 800, the offset becomes
    // -600 + 50 = -550. The other layouts start at 0, so their offset can stay as it is.
    const float scrolled = offset.y - getMinContainerOffset().y;
    getInnerContainer()->setContentSize(content);
    if (fromTop) offset.y = getMinContainerOffset().y + scrolled;
    const Vec2 before = getContentOffset();
    setInnerContainerPosition(offset);
    // The cells' places depend on the content size even when the offset stayed.
    for (auto& [idx, cell] : shown_) cell->setPosition(cellOrigin(idx));
    // If the offset changed, onContainerMoved() has already updated the cells.
    if (getContentOffset() == before) updateCells();
}

Size TableView::cellSize(int idx) const { return sizes_[static_cast<size_t>(idx)]; }

Vec2 TableView::cellOrigin(int idx) const {
    const size_t i = static_cast<size_t>(idx);
    if (!isVertical()) return Vec2(starts_[i], 0);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return Vec2(0, starts_[i]);
    // A cell is placed by its bottom edge, which in top-down order is its far edge, hence i + 1.
    // In content 500 high, a second cell spanning 40 to 100 from the top sits at y = 400.
    return Vec2(0, getContainerSize().height - starts_[i + 1]);
}

int TableView::indexAtDistance(float distance) const {
    const int count = getNumberOfCells();
    if (count == 0 || distance < 0 || distance >= starts_.back()) return TableViewCell::kInvalidIndex;
    // Finds the first edge beyond the distance; the cell before it is the hit. With edges 0, 40,
    // 100, a distance of exactly 40 belongs to cell 1.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
    return std::clamp(static_cast<int>(it - starts_.begin()) - 1, 0, count - 1);
}

int TableView::indexAtWorldPoint(const Vec2& worldPoint) const {
    const Vec2 p = getInnerContainer()->convertToNodeSpace(worldPoint);
    if (!isVertical()) return indexAtDistance(p.x);
    if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) return indexAtDistance(p.y);
    return indexAtDistance(getContainerSize().height - p.y);
}

void TableView::updateCells() {
    // Recycling and fetching call out to the delegate and the source. If one of them moves the
    // container, the nested call must not change shown_ under the loops below.
    if (updating_ || !dataSource_) return;
    updating_ = true;
    RefPtr<TableView> keep(this);
    const int count = getNumberOfCells();
    const Vec2 offset = getContentOffset();
    const Size& view = getContentSize();
    float from = 0, to = 0;
    if (!isVertical()) {
        from = -offset.x;
        to = from + view.width;
    } else if (fillOrder_ == VerticalFillOrder::BOTTOM_UP) {
        from = -offset.y;
        to = from + view.height;
    } else {
        // Distances run from the container's top: height 500, offset -250 and view 200 give the
        // range 50 to 250.
        to = getContainerSize().height + offset.y;
        from = to - view.height;
    }
    // With no cells this range is empty, so whatever is still shown gets recycled and nothing is
    // fetched.
    int first = 0, last = -1;
    if (count > 0) {
        // The two searches differ so that a cell merely touching the view's edge is left out: with
        // edges 0, 40, 100, 150 and a range of 40 to 100, both give cell 1.
        first = static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), from) - starts_.begin()) - 1;
        last = static_cast<int>(std::lower_bound(starts_.begin(), starts_.end(), to) - starts_.begin()) - 1;
        // A drag beyond the bounds can put an index at -1; clamping keeps the outermost cell
        // shown.
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, 0, count - 1);
    }
    // Recycling comes before fetching, so the source can dequeue the cells that just left the
    // view.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (it->first < first || it->first > last) {
            RefPtr<TableViewCell> cell = it->second;
            it = shown_.erase(it);
            recycle(cell.get());
        } else {
            ++it;
        }
    }
    for (int idx = first; idx <= last; ++idx) {
        if (!shown_.count(idx)) showCell(idx);
    }
    updating_ = false;
}

void TableView::showCell(int idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // The index stays out of shown_, so the source is asked again on the next update.
    if (!cell) return;
    RefPtr<TableViewCell> keep(cell);
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setContentSize(cellSize(idx));
    cell->setPosition(cellOrigin(idx));
    Node* container = getInnerContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    shown_[idx] = cell;
    // The highest number shown so far limits how many cells recycle() keeps.
    mostShown_ = std::max(mostShown_, shown_.size());
}

void TableView::recycle(TableViewCell* cell) {
    RefPtr<TableViewCell> keep(cell);
    // The delegate is told while the cell still has its parent and index, before reset().
    if (delegate_) delegate_->tableCellWillRecycle(this, cell);
    if (cell->getParent() == getInnerContainer()) getInnerContainer()->removeChild(cell, false);
    cell->reset();
    freed_.push_back(keep);
    // No pass of the table takes more cells than it shows at once; a source that never dequeues would
    // otherwise park every cell that ever scrolled out.
    while (freed_.size() > mostShown_) freed_.pop_front();
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = freed_.front();
    freed_.pop_front();
    // freed_ gave up its reference, so the cell is handed to the autorelease pool; otherwise it
    // would lose the table's hold on it when this function returns.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = shown_.find(idx);
    return it == shown_.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= getNumberOfCells()) return;
    auto it = shown_.find(idx);
    if (it == shown_.end()) return;
    RefPtr<TableViewCell> cell = it->second;
    shown_.erase(it);
    // Recycled first, so the source may dequeue this very cell. The size comes from the last
    // layout; a changed size needs reloadData().
    recycle(cell.get());
    showCell(idx);
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated)
        scrollToPosition(offset, kAnimatedOffsetTime, false);
    else
        setInnerContainerPosition(offset);
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    scrollToPosition(offset, duration, false);
}

void TableView::onEnter() {
    ScrollView::onEnter();
    updateCells();
}

void TableView::onContainerMoved() {
    // Cells are brought up to date first, so the delegate sees the ones for the new offset.
    updateCells();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::onTrackingBegan(const Vec2& worldPoint) {
    releaseTouchedCell(false);
    // Gives null for a point beyond the last cell, and a tap there then reports nothing.
    TableViewCell* cell = cellAtIndex(indexAtWorldPoint(worldPoint));
    if (!cell) return;
    touchedCell_ = cell;
    if (delegate_) delegate_->tableCellHighlight(this, cell);
}

void TableView::onDragBegan() { releaseTouchedCell(false); }

void TableView::onTrackingEnded(const Vec2&, bool tapped) { releaseTouchedCell(tapped); }

void TableView::onTrackingCancelled() { releaseTouchedCell(false); }

void TableView::releaseTouchedCell(bool touched) {
    if (!touchedCell_) return;
    RefPtr<TableViewCell> cell = std::move(touchedCell_);
    // Cleared before the delegate is called, so a reloadData() from one of its callbacks does not
    // unhighlight the cell twice. The local reference keeps the cell alive for both calls.
    touchedCell_ = nullptr;
    if (!delegate_) return;
    delegate_->tableCellUnhighlight(this, cell.get());
    if (touched) delegate_->tableCellTouched(this, cell.get());
}

} // namespace engine::ui
