/*
 * Converts between bytes and URL form text, using two small helpers for single hex digits.
 * UrlEncode and UrlDecode each make one pass and build a new string.
 */
#include "Classes/Foundation/Codec/UrlCodec.h"

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Compares ASCII ranges directly, so the locale has no influence.
bool staysPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~';
}

} // namespace

// The mask keeps the index inside the digits: 16 gives "0".
char ToHex(int value) { return "0123456789ABCDEF"[value & 15]; }

int FromHex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 0;
}

std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that a byte of 0x80 or more shifts to a digit from 8 to 15, not a negative
        // number: 0xE9 becomes "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (staysPlain(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += ToHex(c >> 4);
            out += ToHex(c & 15);
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // The digits are checked first because FromHex also takes letters past "f" and gives 0
            // for other characters. "%41" gives 4 * 16 + 1 = 65, "A", while "%zz" and a final "%4"
            // stay as written.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            out += static_cast<char>(FromHex(text[i + 1]) * 16 + FromHex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}
