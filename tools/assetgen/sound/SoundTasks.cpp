// Registers every sound of the resource tree with the generator.
#include <filesystem>

#include "sound/SoundModule.h"

namespace assetgen {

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

std::string baseFingerprint() {
  return std::string(kModuleVersion) + "|" + toolVersions();
}

Task recipeTask(Recipe recipe) {
  Task t;
  t.name = recipe.path;
  t.outputs = {recipe.path};
  t.fingerprint = baseFingerprint() + "|" + recipe.version + "|" + std::to_string(recipe.mp3.kbps) + "|" +
                  std::to_string(recipe.mp3.rate) + (recipe.wavLoop ? "|wav" : "");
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
