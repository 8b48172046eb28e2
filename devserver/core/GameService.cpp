/*
 * Serves one request from dispatch to reply. handle finds the handler, takes the locks, identifies
 * the player, loads a private copy of the player's state and runs the handler on it. Only the
 * parts that were touched are saved, and the same list of changes later decides which refresh
 * responses go out. The locks are taken before the transaction starts, so on an early return the
 * rollback comes first and the player is let go after it.
 */
#include "devserver/core/GameService.h"

#include <chrono>
#include <optional>

#include "Classes/Proto/MessageBodies.h"
#include "devserver/core/PlayerSession.h"
#include "devserver/core/RequestContext.h"
#include "devserver/core/ResultCodes.h"
#include "devserver/core/handlers/AccountHandlers.h"
#include "devserver/core/handlers/ArenaHandlers.h"
#include "devserver/core/handlers/EconomyHandlers.h"
#include "devserver/core/handlers/FetchHandlers.h"
#include "devserver/core/handlers/HeroHandlers.h"
#include "devserver/core/handlers/StoryHandlers.h"
#include "devserver/core/handlers/TowerHandlers.h"
#include "engine/base/Log.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Ids that may be put into a ResponseId. Both ranges include their ends, so 73 and 101 pass while
// 74 and 100 do not.
bool validResponseId(int id) { return (id >= 0 && id <= 73) || (id >= 101 && id <= 103); }

const char* kSessionText = "登录已失效，请重新登录。";
const char* kBusyText = "服务器繁忙，";

} // namespace

namespace {

// A nonzero seed makes the random sequence repeatable; zero asks for a fresh one. Two draws of the
// random device then fill the upper and lower 32 bits.
uint64_t seedOf(const DevServerOptions& options) {
    if (options.seed != 0) return options.seed;
    std::random_device entropy;
    return (uint64_t(entropy()) << 32) ^ entropy();
}

// Rolls back the request's transaction on every way out that does not commit it.
class TransactionEnd {
public:
    explicit TransactionEnd(PlayerStore& store) : store_(store) { store_.beginOnFirstUse(); }
    ~TransactionEnd() {
        if (!ended_) store_.rollback();
    }
    TransactionEnd(const TransactionEnd&) = delete;
    TransactionEnd& operator=(const TransactionEnd&) = delete;
    // ended_ is set before the store answers, so the destructor does not roll back after a commit
    // that fails; the caller has to look at the result.
    bool commit() {
        ended_ = true;
        return store_.commit();
    }

private:
    PlayerStore& store_;
    bool ended_ = false;
};

} // namespace

// The order of the groups matters only if two claim the same id, because the table keeps the first
// registration.
GameService::GameService(const DevServerOptions& options, const GameData& data, PlayerStore& store)
    : options_(options), data_(data), store_(store), rng_(seedOf(options)) {
    AccountHandlers::registerAll(handlers_);
    FetchHandlers::registerAll(handlers_);
    HeroHandlers::registerAll(handlers_);
    StoryHandlers::registerAll(handlers_);
    ArenaHandlers::registerAll(handlers_);
    TowerHandlers::registerAll(handlers_);
    EconomyHandlers::registerAll(handlers_);
}

// Takes the server alone because makeWorld reads these fields for requests being served under the
// lock.
void GameService::setAddress(std::string publicHost, int port, std::string archiveUrl, std::string archivePassword,
                             std::vector<ManifestEntry> manifest) {
    RequestLocks::Alone alone(locks_);
    publicHost_ = std::move(publicHost);
    port_ = port;
    archiveUrl_ = std::move(archiveUrl);
    archivePassword_ = std::move(archivePassword);
    manifest_ = std::move(manifest);
}

// The offset is atomic, so it can be moved while requests run. A request reads the clock once for
// its world, and its handler keeps that time.
int64_t GameService::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + timeOffset_.load();
}

void GameService::setTimeOffset(int64_t seconds) { timeOffset_.store(seconds); }

void GameService::setPayOutcome(int status) { payOutcome_.store(status); }

// No transaction is opened here, and the lock is held until f returns.
void GameService::withWorld(const std::function<void(ServerWorld&)>& f) {
    RequestLocks::Alone alone(locks_);
    ServerWorld world = makeWorld();
    f(world);
}

ServerWorld GameService::makeWorld() {
    return ServerWorld{data_,
                       store_,
                       options_,
                       rng_,
                       now(),
                       publicHost_,
                       port_,
                       archiveUrl_,
                       archivePassword_,
                       manifest_,
                       payOutcome_.load()};
}

