// The dev server on loopback under kept-alive clients: requests per second and
// the 99th-percentile latency with 1, 4 and 16 clients, each posting the
// player-state fetch of power (request 9, a logged-in guest's envelope,
// enciphered as the game posts it) on its own connection, back to back or at
// a set rate.
//
//   bench_devserver [--benchmark_filter=...]
// Each client posts with libcurl as the game does (one handle, its connection
// kept alive, TCP_NODELAY).
// Counters: rps (requests per second over all clients), p50_ms, p99_ms.
// BM_KeptAliveClients: each client is a player of its own, as games are.
// The aim: at least 10,000 requests per second at 16 clients, p99 under 5 ms.
// BM_KeptAliveClientsAtRate/16/10000: the same at an even 10,000 requests
// per second in all (rps shows what was reached).
// BM_KeptAliveClientsOnePlayer: every client is the same player, whose
// requests the server serves one after another.
// BM_ServiceHandle: the game service's own cost per request, in-process.

#include "Classes/Net/Cipher/CipherSettings.h"
#include "devserver/core/DevServer.h"
#include "devserver/core/GameData.h"
#include "devserver/core/GameService.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/RequestCodec.h"
#include "engine/base/Log.h"
#include "message.pb.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using Clock = std::chrono::steady_clock;

constexpr auto kRunFor = std::chrono::seconds(2);
constexpr int kMostClients = 16;

// Logs a new guest in and enters server 1 through post (a request to its own response, the last of the
// reply); the guest's request 9.
template <typename Post>
pb::RequestMsg enterAsGuest(const std::string& imei, Post post) {
    pb::ReqFastRegisterLoginData login;
    login.set_imei(imei);
    login.set_channel("10000000");
    pb::RequestMsg guest;
    guest.set_requstid(pb::ReqFastRegisterLogin);
    guest.mutable_data()->PackFrom(login);
    pb::OnReqFastRegisterLoginData guid;
    if (!post(guest).data().UnpackTo(&guid)) std::abort();
    pb::RequestMsg enter;
    enter.set_requstid(pb::ReqEnterServer);
    enter.set_guid(guid.guid());
    enter.set_serverid(1);
    pb::OnReqEnterServerData entered;
    if (!post(enter).data().UnpackTo(&entered)) std::abort();
    pb::RequestMsg power;
    power.set_requstid(pb::ReqGetUserPower);
    power.set_guid(guid.guid());
    power.set_serverid(1);
    power.set_cookie(entered.cookie());
    return power;
}

struct Served {
    std::unique_ptr<devserver::DevServer> server;
    std::vector<std::string> bodies; // request 9 of each logged-in guest, enciphered
};

Served& served() {
    static Served s = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT); // before the client threads
        engine::setLogThreshold(engine::LogLevel::Error);
        devserver::DevServerOptions options;
        options.port = 0;
        options.dataDir = QM_ASSETS_DIR "/data";
        options.passwordIterations = 1000;
        options.seed = 7;
        options.quiet = true;
        Served out;
        out.server = std::make_unique<devserver::DevServer>(options);
        if (!out.server->start()) std::abort();
        const devserver::RequestCodec codec(out.server->cipherKey());
        httplib::Client client("127.0.0.1", out.server->port());
        auto post = [&](const pb::RequestMsg& request) {
            auto res =
                client.Post(devserver::DevServer::kProtocolPath, codec.encode(request), "application/octet-stream");
            pb::ResponseMsgList list;
            if (!res || res->status != 200 || !list.ParseFromString(res->body) || list.msgs_size() == 0) std::abort();
            return list.msgs(list.msgs_size() - 1);
        };
        for (int c = 0; c < kMostClients; ++c) {
            out.bodies.push_back(codec.encode(enterAsGuest("bench-" + std::to_string(c), post)));
        }
        return out;
    }();
    return s;
}

