/*
 * Runs engine::HttpClient against a real httplib server on the loopback interface and checks what
 * its callbacks receive. The fixture runs the server on its own thread; a test builds a request
 * with get(), sends it, waits until the completion is counted in a TaskQueue, then runs that queue
 * on the test thread, where the callback appends to done_. Two gates hold server handlers, so a
 * test decides which transfers are still open at a given moment. Time limits are layered: tests
 * wait 5 s for completions, less than the 10 s a held handler waits, so a handler giving up is not
 * taken for a result.
 */
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Polls a condition that another thread makes true; gives up after `limit`.
template <class Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// Holds server handlers until the test opens it.
class Gate {
public:
    // True when opened, false when the bounded wait ran out.
    bool wait() {
        std::unique_lock<std::mutex> lock(m_);
        // Counting in before blocking lets waitForArrivals() see that a handler is inside.
        // notify_all is needed because waiters for arrivals and waiters for opening share one
        // condition variable.
        ++waiting_;
        cv_.notify_all();
        // The predicate form ignores spurious wake-ups and returns open_ at the end. The bound
        // keeps a handler from blocking for good when a test fails before it opens the gate.
        return cv_.wait_for(lock, 10s, [&] { return open_; });
    }
    // Opening is permanent: open_ is not set back, so a later wait() returns true at once.
    void open() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Counts the caller in, then waits for n callers in all.
    bool arriveAndWaitFor(int n) {
        std::unique_lock<std::mutex> lock(m_);
        ++waiting_;
        cv_.notify_all();
        // waiting_ only grows, so the n-th arrival satisfies the callers already waiting as well
        // as itself, and later callers pass straight through.
        return cv_.wait_for(lock, 10s, [&] { return waiting_ >= n; });
    }
    bool waitForArrivals(int n) {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, 10s, [&] { return waiting_ >= n; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int waiting_ = 0;
    bool open_ = false;
};

// Shared by the /together handler and the test that sends the requests, so the two counts agree.
// The server must be able to run this many handlers at once, or they would wait out the gate and
// answer 503.
constexpr int kTogether = 6;

std::string binaryPattern(size_t size) {
    std::string s(size, '\0');
    // The i * 131 term runs through all 256 byte values in each block of 256, zero included,
    // because 131 is odd. The i / 256 term shifts each block by one: byte 0 is 0 and byte 1 is
    // 131, while byte 256 is 1. A body cut at a zero byte, or one with a block lost or repeated,
    // therefore differs from the pattern, which itself repeats after 65536 bytes.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + i / 256) & 0xff);
    return s;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            // Echoing the header in the body lets a test see that the request's own headers
            // reached the server.
            res.set_content("hello " + req.get_header_value("X-Who"), "text/plain");
        });
        server_.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/octet-stream");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(binaryPattern(8u << 20), "application/octet-stream");
        });
        server_.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(gate_.wait() ? "opened" : "gave up", "text/plain");
        });
        server_.Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            bool all = together_.arriveAndWaitFor(kTogether);
            res.status = all ? 200 : 503;
            res.set_content(all ? "together" : "alone", "text/plain");
        });
        // 64 MiB leaves ample room for the 3 MiB body posted to /echo.
        server_.set_payload_max_length(64u << 20);
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // bind_to_any_port already listens, so requests queue before the accept loop runs.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is a no-op until the accept loop runs, and TearDown's join would hang.
        ASSERT_TRUE(waitUntil([&] { return server_.is_running(); }));
    }

    void TearDown() override {
        // The order matters. The client goes first, so that no transfer is left using the server;
        // the gates open before stop(), because a handler still blocked in wait() would hold up
        // the join until its 10 s ran out.
        client_.shutdown();
        gate_.open();
        together_.open();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Keeps a copy of the response, since the callback gets only a reference, and the thread the
    // callback ran on.
    struct Done {
        engine::HttpResponse response;
        std::thread::id thread;
    };

    // Without a tag the path serves as one, so a test can find its response by path; an explicit
    // tag tells apart requests to the same path. The callback captures the fixture and expects
    // client_ as the sender, so a request sent through another client needs its own callback.
    engine::HttpRequest get(const std::string& path, const std::string& tag = {}) {
        engine::HttpRequest r;
        r.url = url(path);
        r.tag = tag.empty() ? path : tag;
        r.callback = [this](engine::HttpClient& client, const engine::HttpResponse& response) {
            EXPECT_EQ(&client, &client_);
            done_.push_back({response, std::this_thread::get_id()});
        };
        return r;
    }

    // Runs the queue once every expected completion is posted.
    void deliver(size_t expected) {
        // A failed ASSERT here leaves only deliver(), not the test that called it. That is why
        // callers assert the size of done_ before they index into it. Accepting more than expected
        // lets a surplus completion run and show up in that size.
        ASSERT_TRUE(waitUntil([&] { return queue_.pendingCount() >= expected; }));
        queue_.runPending();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    Gate gate_;
    Gate together_;
    // Must stay declared before client_, which is constructed with a reference to it and, being
    // declared later, is destroyed first.
    engine::TaskQueue queue_;
    engine::HttpClient client_{queue_};
    std::vector<Done> done_;
};

TEST_F(HttpClientTest, StatusDecidesSuccessAndEveryAnswerKeepsItsBody) {
    struct Case {
        const char* path;
        bool succeeded;
        long status;
        const char* body;
    };
    // No handler is registered for /missing, so httplib itself answers 404 with an empty body,
    // while /boom sends a body along with its 500.
    const Case cases[] = {
        {"/ok", true, 200, "hello ann"},
        {"/missing", false, 404, ""},
        {"/boom", false, 500, "oops"},
    };
    for (const Case& c : cases) {
        engine::HttpRequest r = get(c.path);
        r.headers.push_back("X-Who: ann");
        ASSERT_TRUE(client_.send(std::move(r)));
    }
    ASSERT_TRUE(waitUntil([&] { return queue_.pendingCount() == std::size(cases); }));
    EXPECT_TRUE(done_.empty()) << "completions wait for the main thread's queue";
    queue_.runPending();

    ASSERT_EQ(done_.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The three transfers may finish in any order, so each response is looked up by its tag,
        // which get() set to the path.
        auto it = std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.response.tag == c.path; });
        ASSERT_NE(it, done_.end());
        EXPECT_EQ(it->thread, std::this_thread::get_id());
        EXPECT_EQ(it->response.succeeded, c.succeeded);
        EXPECT_EQ(it->response.statusCode, c.status);
        EXPECT_EQ(it->response.body, c.body);
        // An error status also counts as a failure with text, even though a complete answer
        // arrived.
        EXPECT_EQ(it->response.errorText.empty(), c.succeeded);
    }
}

// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// never listens and is closed again, so a connect to that port is refused.
int unusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    engine::HttpRequest r = get("/ok", "refused");
    // get() supplies the callback and the tag; only the address is replaced.
    r.url = "http://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/ok";
    ASSERT_TRUE(client_.send(std::move(r)));
    deliver(1);
    ASSERT_EQ(done_.size(), 1u);
    EXPECT_FALSE(done_[0].response.succeeded);
    // Zero stands for no HTTP answer at all, unlike the 404 and 500 cases above.
    EXPECT_EQ(done_[0].response.statusCode, 0);
    EXPECT_FALSE(done_[0].response.errorText.empty());
    EXPECT_EQ(done_[0].response.tag, "refused");
}

// A listener whose accept queue is full: the kernel drops further SYNs, so a
// connect neither succeeds nor is refused.
class FullListener {
public:
    // Port 0 lets the kernel choose, and port() reports the choice. accept is never called, so the
    // place the first filler takes stays taken while this object lives.
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& f : fillers_) {
            // Non-blocking, because the second connect finds the queue full and would otherwise
            // stall the constructor.
            f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(f, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            if (&f == &fillers_[0]) {
                // The first filler must hold the queue's one place before the
                // others try, or on a busy machine the client's own connect
                // could take it.
                pollfd p{f, POLLOUT, 0};
                ::poll(&p, 1, 2000);
            }
        }
    }
    ~FullListener() {
        for (int f : fillers_) ::close(f);
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    int fillers_[2] = {-1, -1};
};

TEST_F(HttpClientTest, UnansweredConnectEndsInConnectTimeOut) {
    FullListener listener;
    // Set before send, so that the request starts with the short limit.
    client_.setTimeoutForConnect(200ms);
    engine::HttpRequest r = get("/ok", "unanswered");
    r.url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/ok";
    ASSERT_TRUE(client_.send(std::move(r)));
    // Well before the 10 s read time-out could end it.
    deliver(1);
    ASSERT_EQ(done_.size(), 1u);
    EXPECT_FALSE(done_[0].response.succeeded);
    EXPECT_EQ(done_[0].response.statusCode, 0);
    // curl says "Timeout was reached" or "Connection timeout after N ms", depending on where the wait ended.
    std::string text = done_[0].response.errorText;
    // Lower case makes both wordings contain "timeout". The unsigned char parameter matters
    // because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(text.find("timeout"), std::string::npos) << done_[0].response.errorText;
}

TEST_F(HttpClientTest, SilentServerEndsInReadTimeOutWhileStillSilent) {
    // One time-out set on the request, one taken from the client's setting.
    engine::HttpRequest own = get("/gate", "own");
    own.readTimeout = 1s;
    ASSERT_TRUE(client_.send(std::move(own)));
    // Changed only after the first request was sent, so the two requests get their limit by
    // different routes. Both must end within the 5 s of deliver(), well before the gate's 10 s
    // would let the handlers answer "gave up".
    client_.setTimeoutForRead(1s);
    ASSERT_TRUE(client_.send(get("/gate", "client-wide")));
    deliver(2);
    ASSERT_EQ(done_.size(), 2u);
    for (const Done& d : done_) {
        SCOPED_TRACE(d.response.tag);
        EXPECT_FALSE(d.response.succeeded);
        EXPECT_EQ(d.response.statusCode, 0);
        EXPECT_FALSE(d.response.errorText.empty());
    }
}

