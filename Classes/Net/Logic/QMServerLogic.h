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
// Every handler returns at once unless the response's code is 0 (so also for
// the -1 of a transport failure) and its body is present.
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

    // The handlers, by response id.
    void onReqEnterServerCallback(const QMHttpResponse& response); // 5
    void onReqGetUserCurrencyCallback(const QMHttpResponse& response); // 8
    void onReqGetUserPowerCallback(const QMHttpResponse& response); // 9
    void onReqGetUserDailyLimitCallback(const QMHttpResponse& response); // 10
    void onReqGetUserHeroCallback(const QMHttpResponse& response); // 11
    void onReqGetUserHeroFragCallback(const QMHttpResponse& response); // 12
    void onReqGetUserEquipCallback(const QMHttpResponse& response); // 13
    void onReqGetUserItemCallback(const QMHttpResponse& response); // 14
    void onReqGetUserTeamCallback(const QMHttpResponse& response); // 15
    void onReqGetUserChapterBoxCallback(const QMHttpResponse& response); // 16
    void onReqGetUserStageRecordCallback(const QMHttpResponse& response); // 17
    void onReqGetUserQuestCallback(const QMHttpResponse& response); // 18
    void onReqGetUserShopInfoCallback(const QMHttpResponse& response); // 19
    void onReqGetUserTimeRecordCallback(const QMHttpResponse& response); // 20
    void onReqGetUserGameRecordCallback(const QMHttpResponse& response); // 21
    void onReqGetUserEventRecordCallback(const QMHttpResponse& response); // 22
    void onReqGetPvpList(const QMHttpResponse& response); // 30
    void onReqPvpRecord(const QMHttpResponse& response); // 31
    void onReqHeroLevelUp(const QMHttpResponse& response); // 35
    void onReqHeroStarUp(const QMHttpResponse& response); // 36
    void onReqHeroSkillLevelUp(const QMHttpResponse& response); // 37
    void onReqChangeEquip(const QMHttpResponse& response); // 38
    void onReqAutoEquip(const QMHttpResponse& response); // 39
    void onReqClearHeroNew(const QMHttpResponse& response); // 41
    void onReqLockEquip(const QMHttpResponse& response); // 42
    void onReqEnhanceEquip(const QMHttpResponse& response); // 43
    void onReqRefreshShop(const QMHttpResponse& response); // 47
    void onReqShopBuy(const QMHttpResponse& response); // 48
    void onReqRankList(const QMHttpResponse& response); // 52
    void onReqUserLoginServerCallback(const QMHttpResponse& response); // 56
    void onReqAllServerListCallback(const QMHttpResponse& response); // 57
    void onReqBigServerListCallback(const QMHttpResponse& response); // 58
    void onReqHasNewPvp(const QMHttpResponse& response); // 102
    void OnReqUserBaseInfoCallback(const QMHttpResponse& response); // 103

    // The response ids observed, in registration order.
    static const std::set<int>& observedIds();

private:
    QMServerLogic();
    ~QMServerLogic() override;
    template <class T>
    friend class LogicSingleton;

    void fetched(const QMHttpResponse& response);

    std::set<int> m_InfoRequestsSent;
    std::set<int> m_InfoResponsesReceived;
    std::set<int> m_ChangedHeroIds;
};
