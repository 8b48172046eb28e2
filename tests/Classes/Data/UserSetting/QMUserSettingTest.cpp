/*
 * Checks how QMUserSetting keeps the login and the four toggles across account switches and
 * restarts. The toggles are stored in UserDefault under keys made of a name and the account, and
 * the password passes through ProtectedStore. Changing the account and taking over its keys are
 * separate steps: load or save must follow before a toggle is written for the new account. The
 * fixture replaces the shared instances around each test, so the tests can run in any order.
 */
#include "Classes/Data/QMUserSetting.h"

#include "engine/base/Log.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using engine::ProtectedStore;
using engine::UserDefault;

// An empty in-memory store and a key file of this test's own, so every case
// starts as a fresh install.
class UserSettingTest : public ::testing::Test {
protected:
    // The store is switched to memory and the key path is set before the instances are dropped, so
    // the new ones start with both in place. The process id and test name keep parallel runs from
    // sharing a key file.
    void SetUp() override {
        keyFile = std::filesystem::temp_directory_path() /
            ("qm_usersetting_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".key");
        std::filesystem::remove(keyFile);
        UserDefault::setInMemory(true);
        UserDefault::resetInstance();
        ProtectedStore::setKeyFilePath(keyFile.string());
        ProtectedStore::resetInstance();
        QMUserSetting::resetInstance();
    }
    void TearDown() override {
        // The settings go before the two stores they are built on, and the key file goes once
        // ProtectedStore has been reset.
        QMUserSetting::resetInstance();
        ProtectedStore::resetInstance();
        UserDefault::resetInstance();
        std::filesystem::remove(keyFile);
    }

    // What a new process would see after a restart with the same store.
    QMUserSetting* reloaded() {
        // Only the settings object is dropped; the store and the key file stay, so the result can
        // come from nothing but stored values. Tests go on with the returned pointer, not with one
        // taken earlier.
        QMUserSetting::resetInstance();
        QMUserSetting* setting = QMUserSetting::getInstance();
        setting->load();
        return setting;
    }

    // Reads the stored text directly, past QMUserSetting, which would hand back the opened
    // password.
    static std::string rawPassword() { return UserDefault::getInstance()->getStringForKey("loginPassword"); }

    std::filesystem::path keyFile;
};

TEST_F(UserSettingTest, FreshInstallLoadsTheDefaults) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->load();
    EXPECT_EQ(setting->account, "");
    EXPECT_EQ(setting->password, "");
    EXPECT_FALSE(setting->autoBattle);
    EXPECT_FALSE(setting->pvpAutoBattle);
    EXPECT_TRUE(setting->musicOn);
    EXPECT_TRUE(setting->soundOn);
    // Without an account nothing is added to the name, so the guest's toggles lie under the bare
    // keys.
    EXPECT_EQ(setting->autoBattleKey, "autoBattle");
    EXPECT_EQ(setting->soundKey, "sound");
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("loginAccount")) << "load alone writes nothing";
}

TEST_F(UserSettingTest, EachAccountGetsItsOwnTogglesBackAfterASwitch) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    // setAccount comes first because load builds the toggle keys from the stored account. From
    // then on setAutoBattle writes to autoBattlealice.
    setting->setAccount("alice");
    setting->load();
    setting->setAutoBattle(true);
    setting->setMusicOn(false);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("autoBattlealice"));

    // A guest login clears the account and takes over the guest's toggles.
    setting->setAccount("");
    setting->setPassword("");
    setting->load();
    // The guest reads the bare keys, which Alice's changes did not touch, and so sees the
    // defaults.
    EXPECT_FALSE(setting->autoBattle);
    EXPECT_TRUE(setting->musicOn);
    setting->setPvpAutoBattle(true);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("pvpAutoBattle"));

    setting->setAccount("alice");
    setting->load();
    EXPECT_TRUE(setting->autoBattle);
    // The guest's pvpAutoBattle was written to the bare key, so it must not show up for Alice.
    EXPECT_FALSE(setting->pvpAutoBattle);
    EXPECT_FALSE(setting->musicOn);

    // setAccount has stored the name too, so a restart finds Alice and then her keys without a new
    // login.
    QMUserSetting* restarted = reloaded();
    EXPECT_EQ(restarted->account, "alice");
    EXPECT_TRUE(restarted->autoBattle);
    EXPECT_FALSE(restarted->musicOn);
}

