#pragma once
// Small secrets (the remembered password) sealed with AES-256-GCM under a
// per-install key.
//
// The key is 32 random bytes in its own file, "protected.key" in the writable
// directory, created readable by the user alone (0600) and kept apart from the
// key-value database, so a copy of the settings alone reveals nothing. On
// Android the host's key store would hold the key instead of a file.
//
// A sealed value is text, so it can live in UserDefault:
//   "qmp1:" + base64(nonce[12] | ciphertext | tag[16])
// The prefix tells a sealed value apart from plain text written by older
// builds. An optional context (the settings key) is bound into the tag, so a
// sealed value moved to another key does not open.
//
// Opening a tampered, truncated or foreign value (or one sealed under a lost
// key) is an empty optional and a logged error, never garbage. Nothing secret
// (plain text, key bytes) is ever logged. When the key cannot be made or kept,
// sealing fails rather than storing something that could not be opened again.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ProtectedStore {
public:
    static constexpr std::string_view kPrefix = "qmp1:";

    static ProtectedStore* getInstance();
    // Forgets the loaded key; the next getInstance reads the key file again.
    static void resetInstance();
    // The key file; "" (the default) means the writable directory's
    // "protected.key". Takes effect at the next getInstance after resetInstance().
    static void setKeyFilePath(const std::string& path);

    ~ProtectedStore();
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    static bool isProtectedForm(std::string_view text);

    std::optional<std::string> protect(std::string_view plain, std::string_view context = {});
    std::optional<std::string> unprotect(std::string_view sealed, std::string_view context = {});

    // Seal into / open from UserDefault under key, with the key as context.
    // get: empty when the key is absent or its value does not open.
    bool setProtectedString(const std::string& key, std::string_view plain);
    std::optional<std::string> getProtectedString(const std::string& key);

    const std::string& keyFilePath() const { return keyPath_; }

private:
    ProtectedStore();
    bool ensureKey();
    bool loadKey();
    bool createKey();

    std::string keyPath_;
    std::array<std::uint8_t, 32> key_{};
    bool haveKey_ = false;
};

} // namespace engine
