#pragma once
// Hexadecimal digits and URL form encoding (application/x-www-form-urlencoded).

#include <string>
#include <string_view>

// 0 to 15 as "0" to "9" and upper-case "A" to "F".
char ToHex(int value);

// "0" to "9" give 0 to 9; letters of either case count on from 10 through the
// alphabet ("a" 10, "g" 16, "z" 35); any other character gives 0.
int FromHex(char c);

// Letters, digits and "-", ".", "_", "~" stay; a space becomes "+"; every other
// byte becomes "%" and two upper-case hex digits.
std::string UrlEncode(std::string_view text);

// "+" becomes a space and "%" with two hex digits the byte they give. A "%"
// not followed by two hex digits is kept as it is, like every other character.
std::string UrlDecode(std::string_view text);
