#pragma once
// One row (or column) of a TableView. The table places it with its anchor at
// (0, 0) and its content size set to the cell size of its index, so children
// are placed from the cell's bottom-left corner.

#include "engine/scene/Node.h"

namespace engine::ui {

class TableViewCell : public Node {
public:
    static constexpr int kInvalidIndex = -1;

    static TableViewCell* create();
    bool init() override;

    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    // Called when the cell leaves the table for the reuse queue.
    virtual void reset() { idx_ = kInvalidIndex; }

private:
    int idx_ = kInvalidIndex;
};

} // namespace engine::ui