// Runs the clients, client c posting bodyOf(c), and sets the counters. With a rate, the clients together
// post that many requests per second, each on its own even schedule (a late request is posted at once);
// without one, each posts its next request as soon as the last is answered.
template <typename BodyOf>
void runClients(benchmark::State& state, BodyOf bodyOf, int rate = 0) {
    const int clients = static_cast<int>(state.range(0));
    Served& s = served();
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<bool> failed{false};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        const auto end = Clock::now() + kRunFor;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                const std::string& body = bodyOf(s, c);
                // Posted as the game posts: libcurl, one handle per client, its connection kept alive.
                CURL* curl = curl_easy_init();
                const std::string url =
                    "http://127.0.0.1:" + std::to_string(s.server->port()) + devserver::DevServer::kProtocolPath;
                curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
                std::string received;
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
                curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
                curl_easy_setopt(
                    curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
                        static_cast<std::string*>(out)->append(data, size * n);
                        return size * n;
                    });
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
                const auto interval = rate > 0
                    ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(clients) / rate))
                    : Clock::duration::zero();
                auto next = Clock::now() + interval * c / clients;
                while (Clock::now() < end) {
                    if (rate > 0) {
                        std::this_thread::sleep_until(next);
                        next += interval;
                    }
                    const auto start = Clock::now();
                    received.clear();
                    long status = 0;
                    if (curl_easy_perform(curl) != CURLE_OK ||
                        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 ||
                        received.empty()) {
                        failed = true;
                    }
                    latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                curl_easy_cleanup(curl);
                curl_slist_free_all(headers);
            });
        }
        for (auto& t : threads) t.join();
    }
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))]; };
    state.counters["rps"] = double(all.size()) / std::chrono::duration<double>(kRunFor).count();
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    if (failed) state.SkipWithError("a request failed");
}

void BM_KeptAliveClients(benchmark::State& state) {
    runClients(state, [](const Served& s, int c) -> const std::string& { return s.bodies[size_t(c)]; });
}

// The aim's load offered evenly: 10,000 requests per second from 16 clients, each its own player.
void BM_KeptAliveClientsAtRate(benchmark::State& state) {
    runClients(
        state, [](const Served& s, int c) -> const std::string& { return s.bodies[size_t(c)]; },
        static_cast<int>(state.range(1)));
}

void BM_KeptAliveClientsOnePlayer(benchmark::State& state) {
    runClients(state, [](const Served& s, int) -> const std::string& { return s.bodies[0]; });
}

// The game service alone, in-process (no HTTP, no cipher): what one request
// costs the server's own code and storage, from 1 and 16 threads at once.
struct InProcess {
    devserver::DevServerOptions options;
    devserver::GameData data;
    devserver::PlayerStore store;
    std::unique_ptr<devserver::GameService> game;
    std::vector<pb::RequestMsg> requests; // request 9 of 16 logged-in guests
};

InProcess& inProcess() {
    static InProcess* p = [] {
        engine::setLogThreshold(engine::LogLevel::Error);
        auto* out = new InProcess();
        out->options.dataDir = QM_ASSETS_DIR "/data";
        out->options.passwordIterations = 1;
        out->options.seed = 7;
        out->options.quiet = true;
        out->data.load(out->options.dataDir);
        if (!out->store.open(":memory:")) std::abort();
        out->game = std::make_unique<devserver::GameService>(out->options, out->data, out->store);
        auto post = [out](const pb::RequestMsg& request) {
            const pb::ResponseMsgList reply = out->game->handle(request);
            if (reply.msgs_size() == 0) std::abort();
            return reply.msgs(reply.msgs_size() - 1);
        };
        for (int i = 0; i < kMostClients; ++i) out->requests.push_back(enterAsGuest("bench" + std::to_string(i), post));
        return out;
    }();
    return *p;
}

void BM_ServiceHandle(benchmark::State& state) {
    InProcess& p = inProcess();
    const pb::RequestMsg& request = p.requests[static_cast<size_t>(state.thread_index()) % p.requests.size()];
    for (auto _ : state) {
        const pb::ResponseMsgList reply = p.game->handle(request);
        if (reply.msgs_size() == 0 || reply.msgs(reply.msgs_size() - 1).rstcode() != 0) {
            state.SkipWithError("a request failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ServiceHandle)->Threads(1)->Threads(16)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_KeptAliveClients)
    ->Arg(1)
    ->Arg(4)
    ->Arg(kMostClients)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptAliveClientsAtRate)
    ->Args({kMostClients, 10000})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptAliveClientsOnePlayer)->Arg(kMostClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
