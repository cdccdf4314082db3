// The sound module's parts: each adds the tasks for one kind of sound (effects, cries, speech, music,
// the character's voice) and shares the helpers that turn a recipe into a task.
#pragma once
#include <functional>
#include <string>

#include "Task.h"
#include "sound/AudioIo.h"
#include "sound/Synth.h"

namespace assetgen::sound {

// Bumped when a change of the shared code (synth, encoding) changes the bytes of every sound.
inline constexpr const char* kModuleVersion = "sound-3";

// One synthesised file: its path under res/, a recipe tag (bump its version when the recipe changes),
// and the function that makes its samples.
struct Recipe {
  std::string path;
  std::string version;
  std::function<Buffer()> make;
  Mp3Options mp3;
  bool wavLoop = false;  // written as 16-bit PCM WAV instead of MP3
};

Task recipeTask(Recipe recipe);
// The fingerprint prefix every sound task shares.
std::string baseFingerprint();

void addEffectTasks(TaskList& tasks, const Context& ctx);
void addCryTasks(TaskList& tasks, const Context& ctx);
void addSpeechTasks(TaskList& tasks, const Context& ctx);
void addMusicTasks(TaskList& tasks, const Context& ctx);
void addCharacterTasks(TaskList& tasks, const Context& ctx);

// Speaks `text` with espeak-ng and answers it at kRate, trimmed of leading and trailing silence.
Buffer speak(const std::string& voice, const std::string& text, int speed, int pitch);

}  // namespace assetgen::sound
