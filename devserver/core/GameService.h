#pragma once
// The game side of the server: takes the deciphered envelope of one request, checks who sends it, runs
// its handler inside one storage transaction, and builds the reply list with the refresh responses and
// pushes the client needs to keep its mirror of the player in step. Requests of different players are
// served at the same time, each player's one after another (RequestLocks); every store write of a request
// falls inside its transaction, and its reply is built after the commit with nothing held.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "devserver/core/DevServerOptions.h"
#include "devserver/core/GameData.h"
#include "devserver/core/HandlerTable.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/RequestLocks.h"
#include "devserver/core/ServerRandom.h"
#include "devserver/core/ServerWorld.h"
#include "message.pb.h"

namespace devserver {

class GameService {
public:
    GameService(const DevServerOptions& options, const GameData& data, PlayerStore& store);

    // Where the server tells clients it is, and what the manifest lists.
    void setAddress(std::string publicHost, int port, std::string archiveUrl, std::string archivePassword,
                    std::vector<ManifestEntry> manifest);

    // The reply to one request envelope.
    VevovOveDede::HttpMessage::ResponseMsgList handle(const VevovOveDede::HttpMessage::RequestMsg& request);

    // A one-response reply with an error code, for requests that could not be read at all.
    VevovOveDede::HttpMessage::ResponseMsgList errorReply(int responseId, int code, const std::string& message) const;

    // The server clock in seconds; tests move it with an offset.
    int64_t now() const;
    void setTimeOffset(int64_t seconds);

    // What request 62 answers for an order not yet delivered (100 pays it; tests set 10, -1 ...).
    void setPayOutcome(int status);

    // Called by each player's request once it holds its players and has read its state, before its handler
    // runs and before it takes the store (tests park requests there). Set it before requests are served.
    void setPlayerHeldHook(std::function<void(int requestId, int userId)> hook) { playerHeld_ = std::move(hook); }

    // Runs f with no request being served, with the world as it is now (used by the publisher endpoints).
    void withWorld(const std::function<void(ServerWorld&)>& f);

private:
    void addResponse(VevovOveDede::HttpMessage::ResponseMsgList& list, int id, int code, const std::string& message,
                     const google::protobuf::Message* body) const;
    bool checkAccess(const HandlerEntry& entry, const VevovOveDede::HttpMessage::RequestMsg& request,
                     std::optional<PlayerRow>& player, std::string& why);
    // The player a guid has on a server, once a request of the player was let in (0: not known yet).
    // Players never move or go, so what is known stays true; the cookie is checked on every request.
    int knownPlayer(const VevovOveDede::HttpMessage::RequestMsg& request);
    void rememberPlayer(const VevovOveDede::HttpMessage::RequestMsg& request, int userId);
    ServerWorld makeWorld();
    void dailyReset(PlayerSession& session);

    const DevServerOptions& options_;
    const GameData& data_;
    PlayerStore& store_;
    HandlerTable handlers_;
    RequestLocks locks_;
    std::function<void(int, int)> playerHeld_;
    std::shared_mutex knownMutex_;
    std::map<std::pair<std::string, int>, int> known_;
    ServerRandom rng_;
    std::atomic<int64_t> timeOffset_{0};
    std::atomic<int> payOutcome_{100};
    std::string publicHost_;
    int port_ = 0;
    std::string archiveUrl_;
    std::string archivePassword_;
    std::vector<ManifestEntry> manifest_;
};

} // namespace devserver
