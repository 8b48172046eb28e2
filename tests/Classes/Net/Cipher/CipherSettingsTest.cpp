// Where the cipher key comes from, and that a refused value is never logged.

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Both accepted lengths are covered, 32 and 48 hex digits, and the longer key mixes upper and
// lower case letters.
const std::string kKey32 = "00112233445566778899AABBCCDDEEFF";
const std::string kKey48 = "0123456789abcdef0123456789ABCDEFfedcba9876543210";

class CipherSettingsTest : public testing::Test {
protected:
    // The environment variable and the settings singleton both outlive a test, so each is cleared
    // before and after it. A key left behind would hide the fallback to the development key.
    void SetUp() override {
        unsetenv(CipherSettings::ENVIRONMENT_VARIABLE);
        CipherSettings::resetInstance();
    }
    void TearDown() override {
        unsetenv(CipherSettings::ENVIRONMENT_VARIABLE);
        CipherSettings::resetInstance();
        std::filesystem::remove(file);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned.
    std::string writeSettings(const std::string& text) {
        std::ofstream(file) << text;
        return file.string();
    }

    // The process id keeps test processes that run side by side from overwriting each other's
    // file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qm_cipher_settings_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(CipherSettingsTest, DevelopmentKeyUnlessSomethingElseIsSet) {
    EXPECT_EQ(CipherSettings::serverKey(), CipherSettings::developmentKey());
    EXPECT_EQ(Des::checkKey(CipherSettings::developmentKey()), 2);
    EXPECT_EQ(Constant::SERVER_KEY(), CipherSettings::serverKey());
}

TEST_F(CipherSettingsTest, EnvironmentThenExplicitSetting) {
    setenv(CipherSettings::ENVIRONMENT_VARIABLE, kKey32.c_str(), 1);
    EXPECT_EQ(CipherSettings::serverKey(), kKey32);
    // An explicit key outranks the variable that is still set. The reset below drops it, and the
    // next read goes back to the environment and yields the 32-digit key.
    ASSERT_TRUE(CipherSettings::setServerKey(kKey48));
    EXPECT_EQ(Constant::SERVER_KEY(), kKey48);
    CipherSettings::resetInstance();
    EXPECT_EQ(CipherSettings::serverKey(), kKey32);
}

TEST_F(CipherSettingsTest, RefusedValuesAreLoggedWithoutTheValue) {
    // The length of 32 is right and just the final X is no hex digit, so the refusal must come
    // from checking the digits.
    const std::string wrong = "0123456789abcdef0123456789abcdeX";
    engine::LogCapture log;
    setenv(CipherSettings::ENVIRONMENT_VARIABLE, wrong.c_str(), 1);
    EXPECT_EQ(CipherSettings::serverKey(), CipherSettings::developmentKey());
    EXPECT_TRUE(log.contains("QM_SERVER_KEY"));

    ASSERT_TRUE(CipherSettings::setServerKey(kKey32));
    EXPECT_FALSE(CipherSettings::setServerKey(wrong));
    // Fifty digits fit neither accepted length. After both refusals the key set before them still
    // has to be in force.
    EXPECT_FALSE(CipherSettings::setServerKey(kKey48 + "00"));
    EXPECT_EQ(CipherSettings::serverKey(), kKey32);
    // The 16 characters searched for begin both refused values, so a log line quoting just the
    // front part of either one is caught too.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    }
}

TEST_F(CipherSettingsTest, SettingsFile) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    } const cases[] = {
        {"key line among others", "# client settings\n_SERVER=3\n  SERVER_KEY =  " + kKey48 + "  \r\n", true},
        {"no key line", "_SERVER=1\n# SERVER_KEY=" + kKey48 + "\n", false},
        {"a value that is no key", "SERVER_KEY=" + kKey48.substr(1) + "\n", false},
    };
    // Without the reset, the key loaded by the first case would still be there when the two
    // refused files expect the development key. The last text drops one digit of the key and
    // leaves 47.
    for (const Case& c : cases) {
        CipherSettings::resetInstance();
        EXPECT_EQ(CipherSettings::loadFromFile(writeSettings(c.text)), c.loads) << c.what;
        EXPECT_EQ(CipherSettings::serverKey(), c.loads ? kKey48 : CipherSettings::developmentKey()) << c.what;
    }
    engine::LogCapture log;
    EXPECT_FALSE(CipherSettings::loadFromFile("/nonexistent/quillmere/settings.txt"));
    EXPECT_TRUE(log.contains("can not read settings file"));
}

} // namespace
