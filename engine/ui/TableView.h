#pragma once
// A scroll view that shows a long list of cells from a data source, making
// only the cells in view and reusing the ones that leave it.
//
// Content offset: the position of the content's bottom-left corner relative
// to the view's bottom-left corner (the ScrollView inner container position).
// It lies in [view - content, 0] on each axis and is clamped there by every
// set. So:
//   - horizontal: (0, 0) shows the first cell at the left; x = view width -
//     content width shows the last one;
//   - vertical bottom-up: (0, 0) shows the first cell at the bottom;
//   - vertical top-down: (0, view height - content height) shows the first
//     cell at the top, (0, 0) the last cell at the bottom.
// The content is the cells' total length along the scrolling axis and the
// view's size across it, never smaller than the view: a top-down table with
// few cells shows them from the top of the view.
//
// reloadData asks the data source again, recycles every shown cell and keeps
// the scrolled distance from the first cell's edge (so a top-down table that
// showed its top still does), clamped to the new content. The table lays out
// at once on create, when the direction or fill order change, and on
// reloadData; cells are made as the offset changes and when the table enters.
//
// Touches: see TableViewDelegate. A touch that becomes a drag (more than
// ScrollView::kDragThreshold points) scrolls instead of touching a cell.
// cancelTouchTracking (ScrollView) lets an owner take a gesture over halfway,
// e.g. to drag a card out of the list.
//
// Cells that leave the view wait for dequeueCell; the table keeps no more of
// them than it has shown at once, so a data source that never dequeues does not
// make the queue grow while the list is scrolled.
//
// The data source and delegate are not retained; they must outlive the table
// or be cleared first.

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <deque>
#include <map>
#include <vector>

namespace engine::ui {

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static constexpr float kAnimatedOffsetTime = 0.15f;

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    TableViewDelegate* getDelegate() const { return delegate_; }

    void setDirection(Direction direction) override;
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    void reloadData();
    // A cell that left the table, for the data source to fill again; null when
    // none is waiting.
    TableViewCell* dequeueCell();
    // The shown cell of that index, or null.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source for that cell again when it is shown.
    void updateCellAtIndex(int idx);
    int getNumberOfCells() const { return static_cast<int>(starts_.size()) - 1; }

    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    const Size& getContainerSize() const { return getInnerContainerSize(); }

    void onEnter() override;
    void setContentSize(const Size& size) override;

protected:
    void onContainerMoved() override;
    void onTrackingBegan(const Vec2& worldPoint) override;
    void onDragBegan() override;
    void onTrackingEnded(const Vec2& worldPoint, bool tapped) override;
    void onTrackingCancelled() override;

private:
    void layoutCells();
    // Back to the first cell, for a change of direction or fill order.
    void restart();
    void updateCells();
    void recycle(TableViewCell* cell);
    void showCell(int idx);
    Vec2 cellOrigin(int idx) const;
    Size cellSize(int idx) const;
    // The index whose cell covers a distance from the first cell's edge.
    int indexAtDistance(float distance) const;
    int indexAtWorldPoint(const Vec2& worldPoint) const;
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    void releaseTouchedCell(bool touched);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TOP_DOWN;
    // starts_[i]: distance of cell i's leading edge from the first cell's;
    // the last entry is the total length.
    std::vector<float> starts_{0.0f};
    std::vector<Size> sizes_;
    std::map<int, RefPtr<TableViewCell>> shown_;
    // Cells waiting for dequeueCell, at most as many as were ever shown at once (the oldest go first).
    std::deque<RefPtr<TableViewCell>> freed_;
    size_t mostShown_ = 0;
    RefPtr<TableViewCell> touchedCell_;
    bool updating_ = false;
    bool ready_ = false;
};

} // namespace engine::ui
