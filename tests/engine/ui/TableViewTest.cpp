/*
 * Checks a table that creates cells just for the rows in view and takes them back as they scroll
 * out. Rows plays both data source and delegate: the table asks it for counts, sizes and cells,
 * and reports touches and recycling to it, which the tests read from its log and lists. Offsets
 * are the content's position in the view, so a top-down table of ten 100 high rows starts at 250 -
 * 1000 = -750 and ends at 0. Sizes and counts are read when the table is built or reloaded, so a
 * test sets them before that. The last tests cover gestures shared with other listeners, and cell
 * lifetimes.
 */
#include "UiFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace uitest {
namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ScrollView;
using engine::ui::TableView;
using engine::ui::TableViewCell;

// Data source and delegate in one, as the screens have it: `count` cells of
// `cellSize` (the first one `firstSize` when set), made from the reuse queue
// when it has one; every call is logged.
class Rows : public engine::ui::TableViewDataSource, public engine::ui::TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, int idx) override {
        return idx == 0 && firstSize.height > 0 ? firstSize : cellSize;
    }
    // A cell from the queue comes back with the content it already had, so `fill` runs just for
    // new ones. `made` collects the new cells, and its size tells how often the queue was empty.
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            made.insert(cell);
            if (fill) fill(cell);
        }
        return cell;
    }
    int numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* c) override { log.push_back("touched " + idx(c)); }
    void tableCellHighlight(TableView*, TableViewCell* c) override { log.push_back("highlight " + idx(c)); }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override { log.push_back("unhighlight " + idx(c)); }
    // Notes the index during the call, which shows that the table has not cleared it yet at that
    // point.
    void tableCellWillRecycle(TableView*, TableViewCell* c) override { recycled.push_back(c->getIdx()); }

    static std::string idx(TableViewCell* c) { return std::to_string(c->getIdx()); }

    int count = 10;
    Size cellSize{300, 100};
    Size firstSize;
    // Separate from the fixture's own log, which hears the widgets: one test compares both for the
    // same finger.
    Log log;
    std::set<TableViewCell*> made;
    std::vector<int> recycled;
    // Gives a newly made cell its content.
    std::function<void(TableViewCell*)> fill;
};

// A 300 x 250 view at (100, 100): its top edge is at y 350 on screen.
class Table : public UiFixture {
protected:
    // The table is created with its source first and gets its direction and fill order afterwards,
    // so both setters have to take effect on a table that already has its source.
    TableView* makeTable(TableView::VerticalFillOrder order = TableView::VerticalFillOrder::TOP_DOWN,
                         ScrollView::Direction direction = ScrollView::Direction::VERTICAL) {
        TableView* t = TableView::create(&rows, Size(300, 250));
        t->setDirection(direction);
        t->setVerticalFillOrder(order);
        t->setDelegate(&rows);
        t->setPosition(100, 100);
        scene->addChild(t);
        return t;
    }
    // A row without a cell gives null, so the rows that do have one are the rows in view.
    std::set<int> shown(TableView* t) const {
        std::set<int> s;
        for (int i = 0; i < t->getNumberOfCells(); ++i) {
            if (t->cellAtIndex(i)) s.insert(i);
        }
        return s;
    }

    Rows rows;
};

