/*
 * Keeps two replaceable queries and forwards each question to the installed one, answering false
 * or 0 while none is set.
 */
#include "Classes/Foundation/UI/QMGuideState.h"

#include <utility>

namespace {

// Being a local static, it is built on first use, whatever order the program's other statics are
// initialised in.
QMGuideState::Query& query() {
    static QMGuideState::Query installed;
    return installed;
}

QMGuideState::GroupQuery& groupQuery() {
    static QMGuideState::GroupQuery installed;
    return installed;
}

} // namespace

bool QMGuideState::isInGuide() { return query() ? query()() : false; }

int QMGuideState::currentGroup() { return groupQuery() ? groupQuery()() : 0; }

void QMGuideState::setQuery(Query installed) { query() = std::move(installed); }

void QMGuideState::setGroupQuery(GroupQuery installed) { groupQuery() = std::move(installed); }
