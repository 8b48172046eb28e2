#pragma once
// UTF-8 to code points and back. A malformed byte decodes as U+FFFD and the
// decoder moves on by one byte, so any text can be measured and cut safely.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);
// UTF-16 as Java strings hold it. Characters beyond U+FFFF become surrogate
// pairs; a lone surrogate reads as U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// Number of code points.
size_t utf8Length(std::string_view text);
// The first `count` code points (never cuts a sequence in half).
std::string utf8Prefix(std::string_view text, size_t count);

} // namespace engine
