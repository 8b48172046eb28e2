#pragma once
// The data source and delegate of every grid list of the game (hero cards,
// equipment icons, ...): a vertical table whose rows each hold up to
// `columns` item nodes, the items taken from and given back to the node pool.
//
//   m_grid = std::make_unique<QMPooledGridSource<QMEquipIconNode>>(
//       QMGridTableSource::Layout{4, {425, 95}, {55, 45}, 105},
//       [this] { return static_cast<int>(m_list.size()); },
//       [this](QMEquipIconNode* icon, int index) { icon->setUID(m_list[index]->uid()); ... },
//       [this](QMEquipIconNode* icon) { m_iconsOnScreen.erase(icon->getUID()); });
//   m_table = m_grid->createTable(engine::Size(490, 510));   // top-down, this source and delegate
//   panel->addChild(m_table);
//
// Every row is a new plain cell (rows are not dequeued); item i of row r is
// the list entry r × columns + i, placed at firstItem + (i × pitchX, 0) in the
// row. When the table lets a row go, its items go back to the pool (removed
// without clean-up, so their actions and listeners stay) and the row keeps
// nothing else of theirs. The source must outlive the table, or the table
// must drop it first. Main thread only.

#include "Classes/Foundation/Tools/NodePool.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <functional>
#include <utility>

namespace engine::ui {
class TableView;
}

class QMGridTableSource : public engine::ui::TableViewDataSource, public engine::ui::TableViewDelegate {
public:
    struct Layout {
        int columns = 1;
        engine::Size rowSize;
        engine::Vec2 firstItem; // the first item's position in its row
        float pitchX = 0.0f;
    };
    using CountFn = std::function<int()>;

    QMGridTableSource(Layout layout, CountFn count) : layout_(layout), count_(std::move(count)) {}
    ~QMGridTableSource() override = default;

    // A vertical table filled top down with this as its source and delegate.
    engine::ui::TableView* createTable(const engine::Size& viewSize);

    const Layout& layout() const { return layout_; }
    int itemCount() const { return count_ ? count_() : 0; }

    // TableViewDataSource
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, int row) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int row) override;
    // TableViewDelegate
    void tableCellWillRecycle(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

protected:
    // A filled item node for that list index (auto-released), or null.
    virtual engine::Node* makeItem(int index) = 0;
    // Takes back an item node of this grid; false for any other child of a row.
    virtual bool recycleItem(engine::Node* node) = 0;

private:
    Layout layout_;
    CountFn count_;
};

// The grid over one pooled cell class T (derived from a node and PoolObject):
// items come from NodePool, else from the factory (T::create() by default);
// `fill` gives an item its entry, `onRecycle` runs as it goes back.
template <class T>
class QMPooledGridSource : public QMGridTableSource {
public:
    using FillFn = std::function<void(T* item, int index)>;
    using RecycleFn = std::function<void(T* item)>;
    using FactoryFn = std::function<T*()>;

    QMPooledGridSource(Layout layout, CountFn count, FillFn fill, RecycleFn onRecycle = {}, FactoryFn factory = {})
        : QMGridTableSource(layout, std::move(count)), fill_(std::move(fill)), onRecycle_(std::move(onRecycle)),
          factory_(std::move(factory)) {}

protected:
    engine::Node* makeItem(int index) override {
        T* item = NodePool::getInstance()->createNode<T>();
        if (!item) item = build();
        if (!item) return nullptr;
        if (fill_) fill_(item, index);
        return item;
    }
    bool recycleItem(engine::Node* node) override {
        T* item = dynamic_cast<T*>(node);
        if (!item) return false;
        if (onRecycle_) onRecycle_(item);
        NodePool::getInstance()->recycleNode(item);
        return true;
    }

private:
    T* build() {
        if (factory_) return factory_();
        if constexpr (requires { T::create(); }) return T::create();
        return nullptr;
    }

    FillFn fill_;
    RecycleFn onRecycle_;
    FactoryFn factory_;
};
