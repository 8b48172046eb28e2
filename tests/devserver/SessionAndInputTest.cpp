// Who may ask what, what happens to input the server cannot read, the faults tests can order, and the
// state that outlives a restart.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "DevServerHarness.h"
#include "Classes/Net/Cipher/CipherSettings.h"
#include "devserver/core/PlayerStore.h"
#include "devserver/core/PublisherService.h"
#include "engine/base/Log.h"

namespace {

// The body request 24 expects, naming a stage that a new guest may start. When the request is
// served it costs 6 power, which the tests use to tell whether its handler ran.
pb::ReqStartStoryData firstStage() {
    pb::ReqStartStoryData s;
    s.set_storytype(1);
    s.set_chapterid(110001);
    s.set_stageid(1);
    return s;
}

// Breaks one part of a valid session at a time and expects the same code for each, then shows that
// entering a server again replaces the cookie.
TEST(DevServerSession, EveryRequestAfterLoginChecksGuidServerAndCookie) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(h.enterAsGuest());
    const int gold = static_cast<int>(h.currency(1));
    struct Case {
        const char* what;
        std::string guid;
        int serverId;
        std::string cookie;
    };
    // The rows copy the harness's guid, server and cookie while these are still valid, so the
    // table has to be built before the loop overwrites them.
    const Case cases[] = {
        {"wrong cookie", h.guid, h.serverId, std::string(32, 'a')},
        {"empty cookie", h.guid, h.serverId, ""},
        {"unknown guid", std::string(32, 'b'), h.serverId, h.cookie},
        {"empty guid", "", h.serverId, h.cookie},
        {"server never entered", h.guid, 2, h.cookie},
    };
    // Kept aside because the loop writes each row's values into the harness, and the balance check
    // after it needs the valid session back.
    const std::string guid = h.guid, cookie = h.cookie;
    const int serverId = h.serverId;
    pb::ReqHeroLevelUpData levelUp;
    levelUp.set_heroid(10001);
    levelUp.set_count(1);
    for (const auto& c : cases) {
        h.guid = c.guid;
        h.serverId = c.serverId;
        h.cookie = c.cookie;
        // One request without a body and one that would change the hero: both must be stopped by
        // the session check before any handler sees them.
        for (int id : {8, 35}) {
            auto reply = h.send(id, id == 35 ? &levelUp : nullptr);
            ASSERT_EQ(reply.list.msgs_size(), 1) << c.what;
            EXPECT_EQ(reply.code(), 3001) << c.what << " on request " << id;
            EXPECT_EQ(reply.own().responseid(), id);
            // A refusal carries no data, so nothing about the player gets out along with the code.
            EXPECT_EQ(reply.own().data().ByteSizeLong(), 0u);
        }
    }
    h.guid = guid;
    h.serverId = serverId;
    h.cookie = cookie;
    EXPECT_EQ(h.currency(1), gold) << "refused requests change nothing";

    // Entering again gives a new cookie; the old one stops working.
    const std::string old = h.cookie;
    // Request 5 is sent with the valid session and hands out a new cookie. From then on the
    // harness has to use the new one, which is why it is put back before the last request.
    const std::string fresh = h.send(5).body<pb::OnReqEnterServerData>(5)->cookie();
    EXPECT_NE(fresh, old);
    h.cookie = old;
    EXPECT_EQ(h.send(8).code(), 3001);
    h.cookie = fresh;
    EXPECT_EQ(h.send(8).code(), 0);
}