// A null body leaves the data field unset. A body that does not fit the id is only logged, and the
// response stays in the list.
void GameService::addResponse(pb::ResponseMsgList& list, int id, int code, const std::string& message,
                              const google::protobuf::Message* body) const {
    pb::ResponseMsg& m = *list.add_msgs();
    m.set_responseid(static_cast<pb::ResponseId>(id));
    m.set_rstcode(code);
    m.set_rstmessage(message);
    m.set_timestamp(static_cast<int32_t>(now()));
    if (body && !MessageBodies::packResponseBody(id, *body, m.mutable_data())) {
        engine::logError("devserver: body %s is not the body of response %d", body->GetTypeName().c_str(), id);
    }
}

// An id outside the known ranges is answered as response 0: for example 80 becomes 0, while 102
// stays 102.
pb::ResponseMsgList GameService::errorReply(int responseId, int code, const std::string& message) const {
    pb::ResponseMsgList list;
    addResponse(list, validResponseId(responseId) ? responseId : 0, code, message, nullptr);
    return list;
}

// Each access level adds a check to the one before it. player is filled only when a Session
// request passes; for Open and Account it stays empty, which handle takes to mean that there is no
// session.
bool GameService::checkAccess(const HandlerEntry& entry, const pb::RequestMsg& request,
                              std::optional<PlayerRow>& player, std::string& why) {
    if (entry.access == Access::Open) return true;
    auto account = request.guid().empty() ? std::nullopt : store_.accountByGuid(request.guid());
    if (!account) {
        why = "unknown guid";
        return false;
    }
    if (entry.access == Access::Account) return true;
    player = store_.player(account->id, request.serverid());
    if (!player) {
        why = "no player on server " + std::to_string(request.serverid());
        return false;
    }
    // A player whose stored cookie is empty is refused outright, otherwise a request without a
    // cookie would compare equal.
    if (player->cookie.empty() || player->cookie != request.cookie()) {
        why = "wrong cookie";
        player.reset();
        return false;
    }
    return true;
}

int GameService::knownPlayer(const pb::RequestMsg& request) {
    std::shared_lock lock(knownMutex_);
    auto it = known_.find({request.guid(), request.serverid()});
    return it == known_.end() ? 0 : it->second;
}

// Two first requests of one player can both get here; emplace keeps the entry that is already
// there.
void GameService::rememberPlayer(const pb::RequestMsg& request, int userId) {
    std::unique_lock lock(knownMutex_);
    known_.emplace(std::make_pair(request.guid(), request.serverid()), userId);
}

// Clears the daily counters on the first request of a day. Counters already at zero are skipped,
// so a part with nothing to clear is neither saved nor sent to the client.
void GameService::dailyReset(PlayerSession& session) {
    const int64_t today = PlayerSession::dayOf(session.now());
    // Any difference counts as a new day, so a clock moved back a day also resets.
    if (session.row.dailyDay == today) return;
    for (auto& d : *session.state.dailyLimit.mutable_limits()) {
        if (d.times() == 0) continue;
        d.set_times(0);
        session.touch(PlayerState::kDailyLimit);
    }
    for (auto& s : *session.state.stageRecord.mutable_stagerecords()) {
        if (s.dailycount() == 0) continue;
        s.set_dailycount(0);
        session.touch(PlayerState::kStageRecord);
    }
    session.row.dailyDay = today;
    store_.setDailyDay(session.row.userId, today);
}