TEST_F(Table, OffsetsAndCellPlacesFollowTheFillOrder) {
    using Order = TableView::VerticalFillOrder;
    using Dir = ScrollView::Direction;
    // Each case follows from the content's length. The spacer makes it 20 + 9 * 100 = 920, so the
    // offset is 250 - 920 = -670 and the view covers 670 to 920. Cell 0 takes the top 20 of that,
    // which leaves room for a part of cell 3 at 600 to 700. In the horizontal case three cells
    // fill the 300 exactly, and the fourth, which only touches the edge, is not shown.
    struct Case {
        const char* name;
        Order order;
        Dir direction;
        Size cell;
        Size first;
        Vec2 offset; // right after creation
        Vec2 cell0, cell1; // in the content
        std::set<int> shown; // in view
    };
    const Case cases[] = {
        {"top-down", Order::TOP_DOWN, Dir::VERTICAL, {300, 100}, {}, {0, -750}, {0, 900}, {0, 800}, {0, 1, 2}},
        {"bottom-up", Order::BOTTOM_UP, Dir::VERTICAL, {300, 100}, {}, {0, 0}, {0, 0}, {0, 100}, {0, 1, 2}},
        {"horizontal", Order::TOP_DOWN, Dir::HORIZONTAL, {100, 250}, {}, {0, 0}, {0, 0}, {100, 0}, {0, 1, 2}},
        {"top-down with a spacer",
         Order::TOP_DOWN,
         Dir::VERTICAL,
         {300, 100},
         {300, 20},
         {0, -670},
         {0, 900},
         {0, 800},
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Sizes go in before the table is made, since the offset and cells are checked without a
        // reload.
        rows.cellSize = c.cell;
        rows.firstSize = c.first;
        TableView* t = makeTable(c.order, c.direction);
        EXPECT_EQ(t->getContentOffset(), c.offset) << c.name;
        ASSERT_NE(t->cellAtIndex(0), nullptr) << c.name;
        EXPECT_EQ(t->cellAtIndex(0)->getPosition(), c.cell0) << c.name;
        ASSERT_NE(t->cellAtIndex(1), nullptr) << c.name;
        EXPECT_EQ(t->cellAtIndex(1)->getPosition(), c.cell1) << c.name;
        EXPECT_EQ(shown(t), c.shown) << c.name;
        t->removeFromParent();
    }
}

TEST_F(Table, SetOffsetsAreClampedAndAnimatedOnesArriveInTheirTime) {
    TableView* t = makeTable();
    t->setContentOffset(Vec2(0, -400));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -400));
    // The view covers 400 to 650 of the content. Cell 3 lies at 600 to 700 and cell 5 at 400 to
    // 500; cell 6 ends at 400 and stays out.
    EXPECT_EQ(shown(t), (std::set<int>{3, 4, 5}));
    t->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(shown(t), (std::set<int>{7, 8, 9}));
    // x has no room in a vertical table of this width and returns to 0; y is held at the lower
    // limit.
    t->setContentOffset(Vec2(30, -1000));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -750));

    t->setContentOffset(Vec2(0, -150), true);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -750)) << "animated: nothing moves before a frame";
    step(4);
    EXPECT_GT(t->getContentOffset().y, -750);
    EXPECT_LT(t->getContentOffset().y, -150);
    // Nine frames in all, 0.15 seconds, bring the offset exactly to its target.
    step(5);
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -150));
    EXPECT_EQ(shown(t), (std::set<int>{6, 7, 8}));
}

TEST_F(Table, ABottomUpTableCentresAFloorByItsOffset) {
    TableView* t = makeTable(TableView::VerticalFillOrder::BOTTOM_UP);
    const int floor = 3;
    // Floors count from 1 and cells from 0. For floor 3 this is 125 - 250 = -125; its cell covers
    // 200 to 300, so its middle at 250 comes to 125 in the view and 225 on screen.
    t->setContentOffset(Vec2(0, 250 * 0.5f - (floor - 0.5f) * 100));
    TableViewCell* cell = t->cellAtIndex(floor - 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->convertToWorldSpace(Vec2(150, 50)), Vec2(250, 225)) << "the view's centre";
}

TEST_F(Table, ATapTouchesItsCellAndADragOnlyScrolls) {
    TableView* t = makeTable();
    // With the view's top edge at 350, y 300 falls in cell 0 (250 to 350) and y 200 in cell 1 (150
    // to 250).
    touch->tap({200, 300});
    touch->tap({200, 200});
    EXPECT_EQ(rows.log,
              (Log{"highlight 0", "unhighlight 0", "touched 0", "highlight 1", "unhighlight 1", "touched 1"}));

    rows.log.clear();
    // The cell lights up when the finger lands and loses its highlight once the drag starts, with
    // no touched call. The offset moves by the finger's 60: -750 + 60 = -690.
    touch->drag({200, 200}, {200, 260});
    EXPECT_EQ(rows.log, (Log{"highlight 1", "unhighlight 1"}));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, -690));

    rows.log.clear();
    t->setTouchEnabled(false);
    touch->tap({200, 200});
    EXPECT_TRUE(rows.log.empty()) << "touch off";
}

