// The road from start-up to a game server, as the client walks it: server address, manifest and data
// archive, announcements, the three logins, binding, server lists and entering a server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Foundation/Codec/MD5.h"
#include "DevServerHarness.h"
#include "engine/platform/ZipArchive.h"

namespace {

// Opens in binary mode so the bytes come back unchanged, which the digest and archive comparisons
// depend on. A file that cannot be opened gives an empty string instead of an error, so callers
// notice it only through the comparison or search they make next.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds the body of request 2. The telephone number and channel are fixed, acceptable values, so
// a refusal in the tests comes from the account or password passed in, unless the test overrides a
// field afterwards.
pb::ReqNormalRegisterData registration(const std::string& account, const std::string& password) {
    pb::ReqNormalRegisterData r;
    r.set_telephonenum("13800000000");
    r.set_loginaccount(account);
    r.set_password(password);
    r.set_channel("10000000");
    return r;
}

pb::ReqNormalLoginData login(const std::string& account, const std::string& password) {
    pb::ReqNormalLoginData r;
    r.set_account(account);
    r.set_password(password);
    return r;
}

// The port is compared with the one the running server reports, not with a constant, because the
// client uses this answer to find the server for its later requests. The lower bound on the
// timestamp catches a reply whose clock field was left at zero.
TEST(DevServerLoginRoad, ServerAddressPointsAtTheServerItself) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    pb::ReqGetServerIPData body;
    body.set_version("1.0.0");
    body.set_channel("10000000");
    auto reply = h.send(65, body);
    ASSERT_EQ(reply.httpStatus, 200);
    ASSERT_EQ(reply.code(), 0);
    auto ip = reply.body<pb::OnReqGetServerIPData>(65);
    ASSERT_TRUE(ip);
    EXPECT_EQ(ip->ip(), "127.0.0.1");
    EXPECT_EQ(ip->port(), h.server().port());
    EXPECT_GT(reply.own().timestamp(), 1700000000);
}

// Rebuilds the expected manifest from the asset folder, compares the two as maps, then downloads
// the archive the manifest names and opens one entry with the password from the same manifest.
TEST(DevServerLoginRoad, ManifestListsEveryTableWithTheClientsDigestAndTheArchiveOpensWithItsPassword) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    auto manifest = h.send(55).body<pb::OnReqUserStaticData>(55);
    ASSERT_TRUE(manifest);

    std::map<std::string, std::string> entries;
    // Keyed by table name so that the comparison with the folder does not depend on the order of
    // the list. If a name came twice, emplace would keep the first value.
    for (const auto& e : manifest->list()) entries.emplace(e.filename(), e.fileinfo());
    // Presence is asserted before the map is indexed, because operator[] on a missing key would
    // insert an empty text and hide that the entry was absent.
    ASSERT_TRUE(entries.count("ZipPassword"));
    EXPECT_EQ(entries["ZipPackage"], "sd.zip");
    const std::string password = entries["ZipPassword"];
    EXPECT_FALSE(password.empty());
    // The two archive entries describe the download and not a table. They have to go before the
    // maps are compared, since no file in the data folder matches them.
    entries.erase("ZipPassword");
    entries.erase("ZipPackage");

    std::map<std::string, std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(QM_ASSETS_DIR "/data")) {
        const std::string name = f.path().filename().string();
        if (name.rfind("SD_", 0) == 0 && f.path().extension() == ".json") {
            // Cuts the three characters of "SD_" and the five of ".json", eight in all.
            // "SD_Hero.json" has 12 characters, so substr(3, 4) leaves "Hero", the form in which
            // the manifest names its tables.
            files[name.substr(3, name.size() - 8)] = MD5::Md5Encrypt(readFile(f.path()), 2);
        }
    }
    // Map equality checks names and digests in one step: a table missing on either side fails here
    // just as a changed digest does.
    EXPECT_EQ(entries, files);

    // The address is where the client downloads from; the archive holds exactly one entry per table.
    const std::string prefix = h.server().baseUrl();
    // rfind with position 0 matches only at the very start, so this is a prefix test. It must hold
    // before the next step, which removes the prefix by its length to get the path to request.
    ASSERT_EQ(manifest->downloadurl().rfind(prefix, 0), 0u) << manifest->downloadurl();
    auto res = h.get("/" + manifest->downloadurl().substr(prefix.size()));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto zip = engine::ZipArchive::openMemory(std::vector<std::uint8_t>(res->body.begin(), res->body.end()));
    ASSERT_TRUE(zip);
    // Only the number of entries is compared for the whole archive; the contents are checked on
    // SD_Hero.json below.
    EXPECT_EQ(zip->entryNames().size(), files.size());
    std::vector<std::uint8_t> hero;
    // Reading with a wrong password must fail; otherwise the success that follows would not show
    // that the entry is protected at all.
    EXPECT_FALSE(zip->readEntry("SD_Hero.json", hero, "wrong password"));
    ASSERT_TRUE(zip->readEntry("SD_Hero.json", hero, password));
    // Compares the unpacked bytes with the file on disk, so neither packing nor encryption may
    // alter the table. The manifest's digest was taken from the same file, and so it holds for the
    // unpacked entry too.
    EXPECT_EQ(std::string(hero.begin(), hero.end()), readFile(QM_ASSETS_DIR "/data/SD_Hero.json"));
}

