/*
 * Checks the node pool through two cell classes that count their resets and their destructions. A
 * cell goes in through recycleNode, is held there by the pool alone, and comes out of createNode
 * once, reset and auto-released. The tests tell ownership from g_destroyed: they drain the
 * autorelease pool, which drops references nobody else holds, and then look at whether the counter
 * moved.
 */
#include "support/ProcessState.h"
#include "Classes/Foundation/Tools/NodePool.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by both cell classes. SetUp zeroes it after the process reset, so cells freed by that
// reset do not count in the next test.
int g_destroyed = 0;

// Two cell classes: each counts its resets and tells when it is destroyed.
template <int Kind>
class Cell : public engine::Node, public PoolObject {
public:
    // The autorelease pool holds the new cell's first reference, so a test that wants it past the
    // next drain must put it in a RefPtr or in the node pool.
    static Cell* create() { return engine::makeAutoreleased<Cell>(); }
    ~Cell() override { ++g_destroyed; }
    void reset() override { ++resets; }
    int resets = 0;
};
using CardCell = Cell<1>;
using IconCell = Cell<2>;

class Pool : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        g_destroyed = 0;
    }
    void TearDown() override { enginetest::resetProcessState(); }

    // A cell that a table row held and let go, as the list screens recycle it.
    template <class T>
    static T* usedCell() {
        T* cell = T::create();
        engine::AutoreleasePool::instance().drain();
        return cell;
    }
    static NodePool* pool() { return NodePool::getInstance(); }
};

TEST_F(Pool, AnEmptyQueueGivesNothingAndARecycledCellComesBackOnceAfterItsReset) {
    EXPECT_EQ(pool()->createNode<CardCell>(), nullptr);

    engine::RefPtr<CardCell> row(CardCell::create());
    CardCell* cell = row.get();
    pool()->recycleNode(cell);
    // After this line and the drain the node pool is the cell's last owner. If recycleNode kept a
    // bare pointer, the cell would die here and the counter would read 1.
    row = nullptr;
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_destroyed, 0);

    CardCell* again = pool()->createNode<CardCell>();
    EXPECT_EQ(again, cell);
    EXPECT_EQ(again->resets, 1);
    EXPECT_EQ(pool()->createNode<CardCell>(), nullptr);
    // Handed out auto-released: nobody kept it, so the frame's end frees it.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_destroyed, 1);
}

TEST_F(Pool, CellsComeBackFirstInFirstOutAndClassesNeverMix) {
    // The RefPtrs keep the cells alive to the end, so no address is reused and comparing pointers
    // really compares cells.
    engine::RefPtr<CardCell> a(CardCell::create()), b(CardCell::create());
    engine::RefPtr<IconCell> icon(IconCell::create());
    pool()->recycleNode(a.get());
    pool()->recycleNode(b.get());
    pool()->recycleNode(icon.get());

    EXPECT_EQ(pool()->createNode<CardCell>(), a.get());
    EXPECT_EQ(pool()->createNode<CardCell>(), b.get());
    // Null although an IconCell is still queued: a class with nothing left does not borrow from
    // another class.
    EXPECT_EQ(pool()->createNode<CardCell>(), nullptr);
    EXPECT_EQ(pool()->createNode<IconCell>(), icon.get());
}

TEST_F(Pool, ACellRecycledTwiceIsHandedOutOnce) {
    engine::RefPtr<CardCell> a(CardCell::create());
    engine::LogCapture log;
    pool()->recycleNode(a.get());
    pool()->recycleNode(a.get());
    EXPECT_TRUE(log.contains("recycled twice"));
    // The second recycle adds no entry. With two entries the same cell could go to two callers at
    // once.
    EXPECT_EQ(pool()->pooledCount<CardCell>(), 1u);
    EXPECT_EQ(pool()->createNode<CardCell>(), a.get());
    EXPECT_EQ(pool()->createNode<CardCell>(), nullptr);
}

TEST_F(Pool, DroppingThePoolReleasesEveryQueuedCell) {
    for (int i = 0; i < 3; ++i) pool()->recycleNode(CardCell::create());
    pool()->recycleNode(IconCell::create());
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_destroyed, 0);
    NodePool::resetInstance();
    // After the drain the queues hold the last references, so the count goes from 0 straight to 3
    // + 1 = 4.
    EXPECT_EQ(g_destroyed, 4);
}

} // namespace
