/*
 * Turns server replies into changes of the client's player, arena and rank state. The constructor
 * observes the response id of each row in kReplies, and onReply finds the row again by that id and
 * runs its function. Entering a server starts a round of fetch requests, whose replies refill
 * whole collections, while replies to single actions change single records. Actions that alter a
 * hero or its equipment note the hero id, and update later submits the combat value of the teams
 * concerned, so several replies can share one submission.
 */
#include "Classes/Net/Logic/QMServerLogic.h"

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Logic/LogicSingleton.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "message.pb.h"
#include "Classes/Data/QMSingletons.h"

#include <map>

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr int kServerLogicPriority = -1;

PlayerNetData* player() { return PlayerNetData::getInstance(); }

// The reply body of a successful response, or null.
template <class Body>
const Body* accepted(const QMHttpResponse& response) {
    // A refused response is never unpacked. A null result covers both a refusal and a body that
    // cannot be had as this type, so callers need one test only.
    return response.rstCode == 0 ? response.body<Body>() : nullptr;
}

// The request body of a successful response, or null.
template <class Body>
const Body* acceptedRequest(const QMHttpResponse& response) {
    // Meant for replies whose own body does not say what was changed: the affected record is then
    // named by the request that was sent.
    return response.rstCode == 0 ? response.requestBody<Body>() : nullptr;
}

// Stores each record under its key; a key that repeats keeps its first record.
template <class Map, class Records, class KeyOf>
void storeFirstOfEachKey(Map& map, const Records& records, KeyOf keyOf) {
    for (const auto& record : records) {
        // An entry already in the map stays untouched, so the callers empty the map first;
        // otherwise old records would win over those of the reply.
        map.try_emplace(keyOf(record), record);
    }
}

// A fetch reply: the collection emptied and refilled from the reply's records.
// False when the response is refused, and nothing changes.
template <class Reply, class Map, class RecordsOf, class KeyOf>
bool replaceFromReply(const QMHttpResponse& response, void (PlayerNetData::*clear)(), Map PlayerNetData::*map,
                      RecordsOf recordsOf, KeyOf keyOf) {
    // The reply is checked before the clearing, so a refused fetch leaves the earlier records in
    // place and does not empty the collection.
    const auto* reply = accepted<Reply>(response);
    if (!reply) {
        return false;
    }
    PlayerNetData* state = player();
    (state->*clear)();
    storeFirstOfEachKey(state->*map, recordsOf(*reply), keyOf);
    return true;
}

// The keys and the records of the fetch replies (see QMServerLogic::refill).
constexpr auto byType = [](const auto& record) { return record.type(); };
// These small functions are constexpr because refill takes them as template arguments, which must
// be constants. Each names the field that becomes the map key.
constexpr auto byHeroId = [](const auto& record) { return record.heroid(); };
constexpr auto byChapterid = [](const auto& record) { return record.chapterid(); };
constexpr auto byItemid = [](const auto& record) { return record.itemid(); };
constexpr auto byQuestid = [](const auto& record) { return record.questid(); };
constexpr auto byShoptype = [](const auto& record) { return record.shoptype(); };
constexpr auto byUid = [](const auto& record) { return record.uid(); };
// The written return type hands out a reference to the list inside the reply; plain deduction
// would copy the whole list.
constexpr auto recordsCurrency = [](const pb::OnReqGetUserCurrencyData& r) -> const auto& { return r.currencies(); };
constexpr auto recordsPower = [](const pb::OnReqGetUserPowerData& r) -> const auto& { return r.powers(); };
constexpr auto recordsDailyLimit = [](const pb::OnReqGetUserDailyLimitData& r) -> const auto& { return r.limits(); };
constexpr auto recordsHero = [](const pb::OnReqGetUserHeroData& r) -> const auto& { return r.heroes(); };
constexpr auto recordsHeroFrag = [](const pb::OnReqGetUserHeroFragData& r) -> const auto& { return r.frages(); };
constexpr auto recordsEquip = [](const pb::OnReqGetUserEquipData& r) -> const auto& { return r.equips(); };
constexpr auto recordsItem = [](const pb::OnReqGetUserItemData& r) -> const auto& { return r.items(); };
constexpr auto recordsChapterBox = [](const pb::OnReqGetUserChapterBoxData& r) -> const auto& {
    return r.boxrecords();
};
constexpr auto recordsQuest = [](const pb::OnReqGetUserQuestData& r) -> const auto& { return r.quests(); };
constexpr auto recordsShopInfo = [](const pb::OnReqGetUserShopInfoData& r) -> const auto& { return r.infos(); };
constexpr auto recordsTimeRecord = [](const pb::OnReqGetUserTimeRecordData& r) -> const auto& { return r.records(); };
constexpr auto recordsGameRecord = [](const pb::OnReqGetUserGameRecordData& r) -> const auto& { return r.records(); };
constexpr auto recordsEventRecord = [](const pb::OnReqGetUserEventRecordData& r) -> const auto& { return r.records(); };