TEST(DevServerLoginRoad, AnnouncementsComeFromTheOptionsInOrder) {
    auto options = DevServerHarness::testOptions();
    // The options must be filled in before the harness is built from them. Each pair is title
    // first, content second.
    options.announcements = {{"公告一", "第一行{hh}第二行"}, {"公告二", "内容"}};
    DevServerHarness h(options);
    ASSERT_TRUE(h.started());
    pb::ReqBillboardData body;
    auto board = h.send(73, body).body<pb::OnReqBillboardData>(73);
    ASSERT_TRUE(board);
    // The count is asserted before the indexed reads, which need both entries to exist. Checking
    // the title of the first and the content of the second is enough to notice a swapped order.
    ASSERT_EQ(board->announcements_size(), 2);
    EXPECT_EQ(board->announcements(0).title(), "公告一");
    EXPECT_EQ(board->announcements(1).content(), "内容");
}

// The imei is the only field set, so it alone decides which account a guest gets. The same message
// object is sent three times and only the imei changes before the last one.
TEST(DevServerLoginRoad, GuestLoginFindsTheSameDeviceAgain) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    pb::ReqFastRegisterLoginData device;
    device.set_imei("device-a");
    const std::string first = h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid();
    const std::string again = h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid();
    device.set_imei("device-b");
    const std::string other = h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid();
    // Without the length check, two empty guids would also count as equal in the next comparison.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST(DevServerLoginRoad, OwnAccountsRegisterLogInAndRefuseWrongOrMalformedInput) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    // This account has to exist before the table of refusals runs: the wrong-password and
    // name-taken cases both rely on "player_one" being registered with exactly this password.
    auto registered = h.send(2, registration("player_one", "secret123"));
    ASSERT_EQ(registered.code(), 0);
    const std::string guid = registered.body<pb::OnReqNormalRegisterData>(2)->guid();

    auto loggedIn = h.send(3, login("player_one", "secret123"));
    ASSERT_EQ(loggedIn.code(), 0);
    EXPECT_EQ(loggedIn.body<pb::OnReqNormalLoginData>(3)->guid(), guid);

    struct Case {
        const char* what;
        int requestId;
        // A factory and not a message, because the rows need two different message classes behind
        // one abstract base. Each call makes a new body, owned by the loop that sends it.
        std::function<std::unique_ptr<google::protobuf::Message>()> body;
        int code;
    };
    // A wrong password and an unknown account share code 1011, so the reply does not tell a caller
    // which names exist. A taken name gives 1010 even with a different password, and each
    // malformed field gives 1012. Every row breaks one thing only: "secret124" differs from the
    // real password in its last character.
    const Case cases[] = {
        {"wrong password", 3, [] { return std::make_unique<pb::ReqNormalLoginData>(login("player_one", "secret124")); },
         1011},
        {"unknown account", 3,
         [] { return std::make_unique<pb::ReqNormalLoginData>(login("nobody_here", "secret123")); }, 1011},
        {"name taken", 2,
         [] { return std::make_unique<pb::ReqNormalRegisterData>(registration("player_one", "another1")); }, 1010},
        {"name too short", 2,
         [] { return std::make_unique<pb::ReqNormalRegisterData>(registration("abc", "secret123")); }, 1012},
        {"password too short", 2,
         [] { return std::make_unique<pb::ReqNormalRegisterData>(registration("player_two", "12345")); }, 1012},
        {"phone not 11 digits", 2,
         [] {
             // Starts from a valid registration and replaces the number with one of seven digits,
             // so the telephone number is the only thing left to refuse. "player_two" is still
             // free here because the row before was refused as well.
             auto r = std::make_unique<pb::ReqNormalRegisterData>(registration("player_two", "secret123"));
             r->set_telephonenum("1380000");
             return r;
         },
         1012},
    };
    for (const auto& c : cases) {
        auto body = c.body();
        EXPECT_EQ(h.send(c.requestId, *body).code(), c.code) << c.what;
    }
}

