// Link texts: the scheme of a link, percent-encoding, and the mailto link of an e-mail form.
#pragma once
#include <string>

namespace eng {

// Lower-case scheme ("https", "mailto", "market"), or "" when the text does not start with one.
std::string urlScheme(const std::string& url);
// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~") and those in `keep`.
std::string percentEncode(const std::string& text, const std::string& keep = "");
// mailto:recipient?subject=...&body=... ; line ends in the body become CRLF as mail wants.
std::string mailtoUrl(const std::string& recipient, const std::string& subject, const std::string& body);
// True for http, https and mailto links free of spaces and control characters.
bool isOpenableUrl(const std::string& url);

}  // namespace eng
