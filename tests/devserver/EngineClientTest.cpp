// The game's own HTTP client (libcurl, completions on a main-thread queue) against the server: what the
// transport will see for a served request, an ordered fault and the data archive.

#include <gtest/gtest.h>

#include "DevServerHarness.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"

namespace {

class EngineClient : public ::testing::Test {
protected:
    // Sends one request and runs the queue until its completion has run (bounded by the time-out).
    engine::HttpResponse exchange(engine::HttpRequest request) {
        std::optional<engine::HttpResponse> got;
        request.callback = [&](engine::HttpClient&, const engine::HttpResponse& r) { got = r; };
        EXPECT_TRUE(client.send(std::move(request)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            queue.waitForTasks(std::chrono::milliseconds(500));
            queue.runPending();
        }
        EXPECT_TRUE(got) << "no completion within 10 s";
        return got.value_or(engine::HttpResponse{});
    }
    engine::HttpRequest post(int requestId) {
        pb::RequestMsg envelope;
        envelope.set_requstid(static_cast<pb::RequestId>(requestId));
        engine::HttpRequest r;
        r.url = h.server().baseUrl() + "Pages/Server.aspx";
        r.method = engine::HttpMethod::Post;
        r.body = h.encipher(envelope.SerializeAsString());
        return r;
    }

    DevServerHarness h;
    engine::TaskQueue queue;
    engine::HttpClient client{queue};
};

TEST_F(EngineClient, ServedFaultedAndDownloadedAsTheGameWillSeeIt) {
    ASSERT_TRUE(h.started());
    auto served = exchange(post(55));
    ASSERT_TRUE(served.succeeded) << served.errorText;
    pb::ResponseMsgList list;
    ASSERT_TRUE(list.ParseFromString(served.body));
    ASSERT_EQ(list.msgs_size(), 1);
    pb::OnReqUserStaticData manifest;
    ASSERT_TRUE(list.msgs(0).data().UnpackTo(&manifest));

    using devserver::Fault;
    using devserver::FaultKind;
    h.server().setFault(55, Fault{FaultKind::Drop, 0, 0, 1});
    auto dropped = exchange(post(55));
    EXPECT_FALSE(dropped.succeeded);
    h.server().setFault(55, Fault{FaultKind::Http500, 0, 0, 1});
    auto failed = exchange(post(55));
    EXPECT_FALSE(failed.succeeded);
    EXPECT_EQ(failed.statusCode, 500);

    engine::HttpRequest download;
    download.url = manifest.downloadurl();
    auto archive = exchange(download);
    ASSERT_TRUE(archive.succeeded) << archive.errorText;
    EXPECT_EQ(archive.body, h.server().archive().bytes());
}

} // namespace
