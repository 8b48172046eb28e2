#pragma once
// The development game server: one object that loads the tables, opens the player database, builds the
// data archive and serves HTTP on a loopback port from its own threads until stopped.
//
// Tests run it in-process:
//     devserver::DevServerOptions options;
//     options.port = 0;                       // a free port
//     options.dataDir = QM_ASSETS_DIR "/data";
//     devserver::DevServer server(options);
//     ASSERT_TRUE(server.start());
//     ... post to server.baseUrl() + "Pages/Server.aspx" ...
//     server.setFault(24, {devserver::FaultKind::ResultCode, 0, 2001});
//     server.waitForRequest(25, std::chrono::seconds(5));
// The program qm_devserver is a thin main around the same class.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/core/DataArchive.h"
#include "devserver/core/DevServerOptions.h"
#include "devserver/core/FaultInjector.h"
#include "devserver/core/GameData.h"
#include "devserver/core/GameService.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/PublisherService.h"
#include "devserver/core/RequestCodec.h"
#include "message.pb.h"

namespace httplib {
class Server;
}

namespace devserver {

// One protocol request as the server received it.
struct SeenRequest {
    int requestId = -1; // -1 when the body could not be read
    std::string guid;
    int serverId = 0;
    std::string cookie;
    std::string bodyType; // full name of the body's message type, empty without a body
    VevovOveDede::HttpMessage::RequestMsg envelope; // the whole envelope, body included (UnpackTo to read it)
};

class DevServer {
public:
    static constexpr const char* kProtocolPath = "/Pages/Server.aspx";
    static constexpr const char* kVerifySidPath = "/API/Login/Orvo/VerifyUserSid.aspx";
    static constexpr const char* kSignPayPath = "/API/Pay/Orvo/SignPayParams.aspx";
    static constexpr const char* kIssueSidPath = "/API/Login/Orvo/DevIssueSid.aspx";
    static constexpr const char* kArchivePath = "/Data/sd.zip";
    // Requests remembered for requestsSeen(); older ones are dropped beyond this.
    static constexpr size_t kSeenKept = 20000;
    // A protocol body is a few KB; a larger request is refused with 413 before its body is read.
    static constexpr size_t kMaxBodyBytes = size_t(1) << 20;
    // Pending connections the kernel keeps: a whole fetch batch of parallel requests and then some.
    static constexpr int kListenBacklog = 128;
    // Worker threads; a kept-alive connection holds one while it lasts.
    static constexpr int kWorkerThreads = 32;
    // Requests served on one kept-alive connection before the server closes it.
    static constexpr int kKeepAliveRequests = 1000;

    // False (logged) when a release build would run with the development cipher key or publisher secret;
    // a development build accepts them and logs that once per process.
    static bool acceptSecrets(const std::string& cipherKey, const std::string& publisherSecret, bool releaseBuild);

    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Loads, opens, binds and starts serving; false (logged) when anything fails. The port is bound when
    // this returns, so clients may connect at once.
    bool start();
    // Stops serving and closes the database; waits for requests in progress. Safe to call twice.
    void stop();
    bool running() const { return thread_.joinable(); }

    int port() const { return port_; }
    // "http://<public host>:<port>/", the base address the client's transport uses.
    std::string baseUrl() const;
    const std::string& cipherKey() const { return key_; }

    // Fault injection, per request id or for every protocol request (FaultInjector::kAllRequests) and the
    // side roads (FaultInjector::kArchive, kVerifySid, kSignPay).
    void setFault(int target, const Fault& fault) { faults_.set(target, fault); }
    void clearFault(int target) { faults_.clear(target); }
    void clearFaults() { faults_.clearAll(); }

    // Moves the server clock (daily resets, power regeneration, month card) by seconds.
    void setTimeOffset(int64_t seconds);
    // The order status request 62 reports for an unpaid order (100 delivers it).
    void setPayOutcome(int status);
    // A sid of the development publisher for that account id, as its login service would hand out.
    std::string issueSid(const std::string& accountId);

    // The protocol requests received so far, in arrival order.
    std::vector<SeenRequest> requestsSeen() const;
    size_t requestCount(int requestId) const;
    // Waits until a request of that id has been answered (counting those already seen); false on timeout.
    bool waitForRequest(int requestId, std::chrono::milliseconds timeout, size_t count = 1) const;
    void clearRequestsSeen();

    const DataArchive& archive() const { return archive_; }
    const GameData& data() const { return data_; }

private:
    void configureSockets();
    void serve();
    void record(const SeenRequest& seen);

    DevServerOptions options_;
    std::string key_;
    GameData data_;
    PlayerStore store_;
    DataArchive archive_;
    std::unique_ptr<RequestCodec> codec_;
    std::unique_ptr<GameService> game_;
    std::unique_ptr<PublisherService> publisher_;
    std::unique_ptr<httplib::Server> http_;
    FaultInjector faults_;
    std::thread thread_;
    int listenSocket_ = -1;
    int port_ = 0;
    std::string publicHost_;

    mutable std::mutex seenMutex_;
    mutable std::condition_variable seenChanged_;
    std::vector<SeenRequest> seen_;
};

} // namespace devserver
