#pragma once
// The device and channel strings the host supplies: device id, subscriber id,
// SIM card id, application version and distribution channel. On a phone the
// host's Java class answers them; the desktop host sets them from its options
// or from a small settings file.
//
// Defaults: device id "000000000000000", subscriber and SIM ids empty,
// version "1.0.0", channel "10000000" (the game's own accounts).
//
// Settings file: a JSON object of strings (text that starts with "{" or "["
// is taken as JSON), or key=value lines ('#' starts a comment line; spaces
// around keys and values are trimmed). Keys: deviceId, subscriberId, simId,
// version, channel; unknown keys are logged and ignored. A file that does not
// parse, or a value that is not a string of at most kMaxValueLength bytes
// without control characters, changes nothing and is a false return with a
// logged reason.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
public:
    static constexpr const char* kDefaultChannel = "10000000";
    static constexpr std::size_t kMaxValueLength = 256;

    static DeviceInfo* getInstance();
    // Back to the defaults.
    static void resetInstance();

    const std::string& getDeviceId() const { return deviceId_; }
    const std::string& getSubscriberId() const { return subscriberId_; }
    const std::string& getSimId() const { return simId_; }
    const std::string& getVersion() const { return version_; }
    const std::string& getChannel() const { return channel_; }

    void setDeviceId(std::string value) { deviceId_ = std::move(value); }
    void setSubscriberId(std::string value) { subscriberId_ = std::move(value); }
    void setSimId(std::string value) { simId_ = std::move(value); }
    void setVersion(std::string value) { version_ = std::move(value); }
    void setChannel(std::string value) { channel_ = std::move(value); }

    // Sets one string by its settings key; false (logged) for an unknown key
    // or an unusable value.
    bool set(std::string_view key, std::string_view value);

    bool loadSettingsText(std::string_view text, const std::string& sourceName = "device settings");
    // Absolute, or found through the search paths.
    bool loadSettingsFile(const std::string& path);

private:
    DeviceInfo() = default;
    std::string* field(std::string_view key);

    std::string deviceId_ = "000000000000000";
    std::string subscriberId_;
    std::string simId_;
    std::string version_ = "1.0.0";
    std::string channel_ = kDefaultChannel;
};

} // namespace engine