// Registers two accounts with one password in a database file, then searches the raw bytes of that
// file instead of asking the server, since no reply would show how a password is stored.
TEST(DevServerLoginRoad, PasswordsAreStoredOnlyAsSaltedHashes) {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // a database file.
    const auto dir = std::filesystem::temp_directory_path() / ("qm_devserver_pw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto options = DevServerHarness::testOptions();
    options.dbPath = (dir / "players.db").string();
    {
        // The inner block ends the harness, and with it the server, before the file is read below.
        // Reading it while the server still ran could miss data not yet written to the main file.
        DevServerHarness h(options);
        ASSERT_TRUE(h.started());
        ASSERT_EQ(h.send(2, registration("hash_check_a", "SamePassw0rd")).code(), 0);
        ASSERT_EQ(h.send(2, registration("hash_check_b", "SamePassw0rd")).code(), 0);
    }
    const std::string bytes = readFile(options.dbPath);
    EXPECT_EQ(bytes.find("SamePassw0rd"), std::string::npos);
    // Two equal passwords give two different stored texts (per-account salt).
    size_t first = bytes.find("pbkdf2-sha256$1000$");
    ASSERT_NE(first, std::string::npos);
    // Searching from first + 1 skips the match already found. From first itself the search would
    // return the same position, and the test would compare one hash with itself.
    size_t second = bytes.find("pbkdf2-sha256$1000$", first + 1);
    ASSERT_NE(second, std::string::npos);
    // The 19 characters of "pbkdf2-sha256$1000$" are equal in both texts by construction, so the
    // difference must lie in the characters that follow them.
    EXPECT_NE(bytes.substr(first, 100), bytes.substr(second, 100));
    std::filesystem::remove_all(dir);
}

// Binding turns the current guest into a named account and keeps its guid, so progress made as a
// guest stays with the player. The test follows that guid through the bind reply and the login by
// name, then shows that the device no longer leads to it.
TEST(DevServerLoginRoad, BindingGivesTheGuestAnAccountOnce) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    // Also fills in the guid, server and cookie that the harness sends along with later requests;
    // request 4 acts on that guest.
    ASSERT_TRUE(h.enterAsGuest());
    pb::ReqBindAccountData bind;
    bind.set_telephonenum("13900000000");
    bind.set_loginaccount("bound_guest");
    bind.set_password("bindpass1");
    auto bound = h.send(4, bind);
    ASSERT_EQ(bound.code(), 0);
    EXPECT_EQ(bound.body<pb::OnReqBindAccountData>(4)->guid(), h.guid);
    EXPECT_EQ(h.send(3, login("bound_guest", "bindpass1")).body<pb::OnReqNormalLoginData>(3)->guid(), h.guid);
    // A new, unused name makes sure that 1005 comes from the account being bound already and not
    // from the name being taken.
    bind.set_loginaccount("bound_again");
    EXPECT_EQ(h.send(4, bind).code(), 1005);
    // The device's guest login no longer opens the bound account.
    pb::ReqFastRegisterLoginData device;
    // This has to be the device name enterAsGuest uses when it is given none. With any other name
    // the guid would differ anyway and the check would show nothing.
    device.set_imei("imei-test");
    EXPECT_NE(h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid(), h.guid);
}