// Carries no data, so observers have to read the state themselves. Call it after the state has
// been written, as the replies below do, or they would see the old values.
void raiseInfoChange() { ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE, nullptr); }

void replaceBaseInfo(const pb::PBUserBaseInfo* info) {
    // A missing record is replaced by a default one, so m_BaseInfo is set after each call. The
    // object is a new one each time: a pointer taken from it earlier does not follow the change.
    player()->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>(info ? *info : pb::PBUserBaseInfo());
}

template <class Map>
std::map<int, std::string> ordered(const Map& equips) {
    // A protobuf map has no defined order of iteration; the copy lists the entries by ascending
    // key.
    return std::map<int, std::string>(equips.begin(), equips.end());
}

} // namespace

// One instance of this template is a complete table row function: it has the signature of the
// hand-written ones and needs no captured data, since the clear method, the map, the record list
// and the key are all fixed at compile time.
template <class ReplyData, auto Clear, auto Map, auto Records, auto Key>
void QMServerLogic::refill(QMServerLogic& logic, const QMHttpResponse& response) {
    // Only a reply that was applied is marked as received; a refused one leaves the bookkeeping as
    // it was.
    if (replaceFromReply<ReplyData>(response, Clear, Map, Records, Key)) {
        logic.fetched(response);
    }
}

