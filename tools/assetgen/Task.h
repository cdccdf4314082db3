// The generator's unit of work: a task makes one or more files under res/ from its inputs.
// Modules add their tasks to one list; the runner skips a task whose outputs exist and whose
// fingerprint (a text naming everything that shapes the output) is unchanged, runs the rest as many at
// a time as it is given jobs, and shows progress.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Context {
  std::string resDir;    // output root (res/)
  std::string inputDir;  // where the npm inputs live (node_modules/ of the build's assetgen-inputs)
  std::string srcDir;    // tools/assetgen/ itself (tables, hand-written data)
};

struct Task {
  std::string name;                  // shown in progress lines
  std::vector<std::string> outputs;  // paths relative to resDir
  // Files it makes beyond `outputs` whose names are only known once it runs (a puzzle's pieces), as paths
  // relative to resDir in which '*' stands for any part of a name: kept when the tree is tidied.
  std::vector<std::string> alsoMakes;
  std::string fingerprint;  // changes whenever the output would change
  std::function<void(const Context&)> run;
  // Tasks that must have run first (by name); empty for most.
  std::vector<std::string> after;
};

using TaskList = std::vector<Task>;

// Each module adds its tasks here; the frame calls them all.
void registerPictureTasks(TaskList& tasks, const Context& ctx);    // animals, puzzles, photos
void registerUiTasks(TaskList& tasks, const Context& ctx);         // menu, backgrounds, buttons, texts, fonts
void registerSoundTasks(TaskList& tasks, const Context& ctx);      // effects, cries, speech, music
void registerCharacterTasks(TaskList& tasks, const Context& ctx);  // the keeper: atlas page, atlas, skeleton
void registerGameTasks(TaskList& tasks, const Context& ctx);       // the mini-games' sheets and pictures

}  // namespace assetgen
