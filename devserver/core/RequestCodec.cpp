/*
 * Decodes a posted body in two stages, decryption and then parsing, and reports in why which stage
 * failed; encode takes the reverse path, serialising first and then encrypting with the same
 * padding.
 */
#include "devserver/core/RequestCodec.h"

#include <google/protobuf/message.h>

namespace devserver {

bool RequestCodec::decode(std::string_view body, google::protobuf::Message& out, std::string& why) const {
    std::string plain;
    if (!des_.tryDecrypt(body, Des::PADDING_PKCS7, plain)) {
        why = "not a cipher text (Base64, block length or padding)";
        return false;
    }
    if (!out.ParseFromString(plain)) {
        why = "not a " + out.GetTypeName();
        return false;
    }
    return true;
}

std::string RequestCodec::encode(const google::protobuf::Message& message) const {
    return des_.desEncrypt(message.SerializeAsString(), Des::PADDING_PKCS7);
}

} // namespace devserver