pb::ResponseMsgList GameService::handle(const pb::RequestMsg& request) {
    const int id = static_cast<int>(request.requstid());
    const HandlerEntry* entry = handlers_.find(id);
    if (!entry) {
        engine::logWarning("devserver: request %d is not served", id);
        return errorReply(id, ResultCode::kUnknownRequest, "未知请求。");
    }
    // A player's request shares the server with other players' ones and holds its player (and the other
    // player it changes); any other request is served alone. All are let go after the commit: the reply
    // is built from the request's own copy of the player.
    std::optional<RequestLocks::Alone> alone;
    std::optional<RequestLocks::Shared> shared;
    std::optional<RequestLocks::Players> players;
    if (entry->access == Access::Session) {
        shared.emplace(locks_);
    } else {
        alone.emplace(locks_);
    }
    std::optional<PlayerRow> row;
    std::string why;
    // Zero sends the request through checkAccess: that is every Open or Account request, and a
    // Session request whose player has not been remembered yet.
    int userId = entry->access == Access::Session ? knownPlayer(request) : 0;
    if (userId == 0) {
        bool admitted = false;
        {
            PlayerStore::Hold hold(store_);
            admitted = checkAccess(*entry, request, row, why);
        }
        if (!admitted) {
            engine::logWarning("devserver: request %d refused: %s", id, why.c_str());
            return errorReply(id, ResultCode::kSessionInvalid, kSessionText);
        }
        if (row) {
            userId = row->userId;
            rememberPlayer(request, userId);
        }
    }
    PlayerState state;
    if (userId != 0) {
        players.emplace(locks_, userId, entry->otherPlayer ? entry->otherPlayer(request) : 0);
        // Read now that the player is held: the player's previous request may have changed the row. Its
        // cookie changes only while no player's request is served.
        if (!store_.loadPlayer(userId, row, state)) return errorReply(id, ResultCode::kServerBusy, kBusyText);
        // Needed although checkAccess compares cookies too: a remembered player skips that check,
        // and the row has just been read again.
        if (row->cookie.empty() || row->cookie != request.cookie()) {
            engine::logWarning("devserver: request %d refused: wrong cookie", id);
            return errorReply(id, ResultCode::kSessionInvalid, kSessionText);
        }
        if (playerHeld_) playerHeld_(id, userId);
    }
    // The request's time is taken once it holds its player: a player's requests never go back in time.
    ServerWorld world = makeWorld();
    std::optional<PlayerSession> session;
    if (row) {
        session.emplace(*row, data_, rng_, world.now);
        session->state = std::move(state);
    }

    // Begun by the first store call of the request: one that changes nothing stored never takes the store.
    TransactionEnd transaction(store_);
    // Runs before the handler so that it sees today's counters, and inside the transaction so that
    // a refused request also undoes the stored day.
    if (session) dailyReset(*session);

    RequestContext ctx(request, world, session ? &*session : nullptr);
    entry->run(ctx);

    pb::ResponseMsgList reply;
    // Returning without a commit drops the handler's store writes, and its changes to the session
    // copy are never saved. The client gets the code alone, with no refreshes.
    if (ctx.failed()) {
        if (options_.verbose)
            engine::log("devserver: request %d answered %d %s", id, ctx.code(), ctx.message().c_str());
        addResponse(reply, id, ctx.code(), ctx.message(), nullptr);
        return reply;
    }
    bool saved = true;
    if (session) {
        const std::vector<int> parts(session->changed().begin(), session->changed().end());
        // With no touched parts there is nothing to write and saved stays true. The new-PvP mark
        // is cleared in the store only; the session's row keeps it for the push below.
        saved = parts.empty() || store_.saveState(session->row.userId, session->state, parts);
        if (saved && session->row.newPvp) saved = store_.setNewPvp(session->row.userId, false);
    }
    if (!saved || !transaction.commit()) return errorReply(id, ResultCode::kServerBusy, kBusyText);
    players.reset();
    shared.reset();
    alone.reset();

    if (session) {
        const PlayerState& state = session->state;
        // The order of the reply is fixed here: level-up push, refreshes, new-PvP push, and the
        // request's own response last.
        if (session->leveledUp()) {
            pb::OnReqPlayerLevelUpData up;
            up.set_level(state.base.level());
            up.set_shiphp(state.base.hp());
            for (const auto& p : state.power.powers()) {
                if (p.type() == 1) up.set_storypowermax(p.max());
                if (p.type() == 2) up.set_pvppowermax(p.max());
            }
            addResponse(reply, 101, 0, "", &up);
        }
        // A part's number doubles as its response id, except base info, which goes out as push
        // 103. Parts the handler covers are skipped because its own reply carries them.
        for (int part : session->changed()) {
            if (entry->covers.count(part)) continue;
            if (part == PlayerState::kBaseInfo) {
                pb::OnReqUserBaseInfoData info;
                *info.mutable_userinfo() = state.base;
                addResponse(reply, 103, 0, "", &info);
            } else {
                addResponse(reply, part, 0, "", state.part(part));
            }
        }
        if (session->row.newPvp) addResponse(reply, 102, 0, "", nullptr);
    }
    addResponse(reply, id, 0, "", ctx.replyBody());
    if (options_.verbose) engine::log("devserver: request %d answered with %d responses", id, reply.msgs_size());
    return reply;
}

} // namespace devserver
