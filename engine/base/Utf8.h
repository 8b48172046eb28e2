#pragma once
// UTF-8 to code points and back. A malformed byte decodes as U+FFFD and the
// decoder moves on by one byte, so any text can be measured and cut safely.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::u32string utf8ToUtf32(std::string_view text);
std::string utf32ToUtf8(std::u32string_view text);
// Number of code points.
size_t utf8Length(std::string_view text);
// The first `count` code points (never cuts a sequence in half).
std::string utf8Prefix(std::string_view text, size_t count);

} // namespace engine
