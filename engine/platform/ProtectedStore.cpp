/*
 * Turns short strings into sealed text and back with AES-256-GCM, fetching or making the key when
 * a call first needs it. Sealing builds nonce, ciphertext and tag in one buffer, then encodes it
 * and adds the prefix; opening undoes those steps in reverse and returns text once the tag has
 * matched. Both directions depend on ensureKey, which loads the key file or replaces it. The two
 * string methods on top keep the sealed text in UserDefault and pass the setting's key as context.
 * A configured key path must be set before the instance is built, because the constructor copies
 * it.
 */
#include "engine/platform/ProtectedStore.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/base/SingletonRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>

namespace engine {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr const char* kKeyFileName = "protected.key";

// Lives outside the instance, so the path set here survives resetInstance and is picked up by the
// next constructor.
std::string& configuredKeyPath() {
    static std::string path;
    return path;
}

std::unique_ptr<ProtectedStore>& instance() {
    static std::unique_ptr<ProtectedStore> store;
    return store;
}

// Frees the OpenSSL context on every return path. ctx is null when allocation failed, so users
// test it before the first EVP call.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    // Four characters for each started group of three bytes: 28 bytes give 4 * 10 = 40.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Leaves out '=', because the decoder's loop stops before the padding. Whitespace fails too,
// although EVP_DecodeBlock itself would trim it at the ends.
bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict: whole quads only, the alphabet only, '=' only as the last one or two characters.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    // Past this check the text has at least four characters, so looking at the second to last one
    // is in range.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Char(text[i])) return std::nullopt;
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes. 40 characters ending in "==" come back as 30
    // bytes, and taking off the 2 restores the original 28.
    if (n < 0 || static_cast<std::size_t>(n) < padding) return std::nullopt;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

} // namespace

ProtectedStore* ProtectedStore::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new ProtectedStore());
    return p.get();
}

// Destroys the instance, which wipes its key; pointers from an earlier getInstance are invalid
// afterwards.
void ProtectedStore::resetInstance() { instance().reset(); }

void ProtectedStore::setKeyFilePath(const std::string& path) { configuredKeyPath() = path; }

// Fixes the path and touches no key file; that waits for ensureKey. The file name can be appended
// directly because the writable path ends in '/'.
ProtectedStore::ProtectedStore()
    : keyPath_(configuredKeyPath().empty() ? FileUtils::getInstance()->getWritablePath() + kKeyFileName
                                           : configuredKeyPath()) {}

// OPENSSL_cleanse is used because a plain memset on a dying object may be optimized away.
ProtectedStore::~ProtectedStore() { OPENSSL_cleanse(key_.data(), key_.size()); }