TEST_F(Table, AnOwnerCanTakeOverTheGestureHalfway) {
    // As a hero list lets the finger pull a card out: horizontal table, and a
    // listener above it that takes a vertical move of more than 60 points.
    TableView* t = makeTable(TableView::VerticalFillOrder::TOP_DOWN, ScrollView::Direction::HORIZONTAL);
    rows.cellSize = Size(100, 250);
    // The cell size was changed after the table was made, so the table has to ask for it again.
    t->reloadData();
    engine::Node* above = engine::Node::create();
    // The higher z order makes the listener on this node hear a touch before the table does.
    scene->addChild(above, 10);
    auto* owner = engine::EventListenerTouchOneByOne::create();
    // Claiming the touch is needed to be sent its moves. It does not keep the touch from the
    // table, whose highlight appears below.
    owner->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    owner->onTouchMoved = [t](engine::Touch* touch, engine::Event*) {
        if (std::fabs(touch->getLocation().y - touch->getStartLocation().y) > 60) t->cancelTouchTracking();
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(owner, above);

    touch->began(0, {250, 200});
    touch->moved(0, {250, 240});
    EXPECT_EQ(rows.log, (Log{"highlight 1"})) << "a move across the axis does not drag";
    // Now 90 from the start in y, past the limit of 60, so the owner cancels the table's tracking.
    // The next move is 150 to the left of the start and would scroll the table if it still
    // followed.
    touch->moved(0, {200, 290});
    touch->moved(0, {100, 300});
    touch->ended(0, {100, 300});
    EXPECT_EQ(rows.log, (Log{"highlight 1", "unhighlight 1"}));
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0)) << "the table no longer follows that finger";

    rows.log.clear();
    // The cancel holds for that one touch; a new one highlights and touches its cell as usual.
    touch->tap({250, 200});
    EXPECT_EQ(rows.log, (Log{"highlight 1", "unhighlight 1", "touched 1"})) << "the next touch is its own again";
}

TEST_F(Table, CellsAreReusedWhileScrollingAndAcrossReloads) {
    TableView* t = makeTable();
    // Goes from the top to the bottom in half rows, so that cells leave and enter one at a time.
    for (float y = -750; y <= 0; y += 50) t->setContentOffset(Vec2(0, y));
    EXPECT_EQ(shown(t), (std::set<int>{7, 8, 9}));
    EXPECT_LE(rows.made.size(), 4u) << "only a view's worth of cells (and one) were ever made";
    EXPECT_EQ(rows.recycled.size(), 7u) << "cells 0 to 6 left the view";

    const size_t made = rows.made.size();
    rows.recycled.clear();
    rows.count = 20;
    t->setContentOffset(Vec2(0, -400)); // 350 scrolled from the top
    // Cleared a second time because the jump to -400 recycled cells too, and just those of the
    // reload are to be counted.
    rows.recycled.clear();
    t->reloadData();
    EXPECT_EQ(rows.recycled, (std::vector<int>{3, 4, 5})) << "every shown cell is recycled, index still set";
    // The content grows to 2000, so its top is at 250 - 2000 = -1750, and 350 further down is
    // -1400. Keeping the old offset of -400 would show other rows.
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 250 - 2000 + 350)) << "the distance from the top is kept";
    EXPECT_EQ(shown(t), (std::set<int>{3, 4, 5}));
    EXPECT_EQ(rows.made.size(), made) << "the reload took its cells from the queue";
    for (int i : {3, 4, 5}) EXPECT_TRUE(rows.made.count(t->cellAtIndex(i)));

    rows.count = 2;
    // Two rows fill 200 of the 250, so there is nothing to scroll, and cell 0 sits at 250 - 100 =
    // 150, leaving the gap below the rows.
    t->reloadData();
    EXPECT_EQ(t->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Vec2(0, 150)) << "few cells start at the top of the view";
}