// Every reply the logic applies, in the order of registration: one row each.
// A reply of a new screen is a new row here (and nothing else): the row's
// response id is observed, and its function is what the reply does.
const QMServerLogic::Reply QMServerLogic::kReplies[] = {
    {5, "onReqEnterServerCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqEnterServerData>(response);
        if (!reply) {
            return;
        }
        // The base record and the cookie are stored before the fetches go out, so whatever reads
        // them while sending finds the values of the server just entered.
        replaceBaseInfo(reply->has_userinfo() ? &reply->userinfo() : nullptr);
        player()->m_Cookie = reply->cookie();
        logic.sendGetInfoRequests();
     }},
    {8, "onReqGetUserCurrencyCallback",
     refill<pb::OnReqGetUserCurrencyData, &PlayerNetData::clearCurrency, &PlayerNetData::m_Currencies,
            recordsCurrency, byType>},
    {9, "onReqGetUserPowerCallback",
     refill<pb::OnReqGetUserPowerData, &PlayerNetData::clearPower, &PlayerNetData::m_Powers,
            recordsPower, byType>},
    {10, "onReqGetUserDailyLimitCallback",
     refill<pb::OnReqGetUserDailyLimitData, &PlayerNetData::clearDailyLimit, &PlayerNetData::m_DailyLimits,
            recordsDailyLimit, byType>},
    {11, "onReqGetUserHeroCallback",
     refill<pb::OnReqGetUserHeroData, &PlayerNetData::clearHero, &PlayerNetData::m_Heroes,
            recordsHero, byHeroId>},
    {12, "onReqGetUserHeroFragCallback",
     refill<pb::OnReqGetUserHeroFragData, &PlayerNetData::clearFrag, &PlayerNetData::m_Frags,
            recordsHeroFrag, byHeroId>},
    {13, "onReqGetUserEquipCallback",
     refill<pb::OnReqGetUserEquipData, &PlayerNetData::clearEquip, &PlayerNetData::m_Equips,
            recordsEquip, byUid>},
    {14, "onReqGetUserItemCallback",
     refill<pb::OnReqGetUserItemData, &PlayerNetData::clearSpecialTiem, &PlayerNetData::m_SpecialItems,
            recordsItem, byItemid>},
    {15, "onReqGetUserTeamCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqGetUserTeamData>(response);
        if (!reply) {
            return;
        }
        PlayerNetData* state = player();
        state->clearTeam();
        // One reply carries the teams of both kinds, and the type decides the map. A team of
        // another type is skipped, and of two teams with the same index in one map the first is
        // kept.
        for (const pb::PBTeam& team : reply->teams()) {
            if (team.teamtype() == TEAM_STORY) {
                state->m_StoryTeams.try_emplace(team.teamidx(), team);
            } else if (team.teamtype() == TEAM_PVP) {
                state->m_PvpTeams.try_emplace(team.teamidx(), team);
            }
        }
        logic.fetched(response);
     }},
    {16, "onReqGetUserChapterBoxCallback",
     refill<pb::OnReqGetUserChapterBoxData, &PlayerNetData::clearChapterBoxRecord, &PlayerNetData::m_ChapterBoxRecords,
            recordsChapterBox, byChapterid>},
    {17, "onReqGetUserStageRecordCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqGetUserStageRecordData>(response);
        if (!reply) {
            return;
        }
        PlayerNetData* state = player();
        state->clearStageRecord();
        for (const pb::PBStageRecord& record : reply->stagerecords()) {
            // Records are filed by story type, chapter and stage. A story type without a map of
            // its own gives null, and its record is skipped; the chapter entry is created when its
            // first stage arrives.
            if (auto* records = state->getStageRecords(static_cast<StoryType>(record.storytype()))) {
                (*records)[record.chapterid()].try_emplace(record.stageid(), record);
            }
        }
        logic.fetched(response);
     }},
    {18, "onReqGetUserQuestCallback",
     refill<pb::OnReqGetUserQuestData, &PlayerNetData::clearQuest, &PlayerNetData::m_Quests,
            recordsQuest, byQuestid>},
    {19, "onReqGetUserShopInfoCallback",
     refill<pb::OnReqGetUserShopInfoData, &PlayerNetData::clearShopInto, &PlayerNetData::m_ShopInfos,
            recordsShopInfo, byShoptype>},
    {20, "onReqGetUserTimeRecordCallback",
     refill<pb::OnReqGetUserTimeRecordData, &PlayerNetData::clearTimeRecord, &PlayerNetData::m_TimeRecords,
            recordsTimeRecord, byType>},
    {21, "onReqGetUserGameRecordCallback",
     refill<pb::OnReqGetUserGameRecordData, &PlayerNetData::clearGameRecord, &PlayerNetData::m_GameRecords,
            recordsGameRecord, byType>},
    {22, "onReqGetUserEventRecordCallback",
     refill<pb::OnReqGetUserEventRecordData, &PlayerNetData::clearEventRecord, &PlayerNetData::m_EventRecords,
            recordsEventRecord, byType>},
    {31, "onReqPvpRecord",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqPvpRecordData>(response);
        if (!reply) {
            return;
        }
        PvpNetData* pvp = PvpNetData::getInstance();
        // The reply holds the whole record list, so the old entries go first; otherwise each fetch
        // would add to the previous one.
        pvp->clearPvpRecord();
        for (const auto& record : reply->records()) {
            pvp->addPvpRecord(record);
        }
        logic.fetched(response);
     }},
    {30, "onReqGetPvpList",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqGetPvpListData>(response);
        if (!reply) {
            return;
        }
        PvpNetData* pvp = PvpNetData::getInstance();
        pvp->clearPvpList();
        auto& baseInfo = player()->m_BaseInfo;
        for (const auto& entry : reply->list()) {
            pvp->addPvpListUser(entry);
            // The player can be an entry of the list too. The rank found there is copied into the
            // base record, so both show the same number; without a base record there is nothing to
            // update.
            if (baseInfo && entry.userid() == baseInfo->userid()) {
                baseInfo->set_pvprank(entry.rank());
            }
        }
     }},
    {103, "OnReqUserBaseInfoCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqUserBaseInfoData>(response);
        if (!reply) {
            return;
        }
        replaceBaseInfo(reply->has_userinfo() ? &reply->userinfo() : nullptr);
     }},
    {102, "onReqHasNewPvp",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        // The arrival of a successful response is the whole message here, so its body is not read.
        if (response.rstCode != 0) {
            return;
        }
        PvpNetData::getInstance()->m_HasNewRecord = true;
     }},
    {41, "onReqClearHeroNew",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        // The hero is named only in the request, so that is what gets read. A hero that is no
        // longer stored is passed over.
        const auto* request = acceptedRequest<pb::ReqClearHeroNewData>(response);
        if (!request) {
            return;
        }
        if (pb::PBHero* hero = player()->getHero(request->heroid())) {
            hero->set_isnew(false);
        }
     }},
    {35, "onReqHeroLevelUp",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqHeroLevelUpData>(response);
        if (!reply) {
            return;
        }
        PlayerNetData* state = player();
        state->setHeroLevel(reply->heroid(), reply->level());
        // Looks up the skill slots 1 to 3 one by one. A slot the reply leaves out keeps its level,
        // and other keys are ignored.
        for (int slot = 1; slot <= 3; ++slot) {
            const auto it = reply->skilllevels().find(slot);
            if (it != reply->skilllevels().end()) {
                state->setHeroSkillLevel(reply->heroid(), slot, it->second);
            }
        }
        raiseInfoChange();
        // Nothing is submitted at once: the id waits for the next update, where the teams with
        // this hero are found.
        logic.m_ChangedHeroIds.insert(reply->heroid());
     }},
    {36, "onReqHeroStarUp",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqHeroStarUpData>(response);
        if (!reply) {
            return;
        }
        // The reply gives the fragments that are left, not the number spent, so the stored count
        // is overwritten and not reduced.
        player()->setFrag(reply->heroid(), reply->leftfrag());
        player()->setHeroStar(reply->heroid(), reply->star());
        raiseInfoChange();
        logic.m_ChangedHeroIds.insert(reply->heroid());
     }},
    {37, "onReqHeroSkillLevelUp",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqHeroSkillLevelUpData>(response);
        if (!reply) {
            return;
        }
        player()->setHeroSkillLevel(reply->heroid(), reply->skillidx(), reply->skllllevel());
        raiseInfoChange();
     }},
    {38, "onReqChangeEquip",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqChangeEquipData>(response);
        if (!reply) {
            return;
        }
        // The hero gets the complete set of equipment from the reply, not just the changed slot.
        // The piece taken off is then set to hero 0, meaning that nobody wears it.
        player()->setHeroEquip(reply->heroid(), ordered(reply->equips()));
        player()->setEquipHero(reply->takeoffequip(), 0);
        logic.m_ChangedHeroIds.insert(reply->heroid());
     }},
    {39, "onReqAutoEquip",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqAutoEquipData>(response);
        if (!reply) {
            return;
        }
        player()->setHeroEquip(reply->heroid(), ordered(reply->equips()));
        // Automatic equipping can replace several pieces at once, and each one taken off has to
        // lose its wearer, or it would still point to this hero.
        for (const std::string& uid : reply->takeoffequips()) {
            player()->setEquipHero(uid, 0);
        }
        logic.m_ChangedHeroIds.insert(reply->heroid());
     }},
    {43, "onReqEnhanceEquip",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqEnhanceEquiopData>(response);
        if (!reply) {
            return;
        }
        PlayerNetData* state = player();
        const pb::PBEquip* equip = state->getEquip(reply->uid());
        const bool stored = equip != nullptr;
        // The wearer is copied out before the changes below, because removing the materials alters
        // the collection that equip points into.
        const int wearer = stored ? equip->heroid() : 0;
        state->setEquipExp(reply->uid(), reply->exp());
        state->removeEquip(std::vector<std::string>(reply->materials().begin(), reply->materials().end()));
        raiseInfoChange();
        // An equip that is not in the store has no known wearer, so no hero is noted for it.
        if (stored) {
            logic.m_ChangedHeroIds.insert(wearer);
        }
     }},
    {42, "onReqLockEquip",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqLockEquipData>(response);
        if (!reply) {
            return;
        }
        player()->setEquipLock(reply->uid(), reply->islock());
     }},
    {47, "onReqRefreshShop",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqRefreshShopData>(response);
        if (!reply) {
            return;
        }
        const pb::PBShopInfo& info = reply->info();
        // A known shop is overwritten in place, so pointers to its record stay valid and show the
        // new goods. A shop not seen before is added.
        if (pb::PBShopInfo* shop = player()->getShopInfo(static_cast<ShopType>(info.shoptype()))) {
            shop->CopyFrom(info);
        } else {
            player()->m_ShopInfos.try_emplace(info.shoptype(), info);
        }
     }},
    {48, "onReqShopBuy",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        // What was bought is read from the request; shop type and position together name the goods
        // to mark as sold.
        const auto* request = acceptedRequest<pb::ReqShopBuyData>(response);
        if (!request) {
            return;
        }
        // The request counts the goods from 1.
        player()->setShopItemSold(static_cast<ShopType>(request->shoptype()), request->idx() - 1, true);
     }},
    {52, "onReqRankList",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqRankListData>(response);
        if (!reply) {
            return;
        }
        const auto type = static_cast<RankListType>(reply->ranklisttype());
        RankNetData* ranks = RankNetData::getInstance();
        // The list arrives page by page. Page 0 starts it anew and brings the player's own rank;
        // later pages only add their entries, so they must follow a page 0 of the same type.
        if (reply->page() == 0) {
            ranks->clearRank(type);
            ranks->m_PlayerRanks[type] = reply->playerrank();
        }
        for (const auto& entry : reply->list()) {
            ranks->addRankEntry(type, entry);
        }
        if (reply->isend()) {
            return;
        }
        // An empty page that does not claim to be the last would lead to one request after another
        // without any progress, so paging ends here with a log entry.
        if (reply->list_size() == 0) {
            engine::logError("rank list %d: page %d is empty but not marked as the end; paging stops", type, reply->page());
            return;
        }
        // Pages count from 0, so page kMaxRankPages - 1 is the last one taken. This bounds the
        // chain of requests even if the end mark never comes.
        if (reply->page() + 1 >= kMaxRankPages) {
            engine::logError("rank list %d: still not ended after %d pages; paging stops", type, kMaxRankPages);
            return;
        }
        // Each page asks for its successor, so at most one request of this chain is under way and
        // the entries are added in page order.
        auto next = std::make_unique<pb::ReqRankListData>();
        next->set_ranklisttype(type);
        next->set_page(reply->page() + 1);
        HttpTool::getInstance()->send(pb::ReqRankList, std::move(next), true);
     }},
    {56, "onReqUserLoginServerCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqUserLoginServerData>(response);
        if (!reply) {
            return;
        }
        PlayerNetData* state = player();
        state->clearUserServer();
        // The servers are kept as a plain list in the order of the reply; entries are not merged
        // or checked for repeats.
        state->m_UserServers.assign(reply->list().begin(), reply->list().end());
        state->m_LastLoginServerId = reply->lastloginserver();
     }},
    {57, "onReqAllServerListCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqAllServerListData>(response);
        if (!reply) {
            return;
        }
        player()->clearAllServer();
        player()->m_AllServers.assign(reply->list().begin(), reply->list().end());
     }},
    {58, "onReqBigServerListCallback",
     [](QMServerLogic& logic, const QMHttpResponse& response) {
        const auto* reply = accepted<pb::OnReqBigServerListData>(response);
        if (!reply) {
            return;
        }
        player()->clearBigServer();
        // The big servers are stored by their id, unlike the two lists above, so an id that occurs
        // twice keeps its first entry.
        storeFirstOfEachKey(player()->m_BigServers, reply->list(), [](const auto& r) { return r.bigserverid(); });
     }},
};

