/*
 * Checks the device settings: their defaults, loading them from key=value or JSON text, and the
 * refusal of bad input. Values live in a singleton, so tests reset it to get back to the defaults,
 * and loads are all or nothing.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

using engine::DeviceInfo;

class DeviceInfoTest : public platform_test::PlatformTest {
protected:
    // Fetched anew on each call, because resetInstance() may replace the object and leave a kept
    // reference dangling.
    DeviceInfo& info() { return *DeviceInfo::getInstance(); }
    // The order is fixed as device id, subscriber id, SIM id, version, channel; the expected lists
    // below rely on it.
    std::vector<std::string> all() {
        return {info().getDeviceId(), info().getSubscriberId(), info().getSimId(), info().getVersion(),
                info().getChannel()};
    }
};

TEST_F(DeviceInfoTest, DefaultsUseTheGamesOwnChannel) {
    EXPECT_EQ(all(), (std::vector<std::string>{"000000000000000", "", "", "1.0.0", "10000000"}));
    info().setChannel("20000001");
    info().setDeviceId("860000000000001");
    EXPECT_EQ(info().getChannel(), "20000001");
    DeviceInfo::resetInstance();
    EXPECT_EQ(info().getChannel(), "10000000");
}

TEST_F(DeviceInfoTest, ReadsKeyValueAndJsonSettings) {
    // The text mixes a comment, a CRLF ending, a blank line and spaces around keys and values,
    // none of which may end up in a value. The unknown key is logged and skipped without failing
    // the load.
    const std::string lines = "# desktop device\n"
                              "deviceId = 860000000000001\r\n"
                              "\n"
                              "subscriberId=460001234567890\n"
                              "simId=89860000000000000001\n"
                              "version= 2.3.1 \n"
                              "channel=41040663\n"
                              "screen=1280x720\n";
    engine::LogCapture log;
    ASSERT_TRUE(info().loadSettingsText(lines));
    EXPECT_EQ(
        all(),
        (std::vector<std::string>{"860000000000001", "460001234567890", "89860000000000000001", "2.3.1", "41040663"}));
    EXPECT_TRUE(log.contains("unknown key \"screen\" ignored"));

    // Starting from defaults again shows that keys absent from the JSON keep their default values.
    DeviceInfo::resetInstance();
    platform_test::writeRaw(writable_ + "device.json", R"({"channel": "20000001", "version": "3.0"})");
    ASSERT_TRUE(info().loadSettingsFile("device.json"));
    EXPECT_EQ(all(), (std::vector<std::string>{"000000000000000", "", "", "3.0", "20000001"}));
}

TEST_F(DeviceInfoTest, BadSettingsChangeNothing) {
    // Several cases put a valid channel before the bad part. That channel must not be applied, so
    // a whole text has to be checked before any value is stored.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"line without '='", "channel=1\njust words\n", "expected key=value"},
        {"empty key", "=1\n", "expected key=value"},
        {"JSON number", R"({"channel": "1", "version": 3})", "not a string"},
        {"JSON array", R"(["channel"])", "not a JSON object"},
        {"broken JSON", R"({"channel": )", "not a JSON object"},
        {"too long", "channel=1\nversion=" + std::string(300, '9') + "\n", "too long"},
        {"control character", std::string(R"({"channel": "1\u0007"})"), "control character"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(info().loadSettingsText(c.text)) << c.name;
        EXPECT_TRUE(log.contains(c.reason)) << c.name;
        EXPECT_EQ(info().getChannel(), "10000000") << c.name;
        EXPECT_EQ(info().getVersion(), "1.0.0") << c.name;
    }
    engine::LogCapture log;
    EXPECT_FALSE(info().loadSettingsFile("missing.cfg"));
    // Setting a single value follows the same rules as loading: an unknown key or an overlong
    // value is refused.
    EXPECT_FALSE(info().set("imei", "1"));
    EXPECT_FALSE(info().set("channel", std::string(300, '1')));
    EXPECT_TRUE(info().set("channel", "20000001"));
    EXPECT_EQ(info().getChannel(), "20000001");
}

} // namespace
