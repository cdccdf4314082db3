// The console of one engine: plain printed lines, kept in memory as well so tests can read what was said.
// A line that reports a fault (a missing or corrupt file, a refused value, an unknown name, a failed
// write) begins with one mark, so anything reading the output can tell faults from lines that only
// inform; what the outside world does (a network without an answer, a link the desktop will not open)
// only informs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Console {
 public:
  // The mark that begins every fault line.
  static constexpr std::string_view kFaultPrefix = "FAULT: ";

  // Prints one line to standard output (unless quiet) and keeps it.
  void print(const std::string& line);
  // Prints `line` behind the fault mark.
  void fault(const std::string& line);
  const std::vector<std::string>& lines() const { return lines_; }
  // The kept lines that report faults.
  std::vector<std::string> faults() const;
  void clear() { lines_.clear(); }
  // True when any kept line contains the given text.
  bool contains(const std::string& text) const;
  void setQuiet(bool quiet) { quiet_ = quiet; }
  bool quiet() const { return quiet_; }

  static bool isFault(std::string_view line) { return line.substr(0, kFaultPrefix.size()) == kFaultPrefix; }

 private:
  std::vector<std::string> lines_;
  bool quiet_ = false;
};

}  // namespace eng
