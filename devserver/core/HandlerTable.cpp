#include "devserver/core/HandlerTable.h"

#include "engine/base/Log.h"

namespace devserver {

void HandlerTable::add(int requestId, Access access, std::initializer_list<int> covers,
                       std::function<void(RequestContext&)> run) {
    if (!entries_.emplace(requestId, HandlerEntry{access, covers, std::move(run)}).second) {
        engine::logError("devserver: request %d registered twice; the first handler stays", requestId);
    }
}

const HandlerEntry* HandlerTable::find(int requestId) const {
    auto it = entries_.find(requestId);
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace devserver
