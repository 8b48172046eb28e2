#pragma once
// List cells that scrolled out of view, kept by cell class so long lists
// reuse them instead of building new nodes.
//
//   auto* cell = NodePool::getInstance()->createNode<QMQuestListNode>();
//   if (!cell) cell = QMQuestListNode::create();
//   ...
//   NodePool::getInstance()->recycleNode(cell);   // when the table view recycles the row
//
// Each class (by its run-time type name) has its own queue; cells come back
// first in, first out, after their reset(). The pool holds one reference on
// each queued cell and has no size limit. A cell already queued is not queued
// a second time, so one cell is never handed out to two rows. Main thread only.

#include "Classes/Foundation/Tools/PoolObject.h"
#include "engine/scene/Node.h"

#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>

class NodePool {
public:
    static NodePool* getInstance();
    // Releases every queued cell. For tests and the host's shutdown.
    static void resetInstance();
    ~NodePool();

    // The oldest queued cell of T, reset and auto-released (the pool's
    // reference passes to the caller); null when none is queued.
    template <class T>
    T* createNode() {
        static_assert(std::is_base_of_v<engine::Node, T> && std::is_base_of_v<PoolObject, T>);
        engine::Node* node = take(typeid(T).name());
        if (!node) return nullptr;
        T* cell = static_cast<T*>(node);
        cell->reset();
        cell->autorelease();
        return cell;
    }

    // Takes a reference on the cell and queues it at the back of T's queue.
    template <class T>
    void recycleNode(T* node) {
        static_assert(std::is_base_of_v<engine::Node, T> && std::is_base_of_v<PoolObject, T>);
        put(typeid(T).name(), node);
    }

    // Cells queued for T.
    template <class T>
    size_t pooledCount() const {
        auto it = queues_.find(typeid(T).name());
        return it == queues_.end() ? 0 : it->second.size();
    }

private:
    NodePool() = default;
    engine::Node* take(const std::string& key);
    void put(const std::string& key, engine::Node* node);

    std::map<std::string, std::deque<engine::Node*>> queues_;
};
