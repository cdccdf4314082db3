// Small text helpers shared by the engine and the game.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

std::string toLower(std::string s);
bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);
std::string replaceAll(std::string s, const std::string& from, const std::string& to);
// A number from text, all of it (spaces around allowed); nothing for anything else.
std::optional<double> parseNumber(const std::string& s);
std::vector<std::string> split(const std::string& s, char sep);

}  // namespace eng
