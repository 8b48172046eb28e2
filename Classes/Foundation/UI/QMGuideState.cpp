#include "Classes/Foundation/UI/QMGuideState.h"

#include <utility>

namespace {

QMGuideState::Query& query() {
    static QMGuideState::Query installed;
    return installed;
}

} // namespace

bool QMGuideState::isInGuide() { return query() ? query()() : false; }

void QMGuideState::setQuery(Query installed) { query() = std::move(installed); }
