// Small text helpers shared by the engine and the game.
#include "engine/core/TextUtil.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace eng {

// Independent helpers for matching, replacing, parsing and splitting text; they work byte by byte
// and keep no state between calls.
bool startsWith(const std::string& s, const std::string& p) {
  return s.compare(0, p.size(), p) == 0;
}
bool endsWith(const std::string& s, const std::string& x) {
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Continues after the inserted text, so replacing "a" with "aa" ends instead of finding its
    // own output again.
    pos += to.size();
  }
  return s;
}
std::optional<double> parseNumber(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  if (b == e) return std::nullopt;
  std::string t = s.substr(b, e - b);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12px" leaves end short of the text's
  // end and gives nothing.
  if (end != t.c_str() + t.size() || std::isnan(v) || std::isinf(v)) return std::nullopt;
  return v;
}
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last piece is added even when empty: "a,,b," gives "a", "", "b", "", and an empty text
  // gives one empty piece.
  out.push_back(cur);
  return out;
}

}  // namespace eng
