// Small text helpers shared by the engine and the game.
#pragma once
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// ASCII letters made small, every other byte kept (so UTF-8 passes through): the one lower-casing of
// names, keys and file names, which the resource generator shares so that both agree on every file name.
inline std::string toLower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);
std::string replaceAll(std::string s, const std::string& from, const std::string& to);
// A number from text, all of it (spaces around allowed); nothing for anything else.
std::optional<double> parseNumber(const std::string& s);
std::vector<std::string> split(const std::string& s, char sep);

}  // namespace eng