// The first row with the id wins, so each response id may have only one row: a second one would
// never be reached.
const QMServerLogic::Reply* QMServerLogic::findReply(int responseId) {
    for (const Reply& reply : kReplies) {
        if (reply.responseId == responseId) {
            return &reply;
        }
    }
    return nullptr;
}

// The single entry point for all observed replies. An id without a row is ignored.
void QMServerLogic::onReply(const QMHttpResponse& response) {
    if (const Reply* reply = findReply(response.responseId)) {
        reply->apply(*this, response);
    }
}

QMServerLogic* QMServerLogic::getInstance() {
    // The hub must outlive this instance's clean-up at process exit, which
    // removes the registrations: statics die in the reverse order of their
    // making, so the hub's is made first.
    ObserverCenter::getInstance();
    return LogicSingleton<QMServerLogic>::get();
}

void QMServerLogic::resetInstance() { LogicSingleton<QMServerLogic>::reset(); }

const std::set<int>& QMServerLogic::observedIds() {
    // Derived from the table on the first call and kept for the life of the process, so it matches
    // the ids the constructor registers without a second list to maintain.
    static const std::set<int> ids = [] {
        std::set<int> out;
        for (const Reply& r : kReplies) {
            out.insert(r.responseId);
        }
        return out;
    }();
    return ids;
}

