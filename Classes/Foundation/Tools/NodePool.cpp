/*
 * Stores retained nodes in one queue per type name, behind the templates createNode() and
 * recycleNode(). put() takes a reference for the pool, and take() hands that same reference on
 * without changing the count. createNode() then balances it with autorelease(), so a caller that
 * wants to keep the cell must retain it or attach it to something that does.
 */
#include "Classes/Foundation/Tools/NodePool.h"

#include "engine/base/Log.h"
#include "Classes/Data/QMSingletons.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<NodePool>& instance() {
    static std::unique_ptr<NodePool> pool;
    return pool;
}

} // namespace

NodePool* NodePool::getInstance() {
    auto& pool = instance();
    if (!pool) pool.reset(new NodePool());
    return pool.get();
}

void NodePool::resetInstance() { instance().reset(); }

NodePool::~NodePool() {
    for (auto& [key, queue] : queues_) {
        // Gives back the reference put() took; cells already handed out are no longer in a queue
        // and are unaffected.
        for (engine::Node* node : queue) node->release();
    }
}

engine::Node* NodePool::take(const std::string& key) {
    auto it = queues_.find(key);
    if (it == queues_.end() || it->second.empty()) return nullptr;
    engine::Node* node = it->second.front();
    it->second.pop_front();
    return node;
}

void NodePool::put(const std::string& key, engine::Node* node) {
    if (!node) {
        engine::logError("NodePool: a null %s cell is not kept", key.c_str());
        return;
    }
    std::deque<engine::Node*>& queue = queues_[key];
    // A linear search, so its cost grows with the number of cells queued under this key.
    if (std::find(queue.begin(), queue.end(), node) != queue.end()) {
        engine::logWarning("NodePool: a %s cell recycled twice is queued once", key.c_str());
        return;
    }
    node->retain();
    queue.push_back(node);
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"NodePool", QMSingletons::kFoundation, &NodePool::resetInstance};
