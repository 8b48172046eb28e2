/*
 * Runs the HTTP side of the development server. start() checks the secrets, loads the tables,
 * packs the archive, builds the services, binds the socket and gives the listening loop a thread
 * of its own. The handlers set up by serve() first ask the fault injector, then let the game or
 * publisher service answer; protocol requests are also recorded. Handlers run on worker threads,
 * so the record is guarded by a mutex and waiting callers are woken through a condition variable.
 * stop() ends the listening before it frees the services that the handlers use.
 */
#include "devserver/core/DevServer.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include <sys/socket.h>

#include "Classes/Net/Cipher/CipherSettings.h"
#include "engine/base/Log.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

#ifdef QM_RELEASE_BUILD
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif

constexpr const char* kBinary = "application/octet-stream";
// Bytes that no response list parses from: a field tag of wire type 7.
const std::string kGarbage("\xff\xff\xff\xff\x0f", 5);

// Plays a transport-level fault; true when the reply is settled by it.
bool playFault(const Fault& fault, httplib::Response& res) {
    // A delay returns false because the request is still answered normally after the sleep. A
    // result-code fault falls to the default too: the protocol handler builds that reply itself,
    // and the other routes answer as if there were no fault.
    switch (fault.kind) {
        case FaultKind::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs)); return false;
        case FaultKind::Drop:
            // Announces a body and closes the connection before sending any of it.
            res.set_content_provider(64, kBinary, [](size_t, size_t, httplib::DataSink&) { return false; });
            return true;
        case FaultKind::Http500: res.status = 500; return true;
        case FaultKind::Garbage: res.set_content(kGarbage, kBinary); return true;
        default: return false;
    }
}

} // namespace

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)) {}

// Two secrets of one's own pass silently. If either is the development value, a release build is
// refused and another build gets a warning. The build kind is a parameter, so the answer does not
// depend on how this code was compiled.
bool DevServer::acceptSecrets(const std::string& cipherKey, const std::string& publisherSecret, bool releaseBuild) {
    const bool developmentKey = cipherKey == CipherSettings::developmentKey();
    const bool developmentSecret = PublisherService::isDevelopmentSecret(publisherSecret);
    if (!developmentKey && !developmentSecret) return true;
    const char* what = developmentKey && developmentSecret ? "cipher key and publisher secret"
        : developmentKey                                   ? "cipher key"
                                                           : "publisher secret";
    if (releaseBuild) {
        engine::logError("devserver: a release build does not run with the development %s; set %s", what,
                         developmentKey ? "QM_SERVER_KEY or --cipher-key" : "--publisher-secret");
        return false;
    }
    // The flag is shared by the whole process, so several servers, or one started again, warn
    // once; the text names what the first call found.
    static std::once_flag logged;
    std::call_once(logged, [what] {
        engine::logWarning("devserver: using the development %s (a release build refuses to run with it)", what);
    });
    return true;
}

void DevServer::configureSockets() {
    // Replies go out in several writes (status line and headers, then the body): without TCP_NODELAY, Nagle's
    // algorithm holds the second write until the client's delayed acknowledgement, about 40 ms, on every other
    // request of a kept-alive connection.
    http_->set_tcp_nodelay(true);
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_max_count(kKeepAliveRequests);
    // The library calls this when it starts to listen, and it deletes the pool itself.
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // The library listens with a backlog of 5, compiled into Debian's build of it: the socket is kept here so
    // that start() can listen again with a larger one (Linux takes a second listen() as a new backlog).
    listenSocket_ = -1;
    // This callback replaces the library's default socket options, so address reuse has to be set
    // here; it lets a restarted server bind a port whose old connections are still closing. It
    // runs during the bind, which is why start() finds the socket afterwards.
    http_->set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
}

// Destroying a joinable std::thread ends the process, so the listener must be joined first.
DevServer::~DevServer() { stop(); }

