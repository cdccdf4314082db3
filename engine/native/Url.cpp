// Link text helpers, byte-wise so UTF-8 passes through as its encoded bytes.
#include "engine/native/Url.h"

#include <cctype>

#include "engine/core/TextUtil.h"

namespace eng {

std::string urlScheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(c);
  }
  return toLower(scheme);
}

std::string percentEncode(const std::string& text, const std::string& keep) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
        keep.find(ch) != std::string::npos) {
      out += ch;
    } else {
      // Two hex digits, high half first: a space (0x20) becomes "%20".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string mailtoUrl(const std::string& recipient, const std::string& subject, const std::string& body) {
  std::string crlf;
  for (size_t i = 0; i < body.size(); ++i) {
    // The '\r' of a "\r\n" pair is skipped and its '\n' writes the CRLF, so a pair gives one line
    // end, not two.
    if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') continue;
    if (body[i] == '\n' || body[i] == '\r') {
      crlf += "\r\n";
    } else {
      crlf += body[i];
    }
  }
  // '@' and '+' stay readable in the address; anything that could start a header ('?', '&') is encoded.
  std::string url = "mailto:" + percentEncode(recipient, "@+");
  // The first field present takes '?' and a later one '&', so a body without a subject still
  // starts with '?'.
  std::string sep = "?";
  if (!subject.empty()) {
    url += sep + "subject=" + percentEncode(subject);
    sep = "&";
  }
  if (!crlf.empty()) url += sep + "body=" + percentEncode(crlf);
  return url;
}

bool isOpenableUrl(const std::string& url) {
  const std::string scheme = urlScheme(url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  // A bare "mailto:" has nothing after the colon and is refused.
  if (url.size() <= scheme.size() + 1) return false;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace eng