// Sends input that fails at different depths: the text encoding, the cipher, the message, the
// request id, and at the end the body inside a good request. The power measured first shows that
// none of it reached a handler.
TEST(DevServerInput, UnreadableRequestsGetAClearCodeAndTouchNothing) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(h.enterAsGuest());
    const int power = h.power(1);

    // Carries a complete, valid session, so the unknown id is the only thing that can be refused.
    pb::RequestMsg unknown;
    unknown.set_requstid(static_cast<pb::RequestId>(99));
    unknown.set_guid(h.guid);
    unknown.set_serverid(h.serverId);
    unknown.set_cookie(h.cookie);

    struct Case {
        const char* what;
        std::string body;
        int responseId;
        int code;
    };
    // The first five never yield a readable request and get 1001; the last is read but has an id
    // the server does not know, hence 1002. All answer with response id 0. "AAAAAAAAAA==" is
    // correct Base64 but decodes to only 7 bytes, too few for a cipher block.
    const Case cases[] = {
        {"not Base64", "@@not base64@@", 0, 1001},
        {"form-encoded plus signs", "a+b+c+d=", 0, 1001},
        {"Base64 of a partial block", "AAAAAAAAAA==", 0, 1001},
        {"empty body", "", 0, 1001},
        {"cipher text of bytes that are no message", h.encipher(std::string("\xff\xff\xff\xff\x0f", 5)), 0, 1001},
        {"unknown request id", h.encipher(unknown.SerializeAsString()), 0, 1002},
    };
    for (const auto& c : cases) {
        auto reply = h.postRaw(devserver::DevServer::kProtocolPath, c.body);
        // The transfer itself counts as successful: the error travels as a code inside a normal
        // message list, where the client looks for it.
        ASSERT_EQ(reply.httpStatus, 200) << c.what;
        ASSERT_TRUE(reply.parsed) << c.what;
        ASSERT_EQ(reply.list.msgs_size(), 1) << c.what;
        EXPECT_EQ(reply.own().responseid(), c.responseId) << c.what;
        EXPECT_EQ(reply.own().rstcode(), c.code) << c.what;
        EXPECT_FALSE(reply.own().rstmessage().empty()) << c.what;
    }

    // A body of the wrong class, or none where one is needed.
    pb::ReqHeroLevelUpData wrong;
    // Request 24 expects a ReqStartStoryData. The session is valid here, so 1003 is about the
    // body, and a missing body gets the same code as one of another class.
    wrong.set_heroid(1);
    EXPECT_EQ(h.send(24, wrong).code(), 1003);
    EXPECT_EQ(h.send(24).code(), 1003);
    EXPECT_EQ(h.power(1), power);
}

// A body beyond the limit is refused with 413 before it is read whole, and
// reaches no handler; the limit itself is still served.
TEST(DevServerInput, BodiesOverTheLimitAreRefusedWith413) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    // Taken before the first post so that the comparison below shows the oversized body was not
    // even recorded as a request.
    const size_t seen = h.server().requestsSeen().size();
    httplib::Client client("127.0.0.1", h.server().port());
    client.set_read_timeout(10, 0);
    const size_t limit = devserver::DevServer::kMaxBodyBytes;
    auto over =
        client.Post(devserver::DevServer::kProtocolPath, std::string(limit + 1, 'A'), "application/octet-stream");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    EXPECT_EQ(h.server().requestsSeen().size(), seen);
    auto atLimit =
        client.Post(devserver::DevServer::kProtocolPath, std::string(limit, 'A'), "application/octet-stream");
    ASSERT_TRUE(atLimit);
    // A body of exactly the limit passes the size check and reaches the protocol code. A long run
    // of 'A' is no readable request, so it ends in 1001 inside a normal reply, which tells it
    // apart from the 413 above.
    EXPECT_EQ(atLimit->status, 200);
    pb::ResponseMsgList list;
    ASSERT_TRUE(list.ParseFromString(atLimit->body));
    ASSERT_EQ(list.msgs_size(), 1);
    EXPECT_EQ(list.msgs(0).rstcode(), 1001);
    EXPECT_TRUE(h.enterAsGuest()) << "the server serves on";
}

TEST(DevServerSecrets, AReleaseBuildRefusesTheDevelopmentKeyAndSecretADevelopmentBuildLogsOnce) {
    const std::string devKey = CipherSettings::developmentKey();
    const std::string ownKey(48, 'a');
    const std::string devSecret = devserver::PublisherService::resolveSecret("");
    // The table needs the development secret as one of its inputs. If the environment supplies
    // another one, the rows built on it would mean something else, so the test stops here and
    // names the variable.
    ASSERT_TRUE(devserver::PublisherService::isDevelopmentSecret(devSecret)) << "QM_DEVSERVER_PUBLISHER_SECRET is set";
    struct Case {
        std::string key;
        std::string secret;
        bool release;
        bool accepted;
    };
    // A release build accepts only the row where both values are its own; one development value is
    // enough to refuse. A development build accepts every combination.
    const Case cases[] = {
        {ownKey, "own secret", true, true},  {devKey, "own secret", true, false}, {ownKey, devSecret, true, false},
        {devKey, devSecret, true, false},    {devKey, devSecret, false, true},    {ownKey, devSecret, false, true},
        {ownKey, "own secret", false, true},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(devserver::DevServer::acceptSecrets(c.key, c.secret, c.release), c.accepted)
            << (c.key == devKey) << " " << c.secret << " " << c.release;
    }
    // Three of the four release rows contain a development value, and each refusal is logged.
    EXPECT_EQ(log.count("a release build does not run with the development"), 3u);
    // Two of the accepted rows use development values, but the warning comes only once. It is
    // counted per process, so the number holds only if nothing run earlier in the same process has
    // caused it already.
    EXPECT_EQ(log.count("using the development"), 1u) << "once per process";
    EXPECT_FALSE(log.contains(devKey)) << "the key itself is never logged";
}

