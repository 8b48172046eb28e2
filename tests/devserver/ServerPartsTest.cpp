// The server's parts on their own: command line, fault specs, password hashing, the shop's daily refresh
// points, and a data folder with a broken table.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DevServerHarness.h"
#include "engine/base/Log.h"

#include "devserver/core/DevServerOptions.h"
#include "devserver/core/FaultInjector.h"
#include "devserver/core/PasswordHasher.h"
#include "devserver/core/handlers/FetchHandlers.h"

namespace {

using devserver::DevServerOptions;
using devserver::Fault;
using devserver::FaultInjector;
using devserver::FaultKind;

// Takes the list by value so that the program name can be put in front without changing the
// caller's copy; a command line parser expects it at index 0. The help flag is dropped, as the
// tests look only at the result, the options and the error.
bool parse(std::vector<const char*> args, DevServerOptions& out, std::string& error) {
    args.insert(args.begin(), "qm_devserver");
    bool help = false;
    return DevServerOptions::parse(static_cast<int>(args.size()), args.data(), out, error, help);
}

// Checks the defaults on an untouched object, then one command line with many options, then lines
// that must be refused. "--quiet" takes no value, which shows in "--seed" right behind it still
// being read as an option.
TEST(DevServerOptions, DefaultsAndEveryOption) {
    DevServerOptions defaults;
    EXPECT_EQ(defaults.port, 9118);
    EXPECT_EQ(defaults.dbPath, ":memory:");
    EXPECT_EQ(defaults.dataDir, "assets/data");
    EXPECT_EQ(defaults.host, "127.0.0.1");

    DevServerOptions o;
    std::string error;
    ASSERT_TRUE(
        parse({"--port", "0", "--db", "/tmp/x.db", "--data", "d", "--cipher-key", "0123456789ABCDEF0123456789ABCDEF",
               "--quiet", "--seed", "42", "--fault", "24:code:2001x2", "--announcement", "T|C", "--gift-code", "X=[]"},
              o, error))
        << error;
    // Port 0 is a legal value and is kept as given, not replaced by the default 9118.
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.dbPath, "/tmp/x.db");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.seed, 42u);
    // "24:code:2001x2" splits into request id 24, result code 2001 and a count of 2. The size is
    // asserted first because the lines below index the list.
    ASSERT_EQ(o.faults.size(), 1u);
    EXPECT_EQ(o.faults[0].first, 24);
    EXPECT_EQ(o.faults[0].second.code, 2001);
    EXPECT_EQ(o.faults[0].second.remaining, 2);
    ASSERT_EQ(o.announcements.size(), 1u);
    // The bar separates title from content, so "T|C" stores "T" and "C". In the same way the first
    // part of "X=[]" becomes the key of the gift code map.
    EXPECT_EQ(o.announcements[0].second, "C");
    EXPECT_EQ(o.giftCodes.at("X"), "[]");

    // One reason for refusal per row: a port above 65535, a missing value, letters after the
    // digits, an unknown option, an unknown kind of fault, and a gift code with nothing before the
    // equals sign.
    for (std::vector<const char*> bad : {std::vector<const char*>{"--port", "70000"},
                                         {"--port"},
                                         {"--port", "12a"},
                                         {"--frobnicate"},
                                         {"--fault", "24:explode"},
                                         {"--gift-code", "=[]"}}) {
        DevServerOptions b;
        EXPECT_FALSE(parse(bad, b, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DevServerFaultSpec, ReadsEveryKindAndRefusesTheRest) {
    struct Case {
        const char* spec;
        bool ok;
        int target;
        FaultKind kind;
        int arg;
        int remaining;
    };
    // A spec is target, kind and, where the kind needs one, a number, with an optional "x" and
    // count at the end; without a count, remaining is -1. Code and delay need their number, drop
    // must not have one, and a count of 0 or a negative delay is refused. As a target 0 is
    // accepted while 74 and -1 are not. Refused rows leave their other fields out, since nothing
    // reads them.
    const Case cases[] = {
        {"24:code:2001", true, 24, FaultKind::ResultCode, 2001, -1},
        {"all:delay:300", true, FaultInjector::kAllRequests, FaultKind::Delay, 300, -1},
        {"archive:drop", true, FaultInjector::kArchive, FaultKind::Drop, 0, -1},
        {"verify:http500x3", true, FaultInjector::kVerifySid, FaultKind::Http500, 0, 3},
        {"sign:garbage", true, FaultInjector::kSignPay, FaultKind::Garbage, 0, -1},
        {"0:drop", true, 0, FaultKind::Drop, 0, -1},
        {"74:drop", false},
        {"-1:drop", false},
        {"24:code", false},
        {"24:drop:5", false},
        {"24:delay:-5", false},
        {"24:code:1x0", false},
        {"everything", false},
    };
    for (const auto& c : cases) {
        int target = 0;
        Fault f;
        ASSERT_EQ(FaultInjector::parse(c.spec, target, f), c.ok) << c.spec;
        if (!c.ok) continue;
        EXPECT_EQ(target, c.target) << c.spec;
        EXPECT_EQ(f.kind, c.kind) << c.spec;
        // The number of a spec goes into delayMs for a delay and into code for a result code.
        // Kinds without a number must leave code at 0.
        EXPECT_EQ(c.kind == FaultKind::Delay ? f.delayMs : f.code, c.arg) << c.spec;
        EXPECT_EQ(f.remaining, c.remaining) << c.spec;
    }
}

// take both looks up a fault and uses it up, so the order of the calls is part of the test. The
// fault for 24 has a count of 1: the first call gets it, the second falls through to the run-wide
// one, which has -1 and does not run out.
TEST(DevServerFaultSpec, AFaultForTheIdWinsOverTheRunWideOneAndCountsDown) {
    FaultInjector faults;
    faults.set(FaultInjector::kAllRequests, Fault{FaultKind::Http500, 0, 0, -1});
    faults.set(24, Fault{FaultKind::ResultCode, 0, 7, 1});
    EXPECT_EQ(faults.take(24).kind, FaultKind::ResultCode);
    EXPECT_EQ(faults.take(24).kind, FaultKind::Http500) << "the id's fault was used up";
    EXPECT_EQ(faults.take(FaultInjector::kArchive).kind, FaultKind::None) << "side roads only by name";
    // Request 8 would still have met the run-wide fault before this call, so getting None shows
    // that faults without a count are removed too.
    faults.clearAll();
    EXPECT_EQ(faults.take(8).kind, FaultKind::None);
}

TEST(DevServerPasswordHasher, VerifiesOnlyTheRightPasswordAgainstAWellFormedHash) {
    using devserver::PasswordHasher;
    // The second argument is the number of rounds, and it is written into the stored text. This
    // lets verify work from the text alone.
    const std::string stored = PasswordHasher::hash("correct horse", 1000);
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_NE(stored, PasswordHasher::hash("correct horse", 1000)) << "a fresh salt each time";
    EXPECT_TRUE(PasswordHasher::verify("correct horse", stored));
    EXPECT_FALSE(PasswordHasher::verify("correct horsf", stored));
    EXPECT_FALSE(PasswordHasher::verify("", stored));
    std::string tampered = stored;
    // Changes one character at the end of the stored text while keeping it well formed, so the
    // refusal comes from the comparison and not from the parsing.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_FALSE(PasswordHasher::verify("correct horse", tampered));
    // Stored texts that do not have the expected form must give false, not an exception or a
    // match: plain text, zero rounds, another algorithm, a salt that is not hexadecimal, a missing
    // last field.
    for (const char* bad : {"", "correct horse", "pbkdf2-sha256$0$00$00", "md5$1000$00$00", "pbkdf2-sha256$1000$zz$00",
                            "pbkdf2-sha256$1000$00"}) {
        EXPECT_FALSE(PasswordHasher::verify("correct horse", bad)) << bad;
    }
}

TEST(DevServerShopRefresh, ADailyPointBetweenTheLastRefreshAndNowIsDue) {
    const std::vector<int> points = {32400, 43200}; // 09:00 and 12:00 of the server clock
    // A whole multiple of 86400, so the offsets in the table count from midnight and can be
    // compared directly with the refresh points.
    const int64_t day = 20000 * int64_t(86400);
    struct Case {
        int64_t last;
        int64_t now;
        bool due;
    };
    // A point counts when it lies after the last refresh and no later than now. At 32399 the 32400
    // point has not come; at 32400 it is due; a refresh made exactly at 32400 has used it up, so
    // nothing is due until 43200. After the last point of a day the next one is 32400 of the
    // following day. A clock that went backwards is never due.
    const Case cases[] = {
        {day + 3600, day + 32399, false},
        {day + 3600, day + 32400, true},
        {day + 32400, day + 43199, false},
        {day + 43200, day + 86400 + 32399, false},
        {day + 43200, day + 86400 + 32400, true},
        {day, day + 3 * 86400, true},
        {day + 100, day + 50, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devserver::FetchHandlers::refreshPointPassed(c.last, c.now, points), c.due)
            << c.last - day << " -> " << c.now - day;
    }
    // Without any points nothing is ever due, even after three days.
    EXPECT_FALSE(devserver::FetchHandlers::refreshPointPassed(day, day + 3 * 86400, {}));
}

} // namespace

namespace {

// Starts the server on a folder holding one cut-off table, one good table and one file that is no
// table. The broken one must cost only the rules that depend on it, not the start or the rest of
// the data.
TEST(DevServerData, ACorruptTableIsLoggedAndServedWhileItsRulesFallBackToDefaults) {
    const auto dir = std::filesystem::temp_directory_path() / ("qm_devserver_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "SD_Hero.json") << "[{\"id\": 10001,";
    // Sets the price of a single summon to 7, a value the last balance check can recognise.
    std::ofstream(dir / "SD_GameConfig.json") << R"([{"key":"Gashpon_Gem_X1","value":"7"}])";
    std::ofstream(dir / "Tips.txt") << "not a table\n";

    // Must exist before the server starts, because the tables are read during start-up and the
    // message would be missed otherwise.
    engine::LogCapture log;
    auto options = DevServerHarness::testOptions();
    options.dataDir = dir.string();
    DevServerHarness h(options);
    ASSERT_TRUE(h.started());
    EXPECT_TRUE(log.contains("SD_Hero.json does not parse"));

    auto manifest = h.send(55).body<pb::OnReqUserStaticData>(55);
    ASSERT_TRUE(manifest);
    std::vector<std::string> names;
    for (const auto& e : manifest->list()) names.push_back(e.filename());
    // Vectors compare in order, so this also fixes the sequence of the list. Hero is still offered
    // although it does not parse, and Tips.txt is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"GameConfig", "Hero", "ZipPackage", "ZipPassword"}));

    ASSERT_TRUE(h.enterAsGuest());
    // With no readable hero table a new player starts without heroes, yet entering the server
    // succeeds.
    EXPECT_EQ(h.fetch<pb::OnReqGetUserHeroData>(11).heroes_size(), 0);
    ASSERT_EQ(h.send(44).code(), 0); // the free summon, from the default group
    ASSERT_EQ(h.send(44).code(), 0);
    // The first summon is free and the second costs 7, so 493 is what remains of 500. Charging
    // both would leave 486.
    EXPECT_EQ(h.currency(2), 493) << "the table's price where it parsed";
    std::filesystem::remove_all(dir);
}

} // namespace
