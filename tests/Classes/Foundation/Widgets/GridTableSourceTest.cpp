/*
 * Checks a table source that lays entries out as a grid, several to a row, and takes its tiles
 * from a shared pool, and a filter that tells a tap on a button from a drag of the list under it.
 * The table asks the source for rows; the source fills tiles through one callback and reports them
 * through another when their row leaves the view. The pool is global state, so the fixture resets
 * it around every test.
 */
#include "Classes/Foundation/Tools/NodePool.h"
#include "Classes/Foundation/Tools/PoolObject.h"
#include "Classes/Foundation/Widgets/QMGridTableSource.h"
#include "Classes/Foundation/Widgets/QMTapFilter.h"
#include "Classes/Foundation/UI/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <memory>
#include <vector>

namespace {

// A pooled cell that remembers the entry it shows and counts its resets.
class Tile : public engine::Node, public PoolObject {
public:
    // The tile is autoreleased, so it lives on only if something retains it, such as the row it is
    // added to.
    static Tile* create() { return engine::makeAutoreleased<Tile>(); }
    void reset() override { ++resets; }
    // Entries count from 0, so -1 marks a tile that has not been filled yet.
    int entry = -1;
    int resets = 0;
};

class GridTableSourceTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Starts with an empty pool, so that no tile from an earlier test, with its old reset
        // count, can turn up here.
        NodePool::resetInstance();
    }
    void TearDown() override {
        // The table goes first, while the grid and its callbacks are still alive, and only then
        // the pool and the engine state. Tests that never call build leave the table null.
        if (table) table->removeFromParent();
        NodePool::resetInstance();
        UiFixture::TearDown();
    }
    void build(int count, float viewHeight = 190) {
        items = count;
        // Four columns in a row of 425 x 95, the first tile at (55, 45) and each next one 105
        // further right. The default view height of 190 fits two rows. The count is read through a
        // callback, so the source sees the current value of items.
        grid = std::make_unique<QMPooledGridSource<Tile>>(
            QMGridTableSource::Layout{4, engine::Size(425, 95), engine::Vec2(55, 45), 105.0f}, [this] { return items; },
            [this](Tile* tile, int index) {
                tile->entry = index;
                ++filled;
            },
            [this](Tile*) { ++recycled; });
        table = grid->createTable(engine::Size(425, viewHeight));
        scene->addChild(table);
        director->stepFrames(1);
    }
    std::vector<Tile*> row(int r) const {
        std::vector<Tile*> tiles;
        auto* cell = table->cellAtIndex(r);
        // A row outside the view has no cell and gives an empty list, which lets callers go
        // through all rows without checking which are shown.
        if (!cell) return tiles;
        for (engine::Node* child : cell->getChildren())
            if (auto* tile = dynamic_cast<Tile*>(child)) tiles.push_back(tile);
        return tiles;
    }

    int items = 0;
    int filled = 0;
    int recycled = 0;
    // The fixture owns the source and the scene holds the table, so the source has to stay alive
    // for as long as the table can ask it for rows.
    std::unique_ptr<QMGridTableSource> grid;
    engine::ui::TableView* table = nullptr;
};

TEST_F(GridTableSourceTest, RowsHoldColumnsOfEntriesAndTheLastRowTheRest) {
    struct Case {
        int items, rows;
    };
    // The row count is the number of entries divided by 4 and rounded up: 5 entries need 2 rows, 9
    // need 3, and none need 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 3}}) {
        SCOPED_TRACE(c.items);
        items = c.items;
        QMPooledGridSource<Tile> source(QMGridTableSource::Layout{4, engine::Size(425, 95), engine::Vec2(55, 45), 105},
                                        [&] { return items; }, {});
        EXPECT_EQ(source.numberOfCellsInTableView(nullptr), c.rows);
    }
    // Three rows of 95 take 285 points, so a view of 300 shows them all. Nine entries fill them as
    // 4, 4 and 1, which leaves entry 8 alone in the last row.
    build(9, 300);
    ASSERT_EQ(row(2).size(), 1u);
    EXPECT_EQ(row(2)[0]->entry, 8);
    const std::vector<Tile*> first = row(0);
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i]->entry, i);
        EXPECT_EQ(first[i]->getPosition(), engine::Vec2(55 + 105.0f * i, 45));
    }
}

TEST_F(GridTableSourceTest, RowsLeavingTheViewGiveTheirItemsBackForTheNextRows) {
    build(40);
    // 40 entries make ten full rows, so every row built so far filled exactly 4 tiles and the
    // division leaves no remainder.
    const int shownRows = static_cast<int>(filled / 4);
    ASSERT_GT(shownRows, 0);
    Tile* firstTile = row(0)[0];
    // Scroll to the bottom: the top rows go back to the pool and come out again, reset, for the new rows.
    table->setContentOffset(engine::Vec2(0, 0));
    director->stepFrames(1);
    EXPECT_GT(recycled, 0);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    bool reused = false;
    // The first tile may come back in any row and column, so every shown tile is compared with it
    // by address.
    for (int r = 0; r < table->getNumberOfCells(); ++r)
        for (Tile* tile : row(r)) reused = reused || tile == firstTile;
    EXPECT_TRUE(reused);
    EXPECT_GT(firstTile->resets, 0);
    EXPECT_NE(firstTile->entry, 0);
}

TEST_F(GridTableSourceTest, TheTapFilterTellsATapFromAListDrag) {
    auto* button = engine::ui::Button::create("pic/widgets/btn_add.png");
    button->setContentSize(engine::Size(80, 80));
    button->setPosition(engine::Vec2(300, 300));
    scene->addChild(button);
    QMTapFilter filter;
    int taps = 0;
    QMTapFilter::attach(button, filter, [&] { ++taps; });
    // The button must let touches through, or the list beneath it could not scroll when a drag
    // starts on the button.
    EXPECT_FALSE(button->isSwallowTouches());

    // A finger that slides on a button that stays put still taps.
    touch->began(0, engine::Vec2(300, 300));
    touch->moved(0, engine::Vec2(310, 305));
    touch->ended(0, engine::Vec2(305, 302));
    EXPECT_EQ(taps, 1);

    struct Case {
        float shift;
        bool tap;
    };
    // The button itself moving (its list scrolling) by more than sqrt(10) points makes a drag.
    for (const Case c : {Case{3.0f, true}, Case{3.2f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.shift);
        button->setPosition(engine::Vec2(300, 300));
        const int before = taps;
        touch->began(0, engine::Vec2(300, 300));
        button->setPosition(engine::Vec2(300, 300 + c.shift));
        touch->moved(0, engine::Vec2(300, 300 + c.shift));
        touch->ended(0, engine::Vec2(300, 300 + c.shift));
        EXPECT_EQ(taps - before, c.tap ? 1 : 0);
    }
    // A cancelled touch taps nothing, and the next one works.
    touch->began(0, engine::Vec2(300, 300));
    touch->cancelled(0, engine::Vec2(300, 300));
    // Still 3: one tap from the sliding finger and two from the cases above, with nothing added by
    // the cancelled touch.
    EXPECT_EQ(taps, 3);
    touch->tap(engine::Vec2(300, 300));
    EXPECT_EQ(taps, 4);
}

} // namespace