// A data source that never takes a cell from the queue, as the lists of the arena, the records and the tower
// floors do: every cell it hands out is new, and each counts while it lives.
class NeverReused : public Rows {
public:
    class Cell : public TableViewCell {
    public:
        // Constructor and destructor keep the count, so it also covers cells that the table holds
        // outside the view.
        Cell() { ++alive; }
        ~Cell() override { --alive; }
        static inline int alive = 0;
    };
    TableViewCell* tableCellAtIndex(TableView*, int) override {
        ++handedOut;
        // The autorelease pool drops its reference at the end of a frame; from then on a cell
        // lives just as long as the table keeps it.
        return engine::makeAutoreleased<Cell>();
    }
    int handedOut = 0;
};

TEST_F(Table, ASourceThatNeverReusesCellsKeepsOnlyAViewsWorthOfThemAlive) {
    NeverReused source;
    source.count = 1000;
    TableView* t = TableView::create(&source, Size(300, 250));
    t->setDelegate(&source);
    scene->addChild(t);
    // Counting from here leaves out cells that may still live from before the loop.
    const int before = NeverReused::Cell::alive;
    int most = 0;
    // The content is 1000 * 100 = 100000 high, so the walk starts at the top and moves half a row
    // at a time down to 0.
    for (float y = 250 - 100000; y <= 0; y += 50) {
        t->setContentOffset(Vec2(0, y));
        step(); // the frame's autorelease pool lets go of what nobody keeps
        // Measured after the step, as cells given up during the scroll may be held by the pool
        // until the frame ends.
        most = std::max(most, NeverReused::Cell::alive - before);
    }
    EXPECT_EQ(shown(t), (std::set<int>{997, 998, 999}));
    EXPECT_GE(source.handedOut, 1000) << "every row was made anew";
    // At most four cells in view at once, and as many waiting for a reuse.
    EXPECT_LE(most, 8);
    // The source is a local of this test, so the table that points to it has to leave the scene
    // while the source still exists; the step then lets the pool release what is left.
    scene->removeChild(t);
    step();
}

TEST_F(Table, RowWidgetsShareTheFingerWithTheTableWithoutDoublingTheScroll) {
    // Each cell holds a 60 x 30 button in its middle; the one of cell 1 is at
    // (250, 200) on screen while the top is shown.
    bool swallow = true;
    // Takes `swallow` by reference, so cells made in the second round see the value the loop has
    // set by then.
    rows.fill = [&](TableViewCell* cell) {
        auto* b = put(engine::ui::Button::create("btn_normal.png", "", "", engine::ui::TextureResType::PLIST),
                      {150, 50}, "row", cell);
        b->setSwallowTouches(swallow);
    };
    for (bool swallows : {true, false}) {
        // Has to be set before the table is made, because its first cells are made and filled
        // there.
        swallow = swallows;
        log.clear();
        rows.log.clear();
        rows.made.clear();
        TableView* t = makeTable();
        touch->tap({250, 200});
        EXPECT_EQ(log, (Log{"row began", "row ended", "row click"})) << "swallows " << swallows;
        EXPECT_EQ(rows.log, (Log{"highlight 1", "unhighlight 1", "touched 1"})) << "swallows " << swallows;

        log.clear();
        touch->drag({250, 200}, {250, 280}, 4);
        // The finger moves 80 in four steps: -750 + 80 = -670. If the table counted a move both
        // from the button and on its own, it would end further down, at -590 if each one counted
        // twice.
        EXPECT_EQ(t->getContentOffset(), Vec2(0, -670)) << "scrolled once by the drag, swallows " << swallows;
        if (swallows) {
            EXPECT_EQ(log, (Log{"row began", "row moved", "row canceled"})) << "the table took the finger";
        } else {
            // A row that lets touches through hears every move and judges the drag itself.
            EXPECT_EQ(std::count(log.begin(), log.end(), "row moved"), 4);
        }
        // Without this the first round's table would still be in the scene, at the same place, and
        // hear the second round's touches.
        t->removeFromParent();
    }
}

} // namespace
} // namespace uitest