// Looks at the prefix alone, so true does not mean the value will open. Text shorter than the
// prefix compares unequal.
bool ProtectedStore::isProtectedForm(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

// Success is remembered in haveKey_; a failure is not, so the next call tries again.
bool ProtectedStore::ensureKey() {
    if (haveKey_) return true;
    struct stat st {};
    if (::stat(keyPath_.c_str(), &st) == 0) {
        if (loadKey()) return true;
        const std::string aside = keyPath_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        logError("protected store: the key file \"%s\" is damaged; moving it aside and making a new key "
                 "(values protected under the old key can no longer be opened)",
                 keyPath_.c_str());
        // The old file has to leave this name before a new key is written. The time in the suffix
        // tells copies set aside at different seconds apart.
        if (std::rename(keyPath_.c_str(), aside.c_str()) != 0) std::remove(keyPath_.c_str());
    }
    return createKey();
}

bool ProtectedStore::loadKey() {
    std::FILE* f = std::fopen(keyPath_.c_str(), "rb");
    if (f == nullptr) return false;
    // One byte larger than the key, so an overlong file shows up: it reads 33 bytes, a short one
    // fewer than 32, and both are refused before key_ is touched.
    std::array<std::uint8_t, 33> buffer{};
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    if (n != key_.size()) {
        OPENSSL_cleanse(buffer.data(), buffer.size());
        return false;
    }
    std::memcpy(key_.data(), buffer.data(), key_.size());
    OPENSSL_cleanse(buffer.data(), buffer.size());
    struct stat st {};
    // 077 covers the group and other permission bits: 0644 leaves 044 and is tightened, 0600
    // leaves 0. The key is accepted in both cases.
    if (::stat(keyPath_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        logWarning("protected store: the key file \"%s\" was readable by others; restricting it to the user",
                   keyPath_.c_str());
        ::chmod(keyPath_.c_str(), 0600);
    }
    haveKey_ = true;
    return true;
}

// The new key is adopted after its file has been written. Otherwise values could be sealed under a
// key that is gone at the next start.
bool ProtectedStore::createKey() {
    std::array<std::uint8_t, 32> fresh{};
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) {
        logError("protected store: no random bytes for a key");
        return false;
    }
    const bool written =
        FileUtils::getInstance()->writeDataToFile(fresh.data(), fresh.size(), keyPath_, FileUtils::Access::OwnerOnly);
    if (!written) {
        OPENSSL_cleanse(fresh.data(), fresh.size());
        logError("protected store: cannot keep a key at \"%s\"; nothing can be protected", keyPath_.c_str());
        return false;
    }
    key_ = fresh;
    OPENSSL_cleanse(fresh.data(), fresh.size());
    haveKey_ = true;
    return true;
}

// Draws a new random nonce per call, since GCM must not reuse one under the same key. Sealing the
// same text twice therefore gives different results.
std::optional<std::string> ProtectedStore::protect(std::string_view plain, std::string_view context) {
    if (!ensureKey()) return std::nullopt;
    // GCM ciphertext is as long as its input: 5 bytes of text need 12 + 5 + 16 = 33 bytes, which
    // become 44 characters plus the prefix.
    std::vector<std::uint8_t> sealed(kNonceSize + plain.size() + kTagSize);
    std::uint8_t* nonce = sealed.data();
    std::uint8_t* body = nonce + kNonceSize;
    std::uint8_t* tag = body + plain.size();
    CipherContext c;
    int n = 0;
    // The order matters: cipher, nonce length, then key and nonce. The update with a null output
    // feeds the context into the tag without encrypting it, and the tag can be read after the
    // final call.
    const bool ok = c.ctx != nullptr && RAND_bytes(nonce, static_cast<int>(kNonceSize)) == 1 &&
        EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key_.data(), nonce) == 1 &&
        EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(context.data()),
                          static_cast<int>(context.size())) == 1 &&
        EVP_EncryptUpdate(c.ctx, body, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(c.ctx, body + n, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
    if (!ok) {
        logError("protected store: sealing failed");
        return std::nullopt;
    }
    return std::string(kPrefix) + base64Encode(sealed);
}

std::optional<std::string> ProtectedStore::unprotect(std::string_view sealedText, std::string_view context) {
    auto refuse = [](const char* why) {
        logError("protected store: a protected value does not open: %s", why);
        return std::nullopt;
    };
    // The form checks come before ensureKey, so malformed text cannot cause a key file to be
    // created or moved.
    if (!isProtectedForm(sealedText)) return refuse("it is not in protected form");
    std::optional<std::vector<std::uint8_t>> sealed = base64Decode(sealedText.substr(kPrefix.size()));
    if (!sealed) return refuse("it is not valid base64 (damaged)");
    if (sealed->size() < kNonceSize + kTagSize) return refuse("it is too short (truncated)");
    if (!ensureKey()) return refuse("there is no key");

    // Cannot wrap below zero, because shorter input was refused above; 33 sealed bytes leave a
    // body of 5.
    const std::size_t bodySize = sealed->size() - kNonceSize - kTagSize;
    std::uint8_t* nonce = sealed->data();
    std::uint8_t* body = nonce + kNonceSize;
    std::uint8_t* tag = body + bodySize;
    std::string plain(bodySize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    CipherContext c;
    int n = 0;
    // Mirrors the calls in protect. The expected tag is set before the final call, which is where
    // it is compared.
    const bool ok = c.ctx != nullptr && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key_.data(), nonce) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(context.data()),
                          static_cast<int>(context.size())) == 1 &&
        EVP_DecryptUpdate(c.ctx, out, &n, body, static_cast<int>(bodySize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, out + n, &n) == 1;
    if (!ok) {
        // Decryption writes its output before the tag is checked, so these unverified bytes are
        // wiped rather than returned.
        OPENSSL_cleanse(plain.data(), plain.size());
        return refuse("tampered, truncated, or protected under another key");
    }
    return plain;
}

// Seals first, so a failure leaves the stored value as it was. True means the text was sealed and
// handed over; setStringForKey returns no result.
bool ProtectedStore::setProtectedString(const std::string& key, std::string_view plain) {
    std::optional<std::string> sealed = protect(plain, key);
    if (!sealed) return false;
    UserDefault::getInstance()->setStringForKey(key, *sealed);
    return true;
}

std::optional<std::string> ProtectedStore::getProtectedString(const std::string& key) {
    UserDefault* store = UserDefault::getInstance();
    // Separates an absent key, which is ordinary and not logged, from a value that does not open.
    if (!store->hasKey(key)) return std::nullopt;
    return unprotect(store->getStringForKey(key), key);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::ProtectedStore", engine::ResetRank::kPlatform,
                                                        &engine::ProtectedStore::resetInstance};