// Orders one kind of fault after another for request 24. Setting a fault replaces the one before
// it for that id, so none needs clearing in between, and a count of -1 keeps each in force until
// then.
TEST(DevServerFaults, EachKindOfFaultReachesTheClientAsOrdered) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(h.enterAsGuest());
    const int power = h.power(1);
    using devserver::Fault;
    using devserver::FaultKind;

    h.server().setFault(24, Fault{FaultKind::ResultCode, 0, 2001, -1});
    auto coded = h.send(24, firstStage());
    EXPECT_EQ(coded.code(), 2001);
    EXPECT_EQ(coded.own().responseid(), 24);
    EXPECT_EQ(h.power(1), power) << "a faulted request runs no handler";

    h.server().setFault(24, Fault{FaultKind::Http500, 0, 0, -1});
    EXPECT_EQ(h.send(24, firstStage()).httpStatus, 500);

    h.server().setFault(24, Fault{FaultKind::Garbage, 0, 0, -1});
    auto garbage = h.send(24, firstStage());
    // The status alone looks like success; only the attempt to parse the body shows the fault.
    EXPECT_EQ(garbage.httpStatus, 200);
    EXPECT_FALSE(garbage.parsed);

    h.server().setFault(24, Fault{FaultKind::Drop, 0, 0, -1});
    // The harness reports status 0 when no HTTP answer arrives, which sets a dropped connection
    // apart from a reply with an error status.
    EXPECT_EQ(h.send(24, firstStage()).httpStatus, 0) << "the transfer fails";

    h.server().setFault(24, Fault{FaultKind::Delay, 50, 0, -1});
    EXPECT_EQ(h.send(24, firstStage()).code(), 0) << "a delayed request is still served";
    h.server().clearFault(24);
    // Request 24 was sent five times but only the delayed one ran its handler, so the cost of 6 is
    // taken once. Had the other four run as well, the loss would be 30.
    EXPECT_EQ(h.power(1), power - 6);

    // A run-wide fault with a count: the next two requests, whatever their id, then it is gone.
    h.server().setFault(devserver::FaultInjector::kAllRequests, Fault{FaultKind::ResultCode, 0, 1500, 2});
    EXPECT_EQ(h.send(8).code(), 1500);
    // A different id uses up the second of the two counts, so the count belongs to the fault and
    // not to each request id.
    EXPECT_EQ(h.send(9).code(), 1500);
    EXPECT_EQ(h.send(8).code(), 0);

    // Every request is recorded as seen, faulted or not, with its envelope.
    EXPECT_EQ(h.server().requestCount(24), 5u);
    const auto seen = h.server().requestsSeen();
    // Finds the oldest record of request 24, the one answered with 2001, to show that the envelope
    // is kept even where no handler ran.
    const auto start = std::find_if(seen.begin(), seen.end(), [](const auto& s) { return s.requestId == 24; });
    ASSERT_NE(start, seen.end());
    EXPECT_EQ(start->bodyType, "VevovOveDede.HttpMessage.ReqStartStoryData");
    EXPECT_EQ(start->cookie, h.cookie);
    pb::ReqStartStoryData sent;
    ASSERT_TRUE(start->envelope.data().UnpackTo(&sent));
    EXPECT_EQ(sent.chapterid(), 110001);
    // With a wait of zero the answer depends only on what is already recorded: at least two
    // requests with id 8, and none with id 70.
    EXPECT_TRUE(h.server().waitForRequest(8, std::chrono::milliseconds(0), 2));
    EXPECT_FALSE(h.server().waitForRequest(70, std::chrono::milliseconds(0)));
}

