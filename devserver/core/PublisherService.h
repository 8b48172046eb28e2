#pragma once
// The development publisher behind "API/Login/Orvo/VerifyUserSid.aspx" and
// "API/Pay/Orvo/SignPayParams.aspx". It issues sids of the form "<account>.<expiry>.<HMAC-SHA256>"
// under its secret, so verification needs no storage and accepts only sids it issued that have not
// expired; a verified account may then log in with request 72 for a short while. Pay parameters are
// signed only for an order the game server created for that publisher account, at the order's price.

#include <cstdint>
#include <string>

#include "devserver/core/GameService.h"
#include "devserver/core/RequestCodec.h"

namespace devserver {

class PublisherService {
public:
    PublisherService(const DevServerOptions& options, GameService& game, const RequestCodec& codec);

    // A sid for a publisher account id (letters, digits, "_" and "-", 1 to 64); empty for any other id.
    std::string issueSid(const std::string& accountId, int64_t now) const;

    // The replies of the two endpoints: HTTP status and plain serialised body.
    struct Reply {
        int status = 200;
        std::string body;
    };
    Reply verifySid(const std::string& requestBody);
    Reply signPayParams(const std::string& requestBody);

    // The signature of a pay parameter set: MD5 of "accountId=..&amount=..&orderId=..&signType=MD5&key=<secret>".
    std::string signature(const std::string& accountId, const std::string& amount, const std::string& orderId) const;

    static std::string resolveSecret(const std::string& configured);
    // The built-in development secret, which a release build refuses to run with.
    static bool isDevelopmentSecret(const std::string& secret);

private:
    std::string mac(const std::string& text) const;

    std::string secret_;
    const DevServerOptions& options_;
    GameService& game_;
    const RequestCodec& codec_;
};

} // namespace devserver
