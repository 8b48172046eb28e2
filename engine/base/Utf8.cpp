/*
 * Converts text between UTF-8, UTF-16 and UTF-32, and counts or cuts UTF-8 by code point. The
 * UTF-8 readers all step through their input with one decoder, next, so lengths, prefixes and
 * conversions agree on where a character starts and how malformed bytes count. UTF-16 input is
 * first joined into code points and then goes through the UTF-32 encoder. No state is kept between
 * calls.
 */
#include "engine/base/Utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it.
char32_t next(std::string_view s, size_t& i) {
    // Read as unsigned because char may be signed, and a negative byte would pass the ASCII test
    // below. The caller must ensure i < s.size().
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value that needs each length, indexed by extra. It rejects overlong forms: C0 80
    // decodes to 0, below the 0x80 a two-byte sequence must reach.
    const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

} // namespace

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) out.push_back(next(text, i));
    return out;
}

std::string utf32ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = next(text, i);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600; its top ten bits give D83D and its low ten give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::u32string points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half is already used; without this step it would be read again as a lone
            // surrogate.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        points.push_back(c);
    }
    return utf32ToUtf8(points);
}

size_t utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) next(text, i);
    return n;
}

// Copies the original bytes, so malformed ones stay as they are and count as one each. A count
// beyond the end returns the whole text.
std::string utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) next(text, i);
    return std::string(text.substr(0, i));
}

} // namespace engine
