// The interface side of the resource generator: texts, fonts, menu, backgrounds, buttons and effects.
// Each file adds its own tasks; registerUiTasks (UiTasks.cpp) calls them all.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../Task.h"

namespace assetgen::ui {

inline Task makeTask(std::string name, std::vector<std::string> outputs, std::string fingerprint,
                     std::function<void(const Context&)> run) {
  Task t;
  t.name = std::move(name);
  t.outputs = std::move(outputs);
  t.fingerprint = std::move(fingerprint);
  t.run = std::move(run);
  return t;
}

void addTextTasks(TaskList& tasks, const Context& ctx);
void addFontTasks(TaskList& tasks, const Context& ctx);
void addInterfaceTasks(TaskList& tasks, const Context& ctx);
void addParentsTasks(TaskList& tasks, const Context& ctx);
void addGameplayTasks(TaskList& tasks, const Context& ctx);
void addSceneryTasks(TaskList& tasks, const Context& ctx);
void addMenuTasks(TaskList& tasks, const Context& ctx);
void addEffectTasks(TaskList& tasks, const Context& ctx);

// Whole file as text; throws std::runtime_error when it cannot be read (a generator input is missing).
std::string readFile(const std::string& path);
// Stable 64-bit FNV-1a, written as hex, for fingerprints of input files.
std::string hashText(std::string_view text);
// Rows of a tab-separated file, blank lines and lines starting with '#' skipped.
std::vector<std::vector<std::string>> readTsv(const std::string& path);
std::string xmlEscape(std::string_view text);

// The 15 offered languages in list order (English names) and their native names.
struct Language {
  std::string name;
  std::string native;
};
const std::vector<Language>& languages();

}  // namespace assetgen::ui