// Walks from the lists that need no login to entering a server, and asks for the player's own
// server list before and after, so that the change can be put down to request 5.
TEST(DevServerLoginRoad, ServerListsAndTheLastServerEntered) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    pb::ReqAllServerListData all;
    all.set_channel("10000000");
    auto servers = h.send(57, all).body<pb::OnReqAllServerListData>(57);
    ASSERT_TRUE(servers);
    ASSERT_GE(servers->list_size(), 1);
    pb::ReqBigServerListData zones;
    auto bigs = h.send(58, zones).body<pb::OnReqBigServerListData>(58);
    ASSERT_TRUE(bigs);
    ASSERT_EQ(bigs->list_size(), 1);
    // With exactly one zone in the reply, every server must point at it; a server with another
    // zone id could not be placed under any zone the client knows.
    for (const auto& s : servers->list()) EXPECT_EQ(s.bigserverid(), bigs->list(0).bigserverid());

    pb::ReqFastRegisterLoginData device;
    device.set_imei("lists");
    // The guest logs in by hand because enterAsGuest would also enter a server, and the list asked
    // for next could then not be empty.
    h.guid = h.send(1, device).body<pb::OnReqFastRegisterLoginData>(1)->guid();
    auto before = h.send(56).body<pb::OnReqUserLoginServerData>(56);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->list_size(), 0);
    EXPECT_EQ(before->lastloginserver(), 0);

    // Takes the id from the server's own list, so the test does not depend on which ids are
    // configured.
    h.serverId = servers->list(0).serverid();
    auto entered = h.send(5);
    ASSERT_EQ(entered.code(), 0);
    auto info = entered.body<pb::OnReqEnterServerData>(5);
    ASSERT_TRUE(info);
    // The reply carries the session cookie along with the starting values of a new player: level
    // 1, a pvprank of -1, and a nickname that is already filled in.
    EXPECT_EQ(info->cookie().size(), 32u);
    EXPECT_EQ(info->userinfo().level(), 1);
    EXPECT_EQ(info->userinfo().pvprank(), -1);
    EXPECT_FALSE(info->userinfo().nickname().empty());

    auto after = h.send(56).body<pb::OnReqUserLoginServerData>(56);
    ASSERT_EQ(after->list_size(), 1);
    EXPECT_EQ(after->list(0).serverid(), h.serverId);
    EXPECT_EQ(after->lastloginserver(), h.serverId);

    // Relies on 99 not being in the server list. The guid is still a known one, so the refusal
    // with 1016 is about the server id.
    h.serverId = 99;
    EXPECT_EQ(h.send(5).code(), 1016);
}

// Channel login, request 72, works only after the publisher's sid was verified over the separate
// path, and each verification is used up by one login. The steps therefore have to stay in this
// order: login refused, bad sids, good sid, login, login refused, sid verified again, login.
TEST(DevServerLoginRoad, PublisherLoginNeedsASidTheServerIssuedAndAllowsOneChannelLoginAfterIt) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    // Posts with its own client because the answer on this path is a single message, not the
    // message list that send unpacks. The request is enciphered while the reply is parsed as it
    // comes. EXPECT is needed here: ASSERT returns without a value, which a lambda with a result
    // does not allow.
    auto verify = [&](const std::string& sid) {
        pb::ReqSdkRegistLoginOrvo req;
        req.set_sid(sid);
        httplib::Client client("127.0.0.1", h.server().port());
        auto res = client.Post(devserver::DevServer::kVerifySidPath, h.encipher(req.SerializeAsString()), "text/plain");
        pb::OnReqSdkRegistLoginOrvo reply;
        EXPECT_TRUE(res && reply.ParseFromString(res->body));
        return reply;
    };
    pb::ReqChannelRegistLoginData channel;
    channel.set_accountid("orvo_42");
    channel.set_channel("20000001");
    EXPECT_EQ(h.send(72, channel).code(), 3001) << "no verification yet";

    const std::string sid = h.server().issueSid("orvo_42");
    std::string forged = sid;
    // Swaps the last character for '0' or '1', whichever it is not, so the forged sid always
    // differs from the real one whatever it ends in.
    forged.back() = forged.back() == '0' ? '1' : '0';
    EXPECT_EQ(verify(forged).rstcode(), 2);
    // Has the right account in front but was never issued by the server, so knowing the account
    // name is not enough.
    EXPECT_EQ(verify("orvo_42.99999999999.abc").rstcode(), 2);

    auto ok = verify(sid);
    ASSERT_EQ(ok.rstcode(), 0);
    EXPECT_EQ(ok.channelaccountid(), "orvo_42");
    auto first = h.send(72, channel);
    ASSERT_EQ(first.code(), 0);
    EXPECT_EQ(h.send(72, channel).code(), 3001) << "a verification allows one login";
    // The same sid may be verified again. What is used up is the permission for one login, not the
    // sid itself.
    ASSERT_EQ(verify(sid).rstcode(), 0);
    // Logging in again with the same publisher account must lead to the same player, not to a new
    // one.
    EXPECT_EQ(h.send(72, channel).body<pb::OnReqChannelRegistLoginData>(72)->guid(),
              first.body<pb::OnReqChannelRegistLoginData>(72)->guid());
}

