// The sound module's parts: each adds the tasks for one kind of sound (effects, cries, speech, music,
// the character's voice) and shares the helpers that turn a recipe into a task.
#pragma once
#include <functional>
#include <string>

#include "Task.h"
#include "sound/AudioIo.h"
#include "sound/Synth.h"

namespace assetgen::sound {

// Bumped to remake every sound when something outside the module's sources changes them.
inline constexpr const char* kModuleVersion = "sound-3";

// One synthesised file: its path under res/, a tag naming its recipe, and the function that makes its
// samples.
struct Recipe {
  std::string path;
  std::string version;
  std::function<Buffer()> make;
  Mp3Options mp3;
  bool wavLoop = false;  // written as 16-bit PCM WAV instead of MP3
};

Task recipeTask(Recipe recipe, const std::string& base);
// The fingerprint prefix every sound task shares: the module's version, the tools' versions and a hash of
// the module's own sources and tables, so that any change to a recipe remakes the sounds.
std::string baseFingerprint(const Context& ctx);

void addEffectTasks(TaskList& tasks, const Context& ctx);
void addCryTasks(TaskList& tasks, const Context& ctx);
void addSpeechTasks(TaskList& tasks, const Context& ctx);
void addMusicTasks(TaskList& tasks, const Context& ctx);
void addCharacterTasks(TaskList& tasks, const Context& ctx);

// Speaks `text` with espeak-ng and answers it at kRate, trimmed of leading and trailing silence.
Buffer speak(const std::string& voice, const std::string& text, int speed, int pitch);

}  // namespace assetgen::sound
