// The codecs of the protocol and the publisher: Base64 (both decoders), URL
// coding and MD5. Whatever decodes must encode back to the same bytes.

#include "FuzzSupport.h"

#include "Classes/Foundation/Codec/Base64.h"
#include "Classes/Foundation/Codec/MD5.h"
#include "Classes/Foundation/Codec/UrlCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzsupport::asText(data, size);

    std::string decoded;
    if (Base64::decode(text, decoded)) {
        std::string again;
        if (!Base64::decode(Base64::encode(decoded, 0), again) || again != decoded) std::abort();
    }
    int count = 0;
    const std::string legacy = Base64::Decode(text.data(), text.size(), count);
    if (static_cast<size_t>(count) != legacy.size()) std::abort();

    std::string back;
    if (!Base64::decode(Base64::Encode(text), back) || back != text) std::abort();

    if (UrlDecode(UrlEncode(text)) != text) std::abort();
    (void)UrlDecode(text);
    (void)MD5::Md5Encrypt(text, 1);
    if (MD5::Md5Encrypt(text, 2).size() != 32) std::abort();
    return 0;
}
