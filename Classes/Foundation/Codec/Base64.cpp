/*
 * Turns bytes into Base64 text and back. Both Encode overloads go through encode with the fixed
 * line length, and Decode wraps decode, adding the log entry and the running byte count. Encoding
 * packs three bytes into a 24-bit number and cuts it into four 6-bit indexes; decoding reverses
 * this through a lookup table built from the same alphabet at compile time. No state is kept
 * between calls.
 */
#include "Classes/Foundation/Codec/Base64.h"

#include "engine/base/Log.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;
constexpr size_t kLineLength = 76;

// Inverts kAlphabet, so the two directions cannot disagree. Every slot is first set to -1 because
// 0 is a real value, that of "A".
constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> table{};
    for (int& v : table) {
        v = kNotInAlphabet;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

constexpr std::array<int, 256> kReverse = makeReverse();

} // namespace

std::string Base64::encode(std::string_view bytes, size_t lineLength) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    std::string out;
    // Capacity only: the group count is rounded up, so 4 bytes reserve 8 characters, and 57 input
    // bytes fill one 76-character line.
    out.reserve((n + 2) / 3 * 4 + (lineLength ? n / 57 * 2 + 2 : 0));
    size_t onLine = 0;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (unsigned{in[i]} << 16) | (unsigned{in[i + 1]} << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        onLine += 4;
        // The count grows in fours, so a length that is not a multiple of four breaks after the
        // group that passes it: 10 breaks after 12 characters. With 76, exactly 57 bytes end in a
        // line break with nothing after it.
        if (lineLength != 0 && onLine >= lineLength) {
            out += "\r\n";
            onLine = 0;
        }
    }
    // One byte left over gives two characters, its low bits filled up with zeros: "M" (77) gives
    // indexes 19 and 16, hence "TQ==".
    if (n - i == 1) {
        const unsigned v = unsigned{in[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        const unsigned v = (unsigned{in[i]} << 16) | (unsigned{in[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

bool Base64::decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    int group[4];
    int filled = 0;
    int padding = 0;
    bool ended = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            continue;
        }
        if (ended) {
            // Nothing may follow a padded group.
            out.clear();
            return false;
        }
        if (c == '=') {
            // Only the third and fourth place of a group may be padding.
            if (filled < 2) {
                out.clear();
                return false;
            }
            ++padding;
            // The zero keeps the 24-bit number well defined; padding decides below how many of its
            // bytes are written.
            group[filled++] = 0;
        } else {
            // The cast keeps the index within 0 to 255 where char is signed. A character of the
            // alphabet after "=" is refused as well, so "TQ=A" fails.
            const int v = kReverse[static_cast<unsigned char>(c)];
            if (v == kNotInAlphabet || padding > 0) {
                out.clear();
                return false;
            }
            group[filled++] = v;
        }
        if (filled == 4) {
            const unsigned v = (unsigned(group[0]) << 18) | (unsigned(group[1]) << 12) | (unsigned(group[2]) << 6) |
                unsigned(group[3]);
            // A full group yields three bytes less one for each "=": "TQ==" gives 19 << 18 | 16 <<
            // 12, whose top byte is 77, and the other two are left out.
            out += static_cast<char>((v >> 16) & 0xff);
            if (padding < 2) {
                out += static_cast<char>((v >> 8) & 0xff);
            }
            if (padding < 1) {
                out += static_cast<char>(v & 0xff);
            }
            ended = padding > 0;
            filled = 0;
        }
    }
    // Characters left in an unfinished group mean the text was cut short. Whole groups before it
    // were already appended, so out is cleared to keep failures empty. Empty text passes and gives
    // empty output.
    if (filled != 0) {
        out.clear();
        return false;
    }
    return true;
}

std::string Base64::Encode(const unsigned char* bytes, size_t length) {
    return encode(std::string_view(reinterpret_cast<const char*>(bytes), length), kLineLength);
}

std::string Base64::Encode(std::string_view bytes) { return encode(bytes, kLineLength); }

std::string Base64::Decode(const char* text, size_t length, int& count) {
    std::string out;
    if (!decode(std::string_view(text, length), out)) {
        engine::logError("Base64: %zu characters are not valid Base64; nothing decoded", length);
        return {};
    }
    // Adds to the caller's value instead of replacing it, so the caller sets the starting value.
    count += static_cast<int>(out.size());
    return out;
}
