// The request cipher as the dev server reads a body and the client a
// protocol text: Base64 of triple-DES blocks, both paddings, and the
// envelope it should hold. A plain text that deciphers must encipher back.

#include "FuzzSupport.h"

#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "message.pb.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Des des(CipherSettings::developmentKey());
    const std::string_view text = fuzzsupport::asText(data, size);

    std::string plain;
    if (des.tryDecrypt(text, Des::PADDING_PKCS7, plain)) {
        VevovOveDede::HttpMessage::RequestMsg envelope;
        (void)envelope.ParseFromString(plain);
        std::string again;
        if (!des.tryDecrypt(des.desEncrypt(plain, Des::PADDING_PKCS7), Des::PADDING_PKCS7, again) || again != plain)
            std::abort();
    }
    (void)des.desDecrypt(text, Des::PADDING_ZERO);
    (void)Des::UrlDecode(text);
    (void)Des::trimSpace(text);
    // The raw bytes as a plain text: every one must come back.
    std::string back;
    if (!des.tryDecrypt(des.desEncrypt(text, Des::PADDING_PKCS7), Des::PADDING_PKCS7, back) || back != text)
        std::abort();
    return 0;
}
