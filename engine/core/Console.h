// The console: plain printed lines, kept in memory as well so tests can read what was said.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Console {
 public:
  // Prints one line to standard output (unless quiet) and keeps it.
  static void print(const std::string& line);
  static const std::vector<std::string>& lines();
  static void clear();
  // True when any kept line contains the given text.
  static bool contains(const std::string& text);
  static void setQuiet(bool quiet);
};

}  // namespace eng
