// Registers the interface side's tasks and holds the small file helpers they share.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Ui.h"

namespace assetgen {

// Fills one shared task list by handing it to a registration function per topic, and provides the
// helpers behind those tasks. readTsv is built on readFile, so a missing table raises the same
// exception as any other missing input.
void registerUiTasks(TaskList& tasks, const Context& ctx) {
  ui::addTextTasks(tasks, ctx);
  ui::addFontTasks(tasks, ctx);
  ui::addInterfaceTasks(tasks, ctx);
  ui::addParentsTasks(tasks, ctx);
  ui::addGameplayTasks(tasks, ctx);
  ui::addSceneryTasks(tasks, ctx);
  ui::addMenuTasks(tasks, ctx);
  ui::addEffectTasks(tasks, ctx);
}

namespace ui {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  // For an empty file this sets the fail bit on s, yet str() still returns an empty string, so
  // empty input is not an error.
  s << in.rdbuf();
  return s.str();
}

std::string hashText(std::string_view text) {
  uint64_t h = 1469598103934665603ull;
  // Going through unsigned char keeps bytes above 127, as in UTF-8 text, from being sign-extended
  // across h.
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits at a time, so leading zeros stay and the length is always 16:
  // a value of 0x2f ends in "002f".
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = digits[h & 15];
  return out;
}

std::vector<std::vector<std::string>> readTsv(const std::string& path) {
  std::istringstream in(readFile(path));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Comes before the blank test, so an empty line with a Windows ending is skipped too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      // The cell after the last tab is stored before leaving, so "a", tab, "b", tab gives three
      // cells, the last one empty.
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string xmlEscape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Names double as column headings in names.tsv and as folder names under Speech, so renaming one
// means changing the table too.
const std::vector<Language>& languages() {
  static const std::vector<Language> list = {
      {"English", "English"},      {"Arabic", "العربية"},       {"Chinese", "中文"},
      {"French", "Français"},      {"German", "Deutsch"},       {"Italian", "Italiano"},
      {"Korean", "한국어"},        {"Portuguese", "Português"}, {"Russian", "Русский"},
      {"Spanish", "Español"},      {"Turkish", "Türkçe"},       {"Japanese", "日本語"},
      {"Ukrainian", "Українська"}, {"Polish", "Polski"},        {"Dutch", "Nederlands"},
  };
  return list;
}

}  // namespace ui
}  // namespace assetgen
