// The console keeps every line of the run so tests can assert on diagnostics.
#include "engine/core/Console.h"

#include <cstdio>

namespace eng {

void Console::print(const std::string& line) {
  // Bounded so a long run that prints every frame cannot grow without end.
  if (lines_.size() > 20000) lines_.erase(lines_.begin(), lines_.begin() + 10000);
  lines_.push_back(line);
  if (!quiet_) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Console::fault(const std::string& line) {
  print(std::string(kFaultPrefix) + line);
}

std::vector<std::string> Console::faults() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (isFault(l)) out.push_back(l);
  return out;
}

bool Console::contains(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace eng