TEST(DevServerFaults, SideRoadsAreFaultedOnlyByName) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    using devserver::Fault;
    using devserver::FaultKind;
    h.server().setFault(devserver::FaultInjector::kAllRequests, Fault{FaultKind::Http500, 0, 0, -1});
    auto zip = h.get(devserver::DevServer::kArchivePath);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->status, 200);
    // The run-wide fault is still set. The archive fails once because of its own fault with a
    // count of 1, and the next download succeeds, so it does not fall back to the run-wide one.
    h.server().setFault(devserver::FaultInjector::kArchive, Fault{FaultKind::Http500, 0, 0, 1});
    EXPECT_EQ(h.get(devserver::DevServer::kArchivePath)->status, 500);
    EXPECT_EQ(h.get(devserver::DevServer::kArchivePath)->status, 200);
}

// Plays one stage to change currency, stage record and stars, restarts the server on the same file
// and compares what the requests return before and after.
TEST(DevServerStorage, StateSurvivesARestartOnTheSameDatabaseFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm_devserver_restart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto options = DevServerHarness::testOptions();
    options.dbPath = (dir / "players.db").string();
    DevServerHarness h(options);
    ASSERT_TRUE(h.started());
    ASSERT_TRUE(h.enterAsGuest("restart-device"));
    // Request 25 reports the result of a stage that request 24 started, so the two have to come in
    // this order and name the same chapter and stage.
    ASSERT_EQ(h.send(24, firstStage()).code(), 0);
    pb::ReqSubmitStoryResultData result;
    result.set_storytype(1);
    result.set_chapterid(110001);
    result.set_stageid(1);
    result.set_lefthp(100000);
    result.set_iswin(true);
    ASSERT_EQ(h.send(25, result).code(), 0);
    // Read after the result was submitted, so the values to compare include what the stage
    // changed.
    const int64_t gold = h.currency(1);
    const auto stages = h.fetch<pb::OnReqGetUserStageRecordData>(17);
    const std::string guid = h.guid;

    ASSERT_TRUE(h.restart());
    // The stored cookie still names the session.
    EXPECT_EQ(h.currency(1), gold);
    // Comparing the serialized text covers every field of the record without naming each one.
    EXPECT_EQ(h.fetch<pb::OnReqGetUserStageRecordData>(17).SerializeAsString(), stages.SerializeAsString());
    pb::ReqFastRegisterLoginData device;
    device.set_imei("restart-device");
    EXPECT_EQ(h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid(), guid);
    // Comes last because entering again replaces the cookie, and the checks above are meant to run
    // on the one from before the restart.
    auto entered = h.send(5).body<pb::OnReqEnterServerData>(5);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->userinfo().normalstar(), 3);
    std::filesystem::remove_all(dir);
}

// Ends a real process in the middle of a transaction, since closing the store properly would not
// show what a crash leaves behind. Three accounts mark the stages: written earlier, committed, and
// never committed.
TEST(DevServerStorage, WhatWasCommittedSurvivesAProcessThatDiesWithoutClosing) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm_devserver_crash_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "players.db").string();
    {
        // The block closes this store before the fork, so the child does not inherit an open
        // database connection and opens its own.
        devserver::PlayerStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_TRUE(store.createAccount("before", "", "", "", "guest", "dev-0", "dev-0", 1));
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The server's process: one request committed, the next one's transaction still open when it dies.
        devserver::PlayerStore store;
        // The chain stops at the first step that fails, and the child's exit status reports it.
        // The last createAccount has to succeed inside the open transaction; otherwise its absence
        // later would prove nothing.
        bool ok = store.open(path) && store.begin() &&
            store.createAccount("committed", "", "", "", "guest", "dev-1", "dev-1", 2) && store.commit() &&
            store.begin() && store.createAccount("open", "", "", "", "guest", "dev-2", "dev-2", 3);
        ::_exit(ok ? 0 : 1); // no close, no destructors, no checkpoint
    }
    int status = 0;
    // Waits until the child is really gone before the file is opened again; until then it may
    // still hold the open transaction.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    devserver::PlayerStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(store.accountByGuid("before"));
    EXPECT_TRUE(store.accountByGuid("committed"));
    // Its creation had succeeded in the child but was never committed, so opening the file again
    // must drop it. This also frees device "dev-2", which the next account uses.
    EXPECT_FALSE(store.accountByGuid("open"));
    // The store goes on working on the recovered file.
    EXPECT_TRUE(store.createAccount("after", "", "", "", "guest", "dev-2", "dev-2", 4));
    // Closed by hand because the store would otherwise still hold the file when the folder is
    // removed.
    store.close();
    std::filesystem::remove_all(dir);
}

} // namespace
