#pragma once
// Base64 with the RFC 4648 alphabet and "=" padding.
//
// Encode breaks its output into lines of 76 characters ("\r\n" after every 19
// whole groups, counted before the padded last group). The decoder is strict:
// it skips carriage returns and line feeds, and rejects any other character
// outside the alphabet, a length that is not made of whole groups of four, and
// padding anywhere but at the end.

#include <cstddef>
#include <string>
#include <string_view>

class Base64 {
public:
    // Line breaks after every 76 characters.
    static std::string Encode(const unsigned char* bytes, size_t length);
    static std::string Encode(std::string_view bytes);

    // The decoded bytes; count grows by one per byte produced. Input that is
    // not valid Base64 is logged and yields the empty text with count unchanged.
    static std::string Decode(const char* text, size_t length, int& count);

    // lineLength 0 writes one line. Encode is encode(bytes, 76).
    static std::string encode(std::string_view bytes, size_t lineLength);
    // False, with out empty, when text is not valid Base64 (see above).
    static bool decode(std::string_view text, std::string& out);
};
