// Registers every sound of the resource tree with the generator.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/SoundModule.h"

namespace assetgen {

// Queues the tasks for each kind of sound and supplies what they are built from. baseFingerprint
// condenses the module's files and tool versions into a text, and recipeTask appends a recipe's
// own settings to it. The samples of a recipe are made only when its task runs.
void registerSoundTasks(TaskList& tasks, const Context& ctx) {
  // The music renders longest, so it goes first and runs beside everything else.
  sound::addMusicTasks(tasks, ctx);
  sound::addEffectTasks(tasks, ctx);
  sound::addCryTasks(tasks, ctx);
  sound::addSpeechTasks(tasks, ctx);
  sound::addCharacterTasks(tasks, ctx);
}

}  // namespace assetgen

namespace assetgen::sound {

namespace fs = std::filesystem;

std::string baseFingerprint(const Context& ctx) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& e : fs::directory_iterator(fs::path(ctx.srcDir) / "sound", ec))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the hash the same from run to run.
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    // The name is hashed too, so renaming a file changes the fingerprint.
    all += f.filename().string() + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(seedOf(all)));
  return std::string(kModuleVersion) + "|" + toolVersions() + "|" + hash;
}

Task recipeTask(Recipe recipe, const std::string& base) {
  Task t;
  t.name = recipe.path;
  t.outputs = {recipe.path};
  t.fingerprint = base + "|" + recipe.version + "|" + std::to_string(recipe.mp3.kbps) + "|" +
                  std::to_string(recipe.mp3.rate) + (recipe.wavLoop ? "|wav" : "");
  // The move must come last, since the lines above still read the recipe.
  t.run = [recipe = std::move(recipe)](const Context& ctx) {
    const auto out = std::filesystem::path(ctx.resDir) / recipe.path;
    std::filesystem::create_directories(out.parent_path());
    const Buffer samples = recipe.make();
    if (recipe.wavLoop) {
      writeLoopWav(out, samples);
    } else {
      writeMp3(out, samples, recipe.mp3);
    }
  };
  return t;
}

}  // namespace assetgen::sound
