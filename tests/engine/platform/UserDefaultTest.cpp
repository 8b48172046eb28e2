/*
 * Checks the UserDefault key-value store through its singleton. A parameterised fixture runs the
 * same typed reads, overwrites and deletes once against a file and once in memory, and a second
 * fixture covers what matters on disk: restarts, damaged files and paths that cannot be opened.
 * The store is shared static state behind getInstance(), so a test that picks a mode or a path
 * does so before its first getInstance() call, and resetInstance() plays the part of a restart.
 * One pair of helpers writes and checks a value of each type, so the same comparison holds before
 * and after such a restart.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using engine::UserDefault;
using platform_test::listDirectory;
using platform_test::writeRaw;

class UserDefaultTest : public platform_test::PlatformTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base set-up runs first and the mode is chosen after it, before a test body can call
    // getInstance(). A parameter of true selects the in-memory store.
    void SetUp() override {
        PlatformTest::SetUp();
        UserDefault::setInMemory(GetParam());
    }
    UserDefault& store() { return *UserDefault::getInstance(); }
};

// The values are ones that careless storage would change: the smallest 64-bit integer, a float and
// a double that short decimal text would round, and a string with multi-byte characters, a NUL and
// quotes.
void writeEveryType(UserDefault& s) {
    s.setBoolForKey("autoBattle", true);
    s.setIntegerForKey("DEBUG_ENEMY_AREA_LINE_ONE", -520);
    s.setInt64ForKey("big", std::numeric_limits<std::int64_t>::min());
    s.setFloatForKey("volume", 0.1f);
    s.setDoubleForKey("ratio", 1.0 / 3.0);
    // The length 12 counts six UTF-8 bytes, a space, the NUL, a space and the three characters
    // 'x'. Without it the constructor would stop at the NUL and keep only 7 bytes.
    s.setStringForKey("loginAccount", std::string("\xe7\x8e\xa9\xe5\xae\xb6 \0 'x'", 12));
}

void expectEveryType(UserDefault& s) {
    EXPECT_TRUE(s.getBoolForKey("autoBattle"));
    // The default has the opposite sign of the stored value, so a read that missed the key would
    // give 520 and fail.
    EXPECT_EQ(s.getIntegerForKey("DEBUG_ENEMY_AREA_LINE_ONE", 520), -520);
    EXPECT_EQ(s.getInt64ForKey("big"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(s.getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(s.getStringForKey("loginAccount"), std::string("\xe7\x8e\xa9\xe5\xae\xb6 \0 'x'", 12));
}

TEST_P(UserDefaultTest, EveryTypeRoundTrips) {
    writeEveryType(store());
    expectEveryType(store());
}

TEST_P(UserDefaultTest, AbsentOrUnreadableValuesGiveTheDefault) {
    EXPECT_FALSE(store().getBoolForKey("music"));
    EXPECT_TRUE(store().getBoolForKey("music", true));
    EXPECT_EQ(store().getIntegerForKey("DEBUG_ENEMY_AREA_LINE_TWO", 720), 720);
    EXPECT_EQ(store().getInt64ForKey("x", -7), -7);
    EXPECT_EQ(store().getFloatForKey("x", 2.5f), 2.5f);
    EXPECT_EQ(store().getDoubleForKey("x", 0.25), 0.25);
    EXPECT_EQ(store().getStringForKey("x", "fallback"), "fallback");
    EXPECT_FALSE(store().hasKey("x"));

    store().setStringForKey("word", "abc");
    // The key exists but "abc" has no reading as a number or a bool, so each getter hands back its
    // own default. The defaults are not zero or false, so a failed conversion that gave 0 would be
    // noticed.
    EXPECT_EQ(store().getIntegerForKey("word", 9), 9);
    EXPECT_EQ(store().getDoubleForKey("word", 1.5), 1.5);
    EXPECT_TRUE(store().getBoolForKey("word", true));
    // 2^40 does not fit a 32-bit int. Cutting it to its low 32 bits would give 0, whereas the test
    // wants the default 3.
    store().setInt64ForKey("huge", std::int64_t{1} << 40);
    EXPECT_EQ(store().getIntegerForKey("huge", 3), 3);

    // Numbers written as text by an older build still read as numbers.
    store().setStringForKey("asText", "42");
    EXPECT_EQ(store().getIntegerForKey("asText"), 42);
    store().setStringForKey("flag", "true");
    EXPECT_TRUE(store().getBoolForKey("flag"));
    store().setIntegerForKey("n", 7);
    EXPECT_EQ(store().getStringForKey("n"), "7");
}

TEST_P(UserDefaultTest, OverwriteAndDelete) {
    store().setIntegerForKey("UIDStamp", 2);
    store().setIntegerForKey("UIDStamp", 3);
    EXPECT_EQ(store().getIntegerForKey("UIDStamp", 1), 3);
    // The key changes type here: the string has to replace the integer stored under the same name.
    store().setStringForKey("UIDStamp", "x");
    EXPECT_EQ(store().getStringForKey("UIDStamp"), "x");
    store().deleteValueForKey("UIDStamp");
    EXPECT_EQ(store().getIntegerForKey("UIDStamp", 1), 1);
    // There is nothing to compare; deleting an absent key only has to return normally.
    store().deleteValueForKey("never-there");
}

TEST_P(UserDefaultTest, KeysAndValuesAreDataNeverSql) {
    // Pasted into a statement, this text would end the quoted literal and drop the table. That
    // "music" still reads as "on" afterwards shows that it was handled as plain data.
    const std::string hostile = "a'); DROP TABLE kv; --";
    store().setStringForKey("music", "on");
    store().setStringForKey(hostile, hostile);
    // Four bytes: k, NUL, e, y. The hasKey("k") check below would succeed if the key were cut at
    // its NUL.
    store().setBoolForKey(std::string("k\0ey", 4), true);
    EXPECT_EQ(store().getStringForKey(hostile), hostile);
    EXPECT_EQ(store().getStringForKey("music"), "on");
    EXPECT_TRUE(store().getBoolForKey(std::string("k\0ey", 4)));
    EXPECT_FALSE(store().hasKey("k"));
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, UserDefaultTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InMemory" : "File"; });

class UserDefaultFileTest : public platform_test::PlatformTest {
protected:
    std::string dbPath() const { return writable_ + "UserDefault.sqlite"; }
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> found;
        for (const std::string& name : listDirectory(writable_)) {
            if (name.find(".corrupt-") != std::string::npos) found.push_back(name);
        }
        return found;
    }
};

TEST_F(UserDefaultFileTest, ValuesPersistAcrossRestartsInTheWritableDirectory) {
    writeEveryType(*UserDefault::getInstance());
    UserDefault::getInstance()->flush();
    EXPECT_EQ(UserDefault::getInstance()->databasePath(), dbPath());
    // Drops the live store, so the next getInstance() has to read the values back from the file
    // and cannot answer from memory.
    UserDefault::resetInstance();
    expectEveryType(*UserDefault::getInstance());
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
}

TEST_F(UserDefaultFileTest, TheInMemoryStoreWritesNothingAndForgetsOnReset) {
    UserDefault::setInMemory(true);
    UserDefault::getInstance()->setIntegerForKey("k", 5);
    UserDefault::getInstance()->flush();
    EXPECT_EQ(UserDefault::getInstance()->databasePath(), "");
    // Either outcome will do: the directory was never created, or it exists and is empty.
    EXPECT_TRUE(!std::filesystem::exists(writable_) || listDirectory(writable_).empty());
    UserDefault::resetInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("k", -1), -1);
}

// Overwrites the database's second page (the table's storage) with garbage.
void damageSecondPage(const std::string& path) {
    // Mode "r+b" changes the existing file in place; "wb" would empty it and lose the intact first
    // page.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 4096, SEEK_SET);
    std::string garbage(4096, '\xa5');
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
}

struct CorruptCase {
    const char* name;
    void (*damage)(const std::string& path);
};

TEST_F(UserDefaultFileTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    // The two cases fail at different depths. The first file has no SQLite header at all, while
    // the second keeps a good header and schema and is broken only where the rows are stored.
    const CorruptCase cases[] = {
        {"not a database", [](const std::string& p) { writeRaw(p, std::string(8192, 'z')); }},
        {"damaged page",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // The page size must be set before the first table is created, and it has to match
             // the 4096-byte offset used by damageSecondPage().
             sqlite3_exec(db,
                          "PRAGMA page_size=4096; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value);"
                          "INSERT INTO kv VALUES('music', 1);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             damageSecondPage(p);
         }},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The store left by the previous case is released before its directory is removed, and the
        // emptied directory makes the count of one moved file belong to this case alone.
        UserDefault::resetInstance();
        std::filesystem::remove_all(writable_);
        std::filesystem::create_directories(writable_);
        c.damage(dbPath());

        engine::LogCapture log;
        UserDefault* store = UserDefault::getInstance();
        EXPECT_TRUE(log.contains("corrupt"));
        EXPECT_EQ(store->databasePath(), dbPath());
        ASSERT_EQ(asideFiles().size(), 1u);
        EXPECT_FALSE(store->hasKey("music"));

        store->setStringForKey("loginAccount", "after");
        UserDefault::resetInstance();
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("loginAccount"), "after");
        // Still one: the second start accepted the fresh file and did not move it aside as well.
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

TEST_F(UserDefaultFileTest, AnUnopenableFileFallsBackToMemory) {
    engine::LogCapture log;
    UserDefault::setDatabasePath(writable_ + "missing/dir/store.sqlite");
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->databasePath(), "");
    EXPECT_TRUE(log.contains("in-memory store"));
    store->setIntegerForKey("k", 1);
    EXPECT_EQ(store->getIntegerForKey("k"), 1);
    // The path was set by a static call and not on the store object, so the test clears it again
    // before it ends.
    UserDefault::setDatabasePath("");
}

} // namespace
