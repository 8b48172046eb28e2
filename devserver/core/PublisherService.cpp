/*
 * Issues signed login sids, checks them when a client posts one back, and signs the payment
 * parameters of a recorded order. Both posted bodies go through the shared RequestCodec first, and
 * both checks reach the store through GameService::withWorld. One secret, resolved at
 * construction, keys the sid MAC and ends the text of the pay signature, so changing it voids the
 * sids already issued. A verified sid leaves a record in the store, which the channel login
 * consults afterwards.
 */
#include "devserver/core/PublisherService.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "Classes/Foundation/Codec/MD5.h"
#include "engine/base/Log.h"
#include "message.pb.h"

namespace devserver {

namespace pb = VevovOveDede::HttpMessage;

namespace {

constexpr const char* kSecretVariable = "QM_DEVSERVER_PUBLISHER_SECRET";
constexpr const char* kDevelopmentSecret = "quillmere-development-publisher";
constexpr const char* kPublisherChannel = "20000001";

bool isAccountId(const std::string& id) {
    // The dot is excluded, so an id can't shift the separators of a sid. The cast matters because
    // isalnum is undefined for negative char values.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

} // namespace

std::string PublisherService::resolveSecret(const std::string& configured) {
    if (!configured.empty()) return configured;
    // A variable that is set but empty counts as unset and falls through to the built-in secret.
    if (const char* env = std::getenv(kSecretVariable); env && *env) return env;
    return kDevelopmentSecret;
}

bool PublisherService::isDevelopmentSecret(const std::string& secret) { return secret == kDevelopmentSecret; }

PublisherService::PublisherService(const DevServerOptions& options, GameService& game, const RequestCodec& codec)
    : secret_(resolveSecret(options.publisherSecret)), options_(options), game_(game), codec_(codec) {}

std::string PublisherService::mac(const std::string& text) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < size; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 15]);
    }
    return hex;
}

std::string PublisherService::issueSid(const std::string& accountId, int64_t now) const {
    if (!isAccountId(accountId)) return {};
    // With now 1000 and a lifetime of 3600, account "bob" gets the head "bob.4600". The MAC covers
    // that head without the dot that follows it, and verifySid must cut the text at the same
    // place.
    const std::string head = accountId + "." + std::to_string(now + options_.sidLifetimeSeconds);
    return head + "." + mac(head);
}

PublisherService::Reply PublisherService::verifySid(const std::string& requestBody) {
    pb::ReqSdkRegistLoginOrvo request;
    pb::OnReqSdkRegistLoginOrvo reply;
    std::string why;
    if (!codec_.decode(requestBody, request, why)) {
        engine::logWarning("devserver: sid verification refused: %s", why.c_str());
        reply.set_rstcode(1);
        return {200, reply.SerializeAsString()};
    }
    const std::string& sid = request.sid();
    // For "bob.1700000000.<mac>" a is 3 and b is 14; with fewer than two dots b is npos and the
    // sid is refused.
    const size_t a = sid.find('.');
    const size_t b = a == std::string::npos ? a : sid.find('.', a + 1);
    int64_t expiry = 0;
    bool valid = b != std::string::npos;
    std::string account;
    if (valid) {
        account = sid.substr(0, a);
        auto [end, ec] = std::from_chars(sid.data() + a + 1, sid.data() + b, expiry);
        const std::string expected = mac(sid.substr(0, b));
        const std::string given = sid.substr(b + 1);
        // The number must fill the whole field, so "12x" fails because parsing stops before b. The
        // lengths are compared first, since CRYPTO_memcmp reads expected.size() bytes from both
        // sides.
        valid = ec == std::errc() && end == sid.data() + b && isAccountId(account) && given.size() == expected.size() &&
            CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
    }
    game_.withWorld([&](ServerWorld& world) {
        // The short circuit lets only a genuine sid that has not expired be recorded; one whose
        // expiry equals now still passes.
        valid = valid && expiry >= world.now && world.store.recordVerification(account, world.now);
    });
    if (!valid) {
        engine::logWarning("devserver: a sid that this publisher did not issue, or an expired one, was refused");
        reply.set_rstcode(2);
        return {200, reply.SerializeAsString()};
    }
    reply.set_rstcode(0);
    reply.set_channelaccountid(account);
    return {200, reply.SerializeAsString()};
}

std::string PublisherService::signature(const std::string& accountId, const std::string& amount,
                                        const std::string& orderId) const {
    // The order and spelling of the fields are part of the signature, and the values go in exactly
    // as passed.
    return MD5::Md5Encrypt(
        "accountId=" + accountId + "&amount=" + amount + "&orderId=" + orderId + "&signType=MD5&key=" + secret_, 2);
}

PublisherService::Reply PublisherService::signPayParams(const std::string& requestBody) {
    pb::ReqSdkSignPayParam request;
    std::string why;
    if (!codec_.decode(requestBody, request, why)) {
        engine::logWarning("devserver: pay signing refused: %s", why.c_str());
        return {400, {}};
    }
    bool valid = request.signtype() == "MD5" && isAccountId(request.accountid());
    game_.withWorld([&](ServerWorld& world) {
        // Each lookup depends on the one before: order, then its player, then the player's
        // account. valid is cleared next, so the early return counts as a refusal.
        auto order = valid ? world.store.order(request.orderid()) : std::nullopt;
        auto player = order ? world.store.playerById(order->userId) : std::nullopt;
        valid = false;
        if (!player || player->accountId == 0) return;
        auto account = world.store.accountByChannel(kPublisherChannel, request.accountid());
        char amount[32];
        // The fee is in hundredths, so 600 becomes "6.00". The comparison is on text: a request
        // for "6" or "6.0" is refused.
        std::snprintf(amount, sizeof amount, "%.2f", static_cast<float>(order->fee) / 100.0f);
        valid = account && account->id == player->accountId && request.amount() == amount;
    });
    if (!valid) {
        engine::logWarning("devserver: pay signing refused for order %s", request.orderid().c_str());
        return {400, {}};
    }
    pb::OnReqSdkSignPayParam reply;
    reply.set_amount(request.amount());
    reply.set_orderid(request.orderid());
    reply.set_accountid(request.accountid());
    reply.set_signtype(request.signtype());
    reply.set_sign(signature(request.accountid(), request.amount(), request.orderid()));
    return {200, reply.SerializeAsString()};
}

} // namespace devserver
