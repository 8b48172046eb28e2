#pragma once
// The engine's HTTP client (libcurl).
//
// Transfers run on one worker thread, many at once; each completion is posted
// to a main-thread TaskQueue in the order the transfers finish and its callback
// runs when that queue runs (the director runs its queue at frame start).
// https verifies the server's certificate and host name; only http and https
// URLs are accepted and redirects are not followed.
//
// shutdown() (also run by the destructor) cancels what is in flight, joins the
// worker and guarantees that no callback runs afterwards, not even one whose
// completion was already posted to the queue.
//
// Everything except the worker itself is called on the main thread.

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <chrono>
#include <memory>
#include <thread>

namespace engine {

class TaskQueue;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    // The process-wide client, delivering through the director's task queue.
    // It holds on to that queue: reset it before Director::resetInstance() (its registered rank does).
    static HttpClient* getInstance();
    // Shuts the process-wide client down and forgets it (tests, exit).
    static void resetInstance();

    explicit HttpClient(TaskQueue& completions);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Client-wide defaults for requests that set no time-out of their own.
    void setTimeoutForConnect(std::chrono::milliseconds timeout);
    void setTimeoutForRead(std::chrono::milliseconds timeout);
    std::chrono::milliseconds getTimeoutForConnect() const { return connectTimeout_; }
    std::chrono::milliseconds getTimeoutForRead() const { return readTimeout_; }

    // Starts the transfer. False (and logged) after shutdown or for a URL that
    // is not http(s); the callback is then never called.
    bool send(HttpRequest request);

    void shutdown();
    bool isShutDown() const;

private:
    struct Shared;
    struct Transfer;

    void run();

    TaskQueue& completions_;
    std::chrono::milliseconds connectTimeout_{kDefaultTimeout};
    std::chrono::milliseconds readTimeout_{kDefaultTimeout};
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace engine
