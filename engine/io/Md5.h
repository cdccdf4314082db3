// MD5 digests as text, used to name cache files after their addresses.
#pragma once
#include <string>
#include <string_view>

namespace eng {

class Console;

// The 32 lower-case hex digits of the MD5 of the bytes of `text`; "" (with a console line) when the digest
// is not available.
std::string md5Hex(Console& console, std::string_view text);

}  // namespace eng