TEST_F(HttpClientTest, LargeBinaryBodiesTravelWholeBothWays) {
    engine::HttpRequest post = get("/echo");
    post.method = engine::HttpMethod::Post;
    post.body = binaryPattern(3u << 20);
    ASSERT_TRUE(client_.send(std::move(post)));
    ASSERT_TRUE(client_.send(get("/big")));
    deliver(2);
    ASSERT_EQ(done_.size(), 2u);
    for (const Done& d : done_) {
        SCOPED_TRACE(d.response.tag);
        EXPECT_TRUE(d.response.succeeded) << d.response.errorText;
        size_t size = d.response.tag == "/echo" ? (3u << 20) : (8u << 20);
        // Compared inside EXPECT_TRUE, because a failing EXPECT_EQ would print megabytes of binary
        // data.
        EXPECT_TRUE(d.response.body == binaryPattern(size));
    }
}

TEST_F(HttpClientTest, ManyRequestsAreInFlightAtOnce) {
    // Each handler answers 200 only when all of them are inside the server together.
    for (int i = 0; i < kTogether; ++i) ASSERT_TRUE(client_.send(get("/together", std::to_string(i))));
    // If the client ran the transfers one after another, the first handler would still be waiting
    // for company when the 5 s here ran out.
    deliver(kTogether);
    ASSERT_EQ(done_.size(), static_cast<size_t>(kTogether));
    for (const Done& d : done_) EXPECT_EQ(d.response.body, "together") << d.response.tag;
}

TEST_F(HttpClientTest, CompletionsArriveInTheOrderTransfersFinish) {
    ASSERT_TRUE(client_.send(get("/gate", "slow")));
    // Proves that the slow request is inside its handler before the fast one is sent, so the
    // finishing order does not depend on timing.
    ASSERT_TRUE(gate_.waitForArrivals(1));
    ASSERT_TRUE(client_.send(get("/ok", "fast")));
    // The fast completion is posted while the slow handler is still held. The queue is left alone
    // until both are in, so the order in done_ is the order of posting.
    ASSERT_TRUE(waitUntil([&] { return queue_.pendingCount() == 1; }));
    gate_.open();
    deliver(2);
    ASSERT_EQ(done_.size(), 2u);
    EXPECT_EQ(done_[0].response.tag, "fast");
    EXPECT_EQ(done_[1].response.tag, "slow");
    EXPECT_EQ(done_[1].response.body, "opened");
}

TEST_F(HttpClientTest, ShutdownCancelsInFlightAndDropsPostedCompletions) {
    ASSERT_TRUE(client_.send(get("/gate", "in flight")));
    ASSERT_TRUE(gate_.waitForArrivals(1));
    ASSERT_TRUE(client_.send(get("/ok", "posted")));
    // Now both states exist at once: one transfer held in its handler, and one finished whose
    // callback has not run yet. After shutdown() neither callback may run.
    ASSERT_TRUE(waitUntil([&] { return queue_.pendingCount() == 1; }));

    client_.shutdown();
    EXPECT_TRUE(client_.isShutDown());
    queue_.runPending();
    EXPECT_TRUE(done_.empty());

    engine::LogCapture log;
    EXPECT_FALSE(client_.send(get("/ok", "late")));
    EXPECT_TRUE(log.contains("after shutdown"));
    // A repeated call must do no harm; TearDown makes yet another one.
    client_.shutdown();
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreAccepted) {
    engine::LogCapture log;
    // The last entry is an ordinary host and path without a scheme, which is refused too rather
    // than taken as http.
    for (const char* u : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1/ok"}) {
        engine::HttpRequest r = get("/ok");
        r.url = u;
        EXPECT_FALSE(client_.send(std::move(r))) << u;
    }
    EXPECT_EQ(log.count("refused url"), 4u);
    // Shows that a refused send leaves no completion behind: false is the only answer its caller
    // gets.
    queue_.runPending();
    EXPECT_TRUE(done_.empty());
}

TEST_F(HttpClientTest, SharedClientDeliversThroughTheDirectorsQueue) {
    engine::HttpClient* shared = engine::HttpClient::getInstance();
    ASSERT_EQ(shared, engine::HttpClient::getInstance());
    engine::TaskQueue* frameQueue = engine::Director::getInstance()->getTaskQueue();
    engine::HttpRequest r = get("/ok");
    bool delivered = false;
    // Replaces the callback from get(), which expects the fixture's own client.
    r.callback = [&](engine::HttpClient& client, const engine::HttpResponse& response) {
        EXPECT_EQ(&client, shared);
        EXPECT_TRUE(response.succeeded);
        delivered = true;
    };
    ASSERT_TRUE(shared->send(std::move(r)));
    ASSERT_TRUE(waitUntil([&] { return frameQueue->pendingCount() == 1; }));
    frameQueue->runPending();
    EXPECT_TRUE(delivered);
    // The fixture's queue must stay empty, as the shared client posts to the Director's.
    EXPECT_EQ(queue_.pendingCount(), 0u);
    // Both singletons outlive a test unless reset. The client goes first, because it delivers into
    // the Director's queue.
    engine::HttpClient::resetInstance();
    engine::Director::resetInstance();
}

} // namespace
