/*
 * Hands HTTP requests from the main thread to a single worker that drives them all through one
 * libcurl multi handle. send() builds a configured Transfer, queues it under the shared mutex and
 * wakes the worker; run() takes the queue, performs the transfers, turns each finished one into an
 * HttpResponse and posts its callback to the task queue. The state both threads touch sits in
 * Shared, held by shared pointer because a posted completion can outlive the client. shutdown()
 * has to join the worker before the multi handle is freed.
 */
#include "engine/net/HttpClient.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/base/SingletonRegistry.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>
#include <string_view>

namespace engine {

// One request with the libcurl objects and buffers it needs. libcurl keeps raw pointers into it
// (body, received, errorBuffer, headers), so it lives on the heap and only its unique_ptr moves,
// from send() to incoming to the worker's map.
struct HttpClient::Transfer {
    HttpRequest request;
    std::chrono::milliseconds connectTimeout{};
    std::chrono::milliseconds readTimeout{};
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle must already be out of the multi handle here, which is why run() removes it
    // before it drops a Transfer. Either pointer may still be null when send() gives up early.
    ~Transfer() {
        if (headers != nullptr) curl_slist_free_all(headers);
        if (easy != nullptr) curl_easy_cleanup(easy);
    }
};

// State the worker and the main thread share. The posted completions hold it
// too, so that they can see the client is gone without touching it.
struct HttpClient::Shared {
    // Guards incoming and stopping. multi is not covered: it is set before the worker starts and
    // cleared after it has been joined.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    // Written and read on the main thread only; atomic so a stray reader is safe.
    std::atomic<bool> open{true};
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasAllowedScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The prefix has to be lower case already, since only the text is lowered. The cast matters
// because std::tolower is undefined for negative char values.
bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// libcurl calls this for each piece of the body; returning anything but the full byte count would
// make it abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The low-speed limit takes whole seconds, so 1500 ms becomes (1500 + 999) / 1000 = 2. The floor
// of 1 matters for 0 ms, since a time of 0 would switch the limit off.
long wholeSecondsAtLeastOne(std::chrono::milliseconds ms) {
    long s = static_cast<long>((ms.count() + 999) / 1000);
    return s < 1 ? 1 : s;
}

std::unique_ptr<HttpClient> g_instance;

} // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = std::make_unique<HttpClient>(*Director::getInstance()->getTaskQueue());
    return g_instance.get();
}

void HttpClient::resetInstance() { g_instance.reset(); }

HttpClient::HttpClient(TaskQueue& completions) : completions_(completions), shared_(std::make_shared<Shared>()) {
    initCurlOnce();
    shared_->multi = curl_multi_init();
    if (shared_->multi == nullptr) {
        logError("http: can not create the transfer engine");
        shared_->open = false;
        return;
    }
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setTimeoutForConnect(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

void HttpClient::setTimeoutForRead(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }

bool HttpClient::isShutDown() const { return !shared_->open; }

bool HttpClient::send(HttpRequest request) {
    if (!shared_->open) {
        logError("http: request to %s after shutdown", request.url.c_str());
        return false;
    }
    if (!hasAllowedScheme(request.url)) {
        logError("http: refused url %s (only http and https)", request.url.c_str());
        return false;
    }

    auto t = std::make_unique<Transfer>();
    t->connectTimeout = request.connectTimeout.value_or(connectTimeout_);
    t->readTimeout = request.readTimeout.value_or(readTimeout_);
    t->request = std::move(request);
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
        logError("http: can not create a transfer for %s", t->request.url.c_str());
        return false;
    }

    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->connectTimeout.count()));
    // No byte for readTimeout seconds ends the transfer.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, wholeSecondsAtLeastOne(t->readTimeout));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->received);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy the body; the bytes stay valid because the Transfer owns the
        // request until the transfer is finished. The size is given separately, so a body may hold
        // NUL bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    bool typed = false;
    for (const std::string& h : r.headers) {
        t->headers = curl_slist_append(t->headers, h.c_str());
        typed = typed || startsWithNoCase(h, "content-type:");
    }
    // curl would label a body as a url-encoded form, which it is not.
    if (r.method == HttpMethod::Post && !typed) {
        t->headers = curl_slist_append(t->headers, "Content-Type: application/octet-stream");
    }
    // curl would otherwise wait for a "100 Continue" before sending a large body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->incoming.push_back(std::move(t));
    }
    // A wake-up sent before the worker reaches curl_multi_poll is remembered, so a request queued
    // just after the swap is still picked up at once.
    curl_multi_wakeup(shared_->multi);
    return true;
}

void HttpClient::shutdown() {
    if (!worker_.joinable() && shared_->multi == nullptr) return;
    // Cleared first: completions that are already in the task queue test this flag and then skip
    // their callback.
    shared_->open = false;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
    }
    if (worker_.joinable()) {
        // Without this the join could wait for the rest of the worker's 1000 ms poll.
        curl_multi_wakeup(shared_->multi);
        worker_.join();
    }
    if (shared_->multi != nullptr) {
        curl_multi_cleanup(shared_->multi);
        shared_->multi = nullptr;
    }
}

void HttpClient::run() {
    CURLM* multi = shared_->multi;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            if (shared_->stopping) break;
            arrived.swap(shared_->incoming);
        }
        for (auto& t : arrived) {
            CURL* e = t->easy;
            if (curl_multi_add_handle(multi, e) != CURLM_OK) {
                logError("http: can not start the transfer for %s", t->request.url.c_str());
                continue;
            }
            active.emplace(e, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);

        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            curl_multi_remove_handle(multi, t->easy);

            HttpResponse response;
            response.tag = t->request.tag;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
            CURLcode result = msg->data.result;
            // errorBuffer gives libcurl's detailed text when it wrote one. A transfer can also end
            // well and still fail here: a 302 completes, is not followed and gives "HTTP status
            // 302".
            if (result != CURLE_OK) {
                response.errorText = t->errorBuffer[0] != '\0' ? t->errorBuffer : curl_easy_strerror(result);
            } else if (response.statusCode < 200 || response.statusCode > 299) {
                response.errorText = "HTTP status " + std::to_string(response.statusCode);
            } else {
                response.succeeded = true;
            }
            response.body = std::move(t->received);
            if (!response.succeeded) {
                logDebug("http: %s failed: %s", t->request.url.c_str(), response.errorText.c_str());
            }

            // client is a raw pointer and may dangle by the time this runs, so shared->open has to
            // be tested before it is dereferenced.
            completions_.post([shared = shared_, client = this, callback = std::move(t->request.callback),
                               response = std::move(response)] {
                if (shared->open && callback) callback(*client, response);
            });
        }

        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Requests still running are dropped without a callback; each handle leaves the multi handle
    // before clear() destroys it.
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->incoming.clear();
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::HttpClient", engine::ResetRank::kApp + 5,
                                                        &engine::HttpClient::resetInstance};
