#pragma once
// Reads what the client posts: the raw body is Base64 text (never form-decoded) of the triple-DES
// cipher text (PKCS#7 padding) of one serialised message, the envelope or a publisher message.

#include <string>
#include <string_view>

#include "Classes/Net/Cipher/Des.h"

namespace google::protobuf {
class Message;
}

namespace devserver {

class RequestCodec {
public:
    explicit RequestCodec(std::string key) : des_(std::move(key)) {}

    // False, with the reason in why, when the body is not Base64, not whole cipher blocks, badly padded
    // or not a message of out's type.
    bool decode(std::string_view body, google::protobuf::Message& out, std::string& why) const;
    // What the client sends for a message; tests use it to speak as the client does.
    std::string encode(const google::protobuf::Message& message) const;

private:
    Des des_;
};

} // namespace devserver
