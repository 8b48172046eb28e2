/*
 * Keeps one entry per request id. Handlers are added first, then a registered id may be given its
 * other player, and find serves the dispatch.
 */
#include "devserver/core/HandlerTable.h"

#include "engine/base/Log.h"

namespace devserver {

void HandlerTable::add(int requestId, Access access, std::initializer_list<int> covers,
                       std::function<void(RequestContext&)> run) {
    if (!entries_.emplace(requestId, HandlerEntry{access, covers, std::move(run)}).second) {
        engine::logError("devserver: request %d registered twice; the first handler stays", requestId);
    }
}

// Must follow add for the same id; otherwise the rule is logged and dropped.
void HandlerTable::changesOtherPlayer(int requestId,
                                      std::function<int(const VevovOveDede::HttpMessage::RequestMsg&)> who) {
    auto it = entries_.find(requestId);
    if (it == entries_.end()) {
        engine::logError("devserver: request %d is not registered; its other player is not known", requestId);
        return;
    }
    it->second.otherPlayer = std::move(who);
}

// Null for an unregistered id. The pointer stays valid when more entries are added, as map nodes
// do not move.
const HandlerEntry* HandlerTable::find(int requestId) const {
    auto it = entries_.find(requestId);
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace devserver