QMServerLogic::QMServerLogic() {
    ObserverCenter* center = ObserverCenter::getInstance();
    // All rows share one method; the id in the response tells them apart again in onReply. That is
    // why a new row needs no change here.
    for (const Reply& r : kReplies) {
        center->addServerObserver(this, &QMServerLogic::onReply, r.responseId, kServerLogicPriority);
    }
    // The callback holds a bare pointer to this object, and the same pointer is the key for taking
    // it off again, so the destructor has to unschedule it before the object is gone.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
}

QMServerLogic::~QMServerLogic() {
    ObserverCenter* center = ObserverCenter::getInstance();
    // Walks the same table as the constructor, so each registration made there is taken back; one
    // left over would have the hub call a destroyed object.
    for (const Reply& r : kReplies) {
        center->removeServerObserver(this, r.responseId);
    }
    // At process exit the director may already be gone, so it is asked for only if it exists; its
    // scheduler then needs no cleaning up.
    if (engine::Director* director = engine::Director::instanceIfExists()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
}

// Resets the bookkeeping only. The observers and the scheduled update stay registered, so the
// object goes on working after a restart of the game.
void QMServerLogic::clear() {
    m_InfoRequestsSent.clear();
    m_InfoResponsesReceived.clear();
    m_ChangedHeroIds.clear();
}

void QMServerLogic::fetched(const QMHttpResponse& response) { m_InfoResponsesReceived.insert(response.responseId); }

void QMServerLogic::sendGetInfoRequests() {
    HttpTool* http = HttpTool::getInstance();
    auto sendOne = [&](int id) {
        http->send(static_cast<RequestId>(id), nullptr, false, QMHttpRequest::Refusal::OfferRetry);
        m_InfoRequestsSent.insert(id);
    };
    // Relies on the ids between these two being consecutive fetch requests without a body: an id
    // added to that range in the protocol is requested here without further changes.
    for (int id = pb::ReqGetUserCurrency; id <= pb::ReqGetUserEventRecord; ++id) {
        sendOne(id);
    }
    // The arena records belong to the same round of fetches but have an id outside the range, so
    // they are requested separately.
    sendOne(pb::ReqPvpRecord);
}

void QMServerLogic::sendTeamCEChanged(TeamType teamType, int teamIdx) {
    auto body = std::make_unique<pb::ReqSubmitTeamCEData>();
    body->set_teamtype(teamType);
    body->set_teamidx(teamIdx);
    // The value is calculated at the moment of the call from the client's current state, so call
    // this only after the changes have been stored.
    body->set_teamce(PlayerNetDataHelper::getInstance()->calTeamCE(teamType, teamIdx));
    HttpTool::getInstance()->send(pb::ReqSubmitTeamCE, std::move(body), false);
}

void QMServerLogic::update(float) {
    if (m_ChangedHeroIds.empty()) {
        return;
    }
    const PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    // Goes through the teams and not the heroes, because the submission is made per team; a hero
    // who belongs to several teams leads to one request for each.
    for (const pb::PBTeam* team : player()->getAllTeam()) {
        const auto type = static_cast<TeamType>(team->teamtype());
        for (int heroId : m_ChangedHeroIds) {
            if (helper->teamHasHero(type, team->teamidx(), heroId)) {
                sendTeamCEChanged(type, team->teamidx());
                // One changed hero is enough. If heroes 3 and 7 both changed and stand in the same
                // team, the team is submitted once, not twice.
                break;
            }
        }
    }
    // Emptied even when no team holds the heroes; otherwise the same teams would be submitted
    // again on each later update.
    m_ChangedHeroIds.clear();
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMServerLogic", QMSingletons::kNetLogic,
                                                     &QMServerLogic::resetInstance};
