/*
 * Checks that secrets are sealed with a key kept in its own file and open again only with the same
 * key and context. The store is a singleton that holds on to its key, so tests call
 * resetInstance() to act out a restart and make it read the key file again. Damaged, moved or
 * foreign values must give no result, and neither the secret nor the sealed text may show up in
 * the log.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/ProtectedStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

using engine::ProtectedStore;

// Non-ASCII bytes follow the ASCII part; the ASCII part is what later tests search for in logs and
// settings.
const std::string kPassword = "hunter2-\xe5\xaf\x86\xe7\xa0\x81";

class ProtectedStoreTest : public platform_test::PlatformTest {
protected:
    ProtectedStore& store() { return *ProtectedStore::getInstance(); }
    std::string keyPath() const { return writable_ + "protected.key"; }
    // A failed sealing is recorded as a test failure and gives an empty string, so the caller can
    // go on without reading an empty optional.
    std::string seal(const std::string& plain, const std::string& context = {}) {
        std::optional<std::string> sealed = store().protect(plain, context);
        EXPECT_TRUE(sealed.has_value());
        return sealed.value_or("");
    }
};

TEST_F(ProtectedStoreTest, ValuesRoundTripAndEachSealingDiffers) {
    // The values cover an empty text, non-ASCII bytes, an embedded NUL and a long text.
    for (const std::string& plain : {std::string(), kPassword, std::string("a\0b", 3), std::string(10000, 'p')}) {
        const std::string sealed = seal(plain, "loginPassword");
        EXPECT_TRUE(ProtectedStore::isProtectedForm(sealed));
        // An empty string would be found at position 0 of any text, so for that case a byte that
        // base64 never contains is searched for instead.
        EXPECT_EQ(sealed.find(plain.empty() ? "\x01" : plain), std::string::npos);
        EXPECT_EQ(store().unprotect(sealed, "loginPassword"), plain);
    }
    // Sealing the same text twice must differ, so equal secrets cannot be recognised by comparing
    // stored values.
    EXPECT_NE(seal(kPassword), seal(kPassword));
    EXPECT_FALSE(ProtectedStore::isProtectedForm(kPassword));
}

TEST_F(ProtectedStoreTest, TheKeyIsAPrivateFileApartFromTheSettingsAndSurvivesRestarts) {
    const std::string sealed = seal(kPassword);
    struct stat st {};
    ASSERT_EQ(::stat(keyPath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves only the permissions: the owner may read and
    // write, others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(store().keyFilePath(), keyPath());

    // Without the reset the key would come from memory, and the test would not show that the file
    // can restore it.
    ProtectedStore::resetInstance();
    EXPECT_EQ(store().unprotect(sealed), kPassword);

    // A key file loosened by hand is tightened again when it is read.
    ::chmod(keyPath().c_str(), 0644);
    ProtectedStore::resetInstance();
    EXPECT_EQ(store().unprotect(sealed), kPassword);
    ASSERT_EQ(::stat(keyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Both letters are valid base64, so the value still decodes and only its bytes are wrong. The swap
// between A and B makes sure that the character really changes.
std::string flipAt(std::string s, std::size_t index) {
    s[index] = s[index] == 'A' ? 'B' : 'A';
    return s;
}

TEST_F(ProtectedStoreTest, TamperedTruncatedOrForeignValuesNeverOpen) {
    engine::LogCapture log;
    const std::string sealed = seal(kPassword, "loginPassword");
    // The positions below are counted from behind the prefix. The change near the end stays clear
    // of the last two characters, the only places where base64 padding can stand.
    const std::size_t body = ProtectedStore::kPrefix.size();
    struct Case {
        const char* name;
        std::string value;
        std::string context;
    };
    const Case cases[] = {
        {"nonce changed", flipAt(sealed, body + 2), "loginPassword"},
        {"ciphertext changed", flipAt(sealed, body + 20), "loginPassword"},
        {"tag changed", flipAt(sealed, sealed.size() - 3), "loginPassword"},
        {"last quad dropped", sealed.substr(0, sealed.size() - 4), "loginPassword"},
        {"cut mid-quad", sealed.substr(0, sealed.size() - 1), "loginPassword"},
        {"only the prefix", std::string(ProtectedStore::kPrefix), "loginPassword"},
        {"too short to hold a tag", std::string(ProtectedStore::kPrefix) + "AAAAAAAA", "loginPassword"},
        {"not base64", std::string(ProtectedStore::kPrefix) + "@@@@", "loginPassword"},
        {"spaces inside", sealed.substr(0, body + 4) + "    " + sealed.substr(body + 8), "loginPassword"},
        {"plain text", kPassword, "loginPassword"},
        {"moved to another key", sealed, "loginAccount"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store().unprotect(c.value, c.context), std::nullopt) << c.name;
    }
    // Each refused value logs exactly one line. The count is taken here because the next refusal
    // would add another.
    EXPECT_EQ(log.count("does not open"), std::size(cases));

    // Another install's key (the key file lost) opens nothing sealed before.
    std::filesystem::remove(keyPath());
    // Deleting the file is not enough, as the running instance still holds the old key; after the
    // reset a new one has to be made.
    ProtectedStore::resetInstance();
    EXPECT_EQ(store().unprotect(sealed, "loginPassword"), std::nullopt);

    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find(sealed.substr(body, 16)), std::string::npos) << line;
    }
}

TEST_F(ProtectedStoreTest, ADamagedKeyFileIsReplacedAndLogged) {
    std::filesystem::create_directories(writable_);
    // Five bytes cannot be a key, as a valid key file holds exactly 32. The replacement must be
    // saved too, which the size check below shows.
    platform_test::writeRaw(keyPath(), "short");
    engine::LogCapture log;
    const std::string sealed = seal(kPassword);
    EXPECT_TRUE(log.contains("key file"));
    EXPECT_EQ(std::filesystem::file_size(keyPath()), 32u);
    EXPECT_EQ(store().unprotect(sealed), kPassword);
}

TEST_F(ProtectedStoreTest, NothingIsSealedWhenTheKeyCannotBeKept) {
    ProtectedStore::resetInstance();
    // The parent folders do not exist, so a new key could not be stored. Sealing with it anyway
    // would give values that no later run could open, hence the refusal.
    ProtectedStore::setKeyFilePath(root_ / "no/such/dir/protected.key");
    engine::LogCapture log;
    EXPECT_EQ(store().protect(kPassword), std::nullopt);
    EXPECT_TRUE(log.contains("nothing can be protected"));
    ProtectedStore::setKeyFilePath("");
}

TEST_F(ProtectedStoreTest, SettingsHoldOnlyTheSealedForm) {
    engine::UserDefault::setInMemory(true);
    ASSERT_TRUE(store().setProtectedString("loginPassword", kPassword));
    const std::string stored = engine::UserDefault::getInstance()->getStringForKey("loginPassword");
    EXPECT_TRUE(ProtectedStore::isProtectedForm(stored));
    EXPECT_EQ(stored.find("hunter2"), std::string::npos);
    EXPECT_EQ(store().getProtectedString("loginPassword"), kPassword);
    EXPECT_EQ(store().getProtectedString("absent"), std::nullopt);

    // The settings key serves as the sealing context, so a sealed value copied under another key
    // does not open there.
    engine::UserDefault::getInstance()->setStringForKey("loginAccount", stored);
    EXPECT_EQ(store().getProtectedString("loginAccount"), std::nullopt);
}

} // namespace
