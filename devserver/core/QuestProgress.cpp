/*
 * Advances the quests of one session in place. The three public calls differ only in which rows
 * they accept and how they compute the new progress; advance() does the filtering, capping and
 * marking for them.
 */
#include "devserver/core/QuestProgress.h"

#include <algorithm>

namespace devserver {

namespace {

// Moves every active quest of a kind whose row `matches` to `next(progress)`, capped at its target.
template <typename Matches, typename Next>
void advance(PlayerSession& p, int kind, Matches matches, Next next) {
    for (auto& q : *p.state.quest.mutable_quests()) {
        auto row = p.data().quests().find(q.questid());
        if (q.state() != 1 || row == p.data().quests().end() || row->second.kind != kind || !matches(row->second))
            continue;
        // Progress never falls and stops at the target: at 3 of 5, adding 4 gives 5, while
        // reaching 2 leaves 3. The max keeps the upper bound from dropping below the lower one,
        // which std::clamp requires.
        const int progress = std::clamp(next(q.progress()), q.progress(), std::max(q.progress(), row->second.target));
        if (progress == q.progress()) continue;
        q.set_progress(progress);
        p.touch(PlayerState::kQuest);
    }
}

} // namespace

void QuestProgress::add(PlayerSession& p, int kind, int count) {
    if (count <= 0) return;
    advance(p, kind, [](const QuestRow&) { return true; }, [count](int progress) { return progress + count; });
}

void QuestProgress::reach(PlayerSession& p, int kind, int value) {
    advance(p, kind, [](const QuestRow&) { return true; }, [value](int) { return value; });
}

void QuestProgress::done(PlayerSession& p, const std::vector<int>& deed) {
    advance(p, kOneDeed, [&deed](const QuestRow& row) { return row.args == deed; }, [](int progress) {
        return progress + 1;
    });
}

} // namespace devserver
