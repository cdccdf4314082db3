// MD5 digests as text, used to name cache files after their addresses.
#pragma once
#include <string>
#include <string_view>

namespace eng {

class Console;

// The 32 lower-case hex digits of the MD5 of the bytes of `text`; "" (with a console line) when the digest
// is not available.
std::string md5Hex(Console& console, std::string_view text);

// Loads the digest's library now, unless it is loaded: false when it cannot be. Safe on any thread, so a
// thread may load it ahead of the first digest, which then costs no library load on the frame that asks.
bool loadDigestLibrary();

}  // namespace eng
