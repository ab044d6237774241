// Shift-JIS (code page 932) <-> UTF-8 at the layer's edges.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Converts CP932 bytes to UTF-8. Never fails: a lead byte cut off at the end is
// dropped and an invalid byte becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Converts UTF-8 to CP932. Characters CP932 lacks become '?'.
// Sets *lossless (when given) to false when any character had to be replaced.
std::string Utf8ToCp932(std::string_view utf8, bool* lossless = nullptr);

// True when byte c starts a double-byte Shift-JIS character.
constexpr bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace plat