TEST(DevServerLoginRoad, PaySigningCoversOnlyTheOrderOfThatPublisherAccount) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    pb::ReqSdkRegistLoginOrvo verify;
    verify.set_sid(h.server().issueSid("orvo_pay"));
    // Only the HTTP status is checked here. If the verification itself were refused, the channel
    // login below would fail for want of it.
    ASSERT_TRUE(h.postRaw(devserver::DevServer::kVerifySidPath, h.encipher(verify.SerializeAsString())).httpStatus ==
                200);
    pb::ReqChannelRegistLoginData channel;
    channel.set_accountid("orvo_pay");
    // The session is built by hand in the order the server needs: guid from the channel login,
    // then the server id, then the cookie that entering returns. The order request below needs all
    // three.
    h.guid = h.send(72, channel).body<pb::OnReqChannelRegistLoginData>(72)->guid();
    h.serverId = 1;
    h.cookie = h.send(5).body<pb::OnReqEnterServerData>(5)->cookie();

    pb::ReqPayOrderNumData order;
    order.set_id(100001);
    auto placed = h.send(61, order).body<pb::OnReqPayOrderNumData>(61);
    ASSERT_TRUE(placed);
    // The fee is counted in hundredths while the amount to sign is a decimal text: 600 here is
    // "6.00" below.
    EXPECT_EQ(placed->payfee(), 600);

    // The order number stays the same in every call, so a refusal can only come from the changed
    // amount or account.
    auto sign = [&](const std::string& amount, const std::string& account) {
        pb::ReqSdkSignPayParam req;
        req.set_amount(amount);
        req.set_orderid(placed->ordernum());
        req.set_accountid(account);
        req.set_signtype("MD5");
        httplib::Client client("127.0.0.1", h.server().port());
        return client.Post(devserver::DevServer::kSignPayPath, h.encipher(req.SerializeAsString()), "text/plain");
    };
    auto good = sign("6.00", "orvo_pay");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->status, 200);
    pb::OnReqSdkSignPayParam signed_;
    ASSERT_TRUE(signed_.ParseFromString(good->body));
    EXPECT_EQ(signed_.amount(), "6.00");
    // 32 characters is the length of an MD5 digest written in hexadecimal, matching the sign type
    // asked for.
    EXPECT_EQ(signed_.sign().size(), 32u);
    // Each call changes one value of the accepted request: first the amount no longer fits the
    // order's fee, then the account is not the one that placed the order.
    EXPECT_EQ(sign("0.01", "orvo_pay")->status, 400);
    EXPECT_EQ(sign("6.00", "someone_else")->status, 400);
}

} // namespace

namespace {

TEST(DevServerLoginRoad, TheStandInPublisherLoginHandsOutSidsThatVerify) {
    DevServerHarness h;
    ASSERT_TRUE(h.started());
    // Fetches the sid over HTTP, where the tests above call issueSid directly, so this covers the
    // path an outside client would take.
    auto issued = h.get(std::string(devserver::DevServer::kIssueSidPath) + "?account=orvo_7");
    ASSERT_TRUE(issued);
    ASSERT_EQ(issued->status, 200);
    pb::ReqSdkRegistLoginOrvo req;
    // The reply body is the bare sid with nothing around it, so it can be passed on as it is.
    req.set_sid(issued->body);
    httplib::Client client("127.0.0.1", h.server().port());
    auto res = client.Post(devserver::DevServer::kVerifySidPath, h.encipher(req.SerializeAsString()), "text/plain");
    pb::OnReqSdkRegistLoginOrvo reply;
    ASSERT_TRUE(res && reply.ParseFromString(res->body));
    EXPECT_EQ(reply.rstcode(), 0);
    EXPECT_EQ(reply.channelaccountid(), "orvo_7");
    // "%20" is a space once the query is decoded; an account name containing one is refused with
    // 400 instead of getting a sid.
    EXPECT_EQ(h.get(std::string(devserver::DevServer::kIssueSidPath) + "?account=a%20b")->status, 400);
}

} // namespace