bool DevServer::start() {
    if (running()) return true;
    // An empty setting skips the check because it means the key from CipherSettings is used.
    if (!options_.cipherKey.empty() && Des::checkKey(options_.cipherKey) == 3) {
        engine::logError("devserver: the cipher key setting is not 32 or 48 hex digits");
        return false;
    }
    key_ = options_.cipherKey.empty() ? CipherSettings::serverKey() : options_.cipherKey;
    if (!acceptSecrets(key_, PublisherService::resolveSecret(options_.publisherSecret), kReleaseBuild)) return false;
    data_.load(options_.dataDir);
    if (data_.tableFiles().empty())
        engine::logWarning("devserver: no SD_*.json tables in %s", options_.dataDir.c_str());
    if (!store_.open(options_.dbPath) || !archive_.build(data_.tableFiles())) return false;

    // The publisher is handed the game service and the codec, so both are built before it.
    codec_ = std::make_unique<RequestCodec>(key_);
    game_ = std::make_unique<GameService>(options_, data_, store_);
    publisher_ = std::make_unique<PublisherService>(options_, *game_, *codec_);
    for (const auto& [target, fault] : options_.faults) faults_.set(target, fault);

    http_ = std::make_unique<httplib::Server>();
    configureSockets();
    serve();
    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host) : options_.port;
    // With port 0 the bind has already happened and a failure shows as a port that is not
    // positive; a fixed port is bound here. If the system picks 40123, port_ > 0 alone decides.
    const bool bound = port_ > 0 && (options_.port == 0 || http_->bind_to_port(options_.host, options_.port));
    if (bound && listenSocket_ >= 0 && ::listen(listenSocket_, kListenBacklog) != 0) {
        engine::logWarning("devserver: the listen backlog stays at the HTTP library's default");
    }
    if (!bound) {
        engine::logError("devserver: cannot listen on %s:%d", options_.host.c_str(), options_.port);
        // The port goes back to 0 and the store is closed, so a later start() begins from the top.
        http_.reset();
        store_.close();
        port_ = 0;
        return false;
    }
    publicHost_ = options_.publicHost;
    if (publicHost_.empty()) publicHost_ = options_.host == "0.0.0.0" ? "127.0.0.1" : options_.host;
    // The port is known only after the bind, and the address must be set before the listener
    // thread can take a request. baseUrl() ends in a slash, so substr(1) drops the one that begins
    // the path.
    game_->setAddress(publicHost_, port_, baseUrl() + std::string(kArchivePath).substr(1), archive_.password(),
                      archive_.manifest());
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop() that came before the listener runs would not reach it and the join would wait for ever, so
    // start() returns only once the server listens (the socket is bound already; this takes microseconds).
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!options_.quiet) {
        engine::log("devserver: serving %zu tables on %s:%d, database %s", data_.tableFiles().size(),
                    options_.host.c_str(), port_, options_.dbPath.c_str());
    }
    return true;
}

// Stopping makes the listening call return, and the join waits for it; only then can the server
// and the services its handlers use be freed. The checks allow a call on a server that never
// started.
void DevServer::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    publisher_.reset();
    game_.reset();
    codec_.reset();
    store_.close();
}

std::string DevServer::baseUrl() const { return "http://" + publicHost_ + ":" + std::to_string(port_) + "/"; }

// The game service exists only from start() to stop(); outside that time the offset is dropped,
// not remembered.
void DevServer::setTimeOffset(int64_t seconds) {
    if (game_) game_->setTimeOffset(seconds);
}

void DevServer::setPayOutcome(int status) {
    if (game_) game_->setPayOutcome(status);
}

std::string DevServer::issueSid(const std::string& accountId) {
    // Without a running server the sid is empty, which the sid route answers with status 400.
    return publisher_ && game_ ? publisher_->issueSid(accountId, game_->now()) : std::string();
}

// At the cap the older half is dropped before the new entry is added: a cap of 1000 would leave
// 501. Counts can therefore go down in a long session. The lock is released before the notify, so
// a woken waiter does not run straight into it.
void DevServer::record(const SeenRequest& seen) {
    {
        std::lock_guard lock(seenMutex_);
        // A long session by hand keeps only the recent past.
        if (seen_.size() >= kSeenKept) seen_.erase(seen_.begin(), seen_.begin() + kSeenKept / 2);
        seen_.push_back(seen);
    }
    seenChanged_.notify_all();
}

std::vector<SeenRequest> DevServer::requestsSeen() const {
    std::lock_guard lock(seenMutex_);
    // The copy is made under the lock, so the caller can read it while handlers go on adding.
    return seen_;
}