// setAccount leaves the toggle keys as they are, so a toggle changed before the next load still
// goes to the previous owner, here the guest's sound key instead of soundbob.
TEST_F(UserSettingTest, SetAccountKeepsTheOldKeysUntilLoadOrSave) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->load();
    setting->setAccount("bob");
    setting->setSoundOn(false);
    // The fallback is true, so a false result proves that a value was written.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("sound", true));
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("soundbob"));
}

TEST_F(UserSettingTest, SaveCarriesTheGuestTogglesOverToTheBoundAccount) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->load();
    setting->setAutoBattle(true);
    setting->setSoundOn(false);

    // The fields are set directly, past the setters, so nothing reaches the store until save
    // builds the new keys and writes the account, the password and all four toggles together.
    setting->account = "carol";
    setting->password = "pw-carol";
    setting->save();

    UserDefault* store = UserDefault::getInstance();
    EXPECT_TRUE(store->getBoolForKey("autoBattlecarol"));
    EXPECT_FALSE(store->getBoolForKey("pvpAutoBattlecarol", true));
    EXPECT_TRUE(store->getBoolForKey("musiccarol"));
    EXPECT_FALSE(store->getBoolForKey("soundcarol", true));
    EXPECT_EQ(store->getStringForKey("loginAccount"), "carol");

    QMUserSetting* restarted = reloaded();
    EXPECT_EQ(restarted->password, "pw-carol");
    EXPECT_TRUE(restarted->autoBattle);
    EXPECT_FALSE(restarted->soundOn);
}

TEST_F(UserSettingTest, ThePasswordIsStoredSealedAndNeverLogged) {
    const std::string secret = "hunter2-secret";
    engine::LogCapture capture;
    // Both ways of storing the password are tried, since sealing in only one of them would leave
    // plain text behind through the other.
    for (bool viaSave : {false, true}) {
        QMUserSetting* setting = QMUserSetting::getInstance();
        setting->account = "dave";
        if (viaSave) {
            setting->password = secret;
            setting->save();
        } else {
            setting->setPassword(secret);
        }
        const std::string raw = rawPassword();
        EXPECT_TRUE(ProtectedStore::isProtectedForm(raw)) << (viaSave ? "save" : "setPassword");
        EXPECT_EQ(raw.find(secret), std::string::npos);
        EXPECT_EQ(reloaded()->password, secret);
        // Removes the first pass's value, so the second pass cannot succeed on what setPassword
        // left.
        UserDefault::getInstance()->deleteValueForKey("loginPassword");
    }
    // The capture spans both passes and the reloads, so log lines from sealing and from opening
    // are searched.
    for (const std::string& line : capture.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(UserSettingTest, ALegacyPlainPasswordIsUsedAndSealedAtOnce) {
    const std::string legacy = "old-plain-pw";
    // Writes straight to the store to leave a password in the plain form that load has to
    // recognise.
    UserDefault::getInstance()->setStringForKey("loginAccount", "erin");
    UserDefault::getInstance()->setStringForKey("loginPassword", legacy);
    engine::LogCapture capture;

    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->load();
    EXPECT_EQ(setting->account, "erin");
    EXPECT_EQ(setting->password, legacy);
    EXPECT_TRUE(ProtectedStore::isProtectedForm(rawPassword())) << "rewritten before any save";
    // The second load starts from the sealed value, which shows that the rewritten form opens to
    // the same password.
    EXPECT_EQ(reloaded()->password, legacy);
    for (const std::string& line : capture.lines()) EXPECT_EQ(line.find(legacy), std::string::npos) << line;
}

TEST_F(UserSettingTest, ASealedPasswordThatNoLongerOpensGivesAnEmptyOne) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->setAccount("frank");
    setting->setPassword("pw-frank");

    // The key file is gone (a restored backup of the settings alone).
    ProtectedStore::resetInstance();
    // With the instance reset as well, the next one has to look for the key file and cannot go on
    // with the key that sealed the password.
    std::filesystem::remove(keyFile);
    QMUserSetting* restarted = reloaded();
    EXPECT_EQ(restarted->account, "frank");
    // A value that cannot be opened must not be passed on as if it were the password; the account
    // still loads, so only the password has to be typed again.
    EXPECT_EQ(restarted->password, "");
}

TEST_F(UserSettingTest, ClearingThePasswordRemovesTheStoredValue) {
    QMUserSetting* setting = QMUserSetting::getInstance();
    setting->setPassword("pw");
    // An empty password removes the key instead of sealing an empty text, so hasKey tells whether
    // a password is stored.
    setting->setPassword("");
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("loginPassword"));
    EXPECT_EQ(reloaded()->password, "");
}

} // namespace
