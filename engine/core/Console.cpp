// The console keeps every line of the run so tests can assert on diagnostics.
#include "engine/core/Console.h"

#include <cstdio>

namespace eng {
namespace {
std::vector<std::string>& store() {
  static std::vector<std::string> lines;
  return lines;
}
bool& quietFlag() {
  static bool quiet = false;
  return quiet;
}
}  // namespace

void Console::print(const std::string& line) {
  auto& lines = store();
  // Bounded so a long run that prints every frame cannot grow without end.
  if (lines.size() > 20000) lines.erase(lines.begin(), lines.begin() + 10000);
  lines.push_back(line);
  if (!quietFlag()) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

const std::vector<std::string>& Console::lines() {
  return store();
}
void Console::clear() {
  store().clear();
}
bool Console::contains(const std::string& text) {
  for (const auto& l : store())
    if (l.find(text) != std::string::npos) return true;
  return false;
}
void Console::setQuiet(bool quiet) {
  quietFlag() = quiet;
}

}  // namespace eng