size_t DevServer::requestCount(int requestId) const {
    std::lock_guard lock(seenMutex_);
    size_t n = 0;
    for (const auto& s : seen_) n += s.requestId == requestId ? 1 : 0;
    return n;
}

// The condition is tested before the first wait and after each wake-up, so requests already in the
// record count too. Call clearRequestsSeen() first to wait for new ones only. Returns false when
// the time runs out with fewer than count.
bool DevServer::waitForRequest(int requestId, std::chrono::milliseconds timeout, size_t count) const {
    std::unique_lock lock(seenMutex_);
    return seenChanged_.wait_for(lock, timeout, [&] {
        size_t n = 0;
        for (const auto& s : seen_) n += s.requestId == requestId ? 1 : 0;
        return n >= count;
    });
}

void DevServer::clearRequestsSeen() {
    std::lock_guard lock(seenMutex_);
    seen_.clear();
}

void DevServer::serve() {
    http_->Post(kProtocolPath, [this](const httplib::Request& req, httplib::Response& res) {
        pb::RequestMsg request;
        std::string why;
        SeenRequest seen;
        const bool readable = codec_->decode(req.body, request, why);
        if (readable) {
            // The message name is what follows the last slash of the type URL: "x/pkg.Msg" gives
            // "pkg.Msg". Without a slash, rfind() returns npos, npos + 1 wraps to 0 and the whole
            // text is kept.
            seen = {static_cast<int>(request.requstid()),
                    request.guid(),
                    request.serverid(),
                    request.cookie(),
                    request.has_data() ? request.data().type_url().substr(request.data().type_url().rfind('/') + 1)
                                       : std::string(),
                    request};
        }
        // An unreadable request has no id to look up, so only the fault for all requests can apply
        // to it.
        const Fault fault = faults_.take(readable ? seen.requestId : FaultInjector::kAllRequests);
        if (!playFault(fault, res)) {
            pb::ResponseMsgList reply;
            if (!readable) {
                engine::logWarning("devserver: unreadable request from %s: %s", req.remote_addr.c_str(), why.c_str());
                reply = game_->errorReply(0, ResultCode::kUndecodable, "请求无法解析。");
            } else if (fault.kind == FaultKind::ResultCode) {
                reply = game_->errorReply(seen.requestId, fault.code, "测试错误码 " + std::to_string(fault.code));
            } else {
                reply = game_->handle(request);
            }
            res.set_content(reply.SerializeAsString(), kBinary);
        }
        if (options_.verbose) engine::log("devserver: request %d from %s", seen.requestId, req.remote_addr.c_str());
        // Recorded even when a fault settled the reply or the body was unreadable, in which case
        // the entry keeps its default values. It comes last, so a caller woken by waitForRequest()
        // knows the game service has handled the request.
        record(seen);
    });

    http_->Post(kVerifySidPath, [this](const httplib::Request& req, httplib::Response& res) {
        if (playFault(faults_.take(FaultInjector::kVerifySid), res)) return;
        auto reply = publisher_->verifySid(req.body);
        res.status = reply.status;
        res.set_content(reply.body, kBinary);
    });

    http_->Post(kSignPayPath, [this](const httplib::Request& req, httplib::Response& res) {
        if (playFault(faults_.take(FaultInjector::kSignPay), res)) return;
        auto reply = publisher_->signPayParams(req.body);
        res.status = reply.status;
        res.set_content(reply.body, kBinary);
    });

    // The stand-in login of the development publisher hands a sid to whoever asks, so it is offered only
    // to this machine.
    const std::string& host = options_.host;
    if (host.rfind("127.", 0) == 0 || host == "localhost" || host == "::1") {
        // On any other host the route is not registered at all.
        http_->Get(kIssueSidPath, [this](const httplib::Request& req, httplib::Response& res) {
            const std::string sid = issueSid(req.get_param_value("account"));
            res.status = sid.empty() ? 400 : 200;
            res.set_content(sid, "text/plain");
        });
    }

    http_->Get(kArchivePath, [this](const httplib::Request&, httplib::Response& res) {
        if (playFault(faults_.take(FaultInjector::kArchive), res)) return;
        // The archive is built before the listener starts and stays unchanged while it runs, so
        // workers read it without a lock.
        res.set_content(archive_.bytes(), "application/zip");
    });
}

} // namespace devserver
