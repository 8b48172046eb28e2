#pragma once
// Where server replies become player state. Observes its response ids at
// priority -1, so the player, arena and rank state are written before any
// screen's observer (priority 0) reads them, and drives three request flows:
//   - the player-state fetch: after each enter-server reply, requests 8 to 22
//     and 31 without bodies or loading circle, counted for the loading scene;
//     a fetch the server refuses offers the retry dialog, so the loading scene
//     never waits for a reply that will not come;
//   - the team-power submission: once per frame, request 54 for every saved
//     team holding a hero whose level, stars or worn equipment changed;
//   - rank-list paging: each stored page asks for the next until the server
//     marks the end, a page comes back empty, or kMaxRankPages were asked for.
//
// The replies it applies are one table in QMServerLogic.cpp (kReplies): a
// response id, the handler's name and what the reply does to the state. A new
// reply is a new row; nothing else changes. Every row returns at once unless
// the response's code is 0 (so also for the -1 of a transport failure) and its
// body is present.
//
// Main thread only.

#include "Classes/Proto/GameEnums.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/base/Ref.h"

#include <set>

class QMHttpResponse;

class QMServerLogic : public engine::Ref {
public:
    // Pages of one rank list fetched at most (with the server's 20 per page,
    // 1000 entries).
    static constexpr int kMaxRankPages = 50;

    static QMServerLogic* getInstance();
    // Removes its registrations and its update and drops the instance. For tests.
    static void resetInstance();

    // Empties the three sets; the restart calls it.
    void clear();
    // Fetch replies applied with code 0 since the last clear (distinct ids).
    int getNetDataCount() const { return static_cast<int>(m_InfoResponsesReceived.size()); }
    // Fetch requests sent since the last clear (distinct ids; 16 after a fetch).
    int getNetDataCountTotal() const { return static_cast<int>(m_InfoRequestsSent.size()); }

    void sendGetInfoRequests();
    void sendTeamCEChanged(TeamType teamType, int teamIdx);
    // The per-frame team-power submission.
    void update(float dt);

    const std::set<int>& changedHeroIds() const { return m_ChangedHeroIds; }

    // The response ids observed, in registration order.
    static const std::set<int>& observedIds();

private:
    QMServerLogic();
    ~QMServerLogic() override;
    template <class T>
    friend class LogicSingleton;

    // One reply the logic applies (QMServerLogic.cpp holds the table): its
    // response id, the name its handler has in the design, and what it does.
    struct Reply {
        int responseId;
        const char* handler;
        void (*apply)(QMServerLogic& logic, const QMHttpResponse& response);
    };
    static const Reply kReplies[];
    static const Reply* findReply(int responseId);
    // The one server observer, for every id of the table.
    void onReply(const QMHttpResponse& response);

    void fetched(const QMHttpResponse& response);
    // The row of a fetch reply that empties one collection and refills it
    // from the reply's records, each under its key.
    template <class ReplyData, auto Clear, auto Map, auto Records, auto Key>
    static void refill(QMServerLogic& logic, const QMHttpResponse& response);

    std::set<int> m_InfoRequestsSent;
    std::set<int> m_InfoResponsesReceived;
    std::set<int> m_ChangedHeroIds;
};
